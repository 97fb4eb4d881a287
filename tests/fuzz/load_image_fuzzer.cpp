// Feeds arbitrary bytes to loadImageWithOrientation as an image file, and saves
// what it reads with the EXIF it kept, so that damaged metadata also reach the
// writer. Build and run: see README, "Fuzzing".

#include "app/ImageFiles.h"
#include "app/ImageMetadata.h"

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
#include <cstring>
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

quint32 bigEndian32(const uint8_t *bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
}

// A PNG's size is read from its header here: QImageReader::size() would run
// libpng over the chunks before the pixels, as the loader's own check must.
bool plausibleSize(const uint8_t *data, size_t size)
{
    qint64 width = 0, height = 0;
    if (size >= 24 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
        width = bigEndian32(data + 16);
        height = bigEndian32(data + 20);
    } else {
        const QSize claimed = QImageReader(inputName).size();
        if (!claimed.isValid())
            return true;
        width = claimed.width();
        height = claimed.height();
    }
    return width <= maxPixels && height <= maxPixels && width * height <= maxPixels;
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
    if (!writeInput(data, size) || !plausibleSize(data, size))
        return 0;

    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(inputName, &metadata));
    if (!image)
        return 0;
    if (image->isNull())
        std::abort(); // a read image is never empty
    // The kept orientation says the pixels are upright now.
    const Exiv2::ExifData &exif = metadata.exif;
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end() && orientation->toLong(0) != 1)
        std::abort();

    // Save small pictures, in a format that changes with the input.
    if (qint64(image->width()) * image->height() <= 256 * 256)
        saveImageFile(*image, outputName[size % 3], 85, metadata);
    return 0;
}
