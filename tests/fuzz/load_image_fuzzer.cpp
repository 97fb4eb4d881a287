// Feeds arbitrary bytes to loadImageWithOrientation as an image file, and saves
// what it reads with the EXIF it kept, so that damaged metadata also reach the
// writer. Build and run: see README, "Fuzzing".

#include "app/ImageFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QtGlobal>

#include <exiv2/exiv2.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QString inputName;
QString outputName[3];

// Claims of huge pictures only make the decoder allocate and fill memory,
// which is no finding and slows the run down to nothing.
constexpr qint64 maxPixels = 4096 * 4096;

void silence(QtMsgType, const QMessageLogContext &, const QString &)
{
}

bool writeInput(const uint8_t *data, size_t size)
{
    QFile file(inputName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

bool plausibleSize()
{
    const QSize size = QImageReader(inputName).size();
    return !size.isValid() || qint64(size.width()) * size.height() <= maxPixels;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(silence);
    const QString stem = QDir::temp().filePath(QStringLiteral("fillora-fuzz-%1").arg(getpid()));
    inputName = stem + QStringLiteral("-input");
    outputName[0] = stem + QStringLiteral("-output.jpg");
    outputName[1] = stem + QStringLiteral("-output.png");
    outputName[2] = stem + QStringLiteral("-output.tif");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!writeInput(data, size) || !plausibleSize())
        return 0;

    Exiv2::ExifData exif;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(inputName, &exif));
    if (!image)
        return 0;
    if (image->isNull())
        std::abort(); // a read image is never empty
    // The kept orientation says the pixels are upright now.
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end() && orientation->toLong(0) != 1)
        std::abort();

    // Save small pictures, in a format that changes with the input.
    if (qint64(image->width()) * image->height() <= 256 * 256)
        saveImageFile(*image, outputName[size % 3], 85, exif);
    return 0;
}
