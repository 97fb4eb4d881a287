#include "app/ImageFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>
#include <QTransform>

#include <exiv2/exiv2.hpp>

#include <exception>
#include <memory>

namespace {

// Exiv2 writes its warnings to stderr by default; metadata problems are never
// reported, so its log stays silent.
void muteExiv2Log()
{
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    Q_UNUSED(muted)
}

// Exiv2 has no wide-character path API on Linux: it takes the name in the local
// 8-bit encoding, as QFile does. The absolute path keeps Exiv2 from taking a
// relative name that starts like "http:" or "data:" for a remote resource.
std::unique_ptr<Exiv2::Image> openForMetadata(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    return std::unique_ptr<Exiv2::Image>(
        Exiv2::ImageFactory::open(path.toStdString(), false).release());
}

std::unique_ptr<Exiv2::Image> openForMetadata(const QByteArray &bytes)
{
    return std::unique_ptr<Exiv2::Image>(
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()),
                                  bytes.size()).release());
}

int rotationFor(long orientation)
{
    switch (orientation) {
    case 3:
        return 180;
    case 6:
        return 90;
    case 8:
        return 270;
    default: // mirrored and unknown values stay as read
        return 0;
    }
}

// Turns *image upright and records that in the orientation datum.
void applyOrientation(QImage *image, Exiv2::ExifData *exifData)
{
    const auto datum = exifData->findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (datum == exifData->end())
        return;
    const long orientation = datum->count() > 0 ? datum->toLong(0) : 0;
    if (orientation == 1 && datum->typeId() == Exiv2::unsignedShort)
        return;
    const int rotation = rotationFor(orientation);
    if (rotation != 0) {
        const QImage turned = image->transformed(QTransform().rotate(rotation), Qt::FastTransformation);
        // Without memory for the turned copy the pixels stay as read and the
        // datum keeps saying how to show them.
        if (turned.isNull())
            return;
        *image = turned;
    }
    // A SHORT, as EXIF defines the tag: read from the text "1", a value stored
    // with another type (a rational 6/1, say) would stay as it was or read back
    // as something else.
    *datum = uint16_t(1);
}

QByteArray writerFormat(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower().toLatin1();
}

bool encodeImage(const QImage &image, const QByteArray &format, int quality, QByteArray *encoded)
{
    if (format.isEmpty())
        return false;
    QBuffer buffer(encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(image);
}

Exiv2::IptcData programIptcData()
{
    Exiv2::IptcData iptc;
    // The plain name, not the ISO 2022 escape sequence that IPTC defines for UTF-8.
    iptc["Iptc.Envelope.CharacterSet"].setValue("UTF-8");
    iptc["Iptc.Application2.Program"].setValue("Fillora");
    return iptc;
}

// The encoded image with the metadata added, or empty when Exiv2 cannot add them
// (BMP, EXIF too large for a JPEG segment, damaged EXIF).
QByteArray withMetadata(const QByteArray &encoded, const Exiv2::ExifData &exifData)
{
    muteExiv2Log();
    try {
        const auto image = openForMetadata(encoded);
        if (!image)
            return {};
        image->setIptcData(programIptcData());
        if (!exifData.empty()) {
            Exiv2::ExifData edited = exifData;
            Exiv2::ExifThumb(edited).erase();
            image->setExifData(edited);
        }
        image->writeMetadata();

        // The memory buffer holds the rewritten file; one copy takes it out.
        Exiv2::BasicIo &io = image->io();
        const auto size = static_cast<int>(io.size());
        if (io.open() != 0 || size <= 0)
            return {};
        const QByteArray bytes(reinterpret_cast<const char *>(io.mmap()), size);
        io.munmap();
        io.close();
        return bytes;
    } catch (const std::exception &) {
        return {};
    }
}

// QSaveFile writes beside the target and renames over it only on commit, so an
// interrupted or failed write leaves the old file as it was. It refuses an
// existing file that is not writable, as a plain write would.
bool replaceFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// libpng allocates and clears a chunk's buffer at its declared length before it
// reads the chunk, so a file of a few hundred bytes that claims a 2 GB text chunk
// costs seconds and gigabytes before it is refused. No chunk of a readable PNG
// is longer than the rest of its file.
bool pngChunksFitFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the image reader reports it
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (file.read(signature.size()) != signature)
        return true;
    const qint64 size = file.size();
    const int chunkFrame = 12; // length, type and checksum
    for (qint64 offset = signature.size(); offset + chunkFrame <= size;) {
        if (!file.seek(offset))
            return true;
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return true;
        const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
        const qint64 length = qint64(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        if (length > size - offset - chunkFrame)
            return false;
        if (header.endsWith("IEND"))
            break;
        offset += chunkFrame + length;
    }
    return true;
}

} // namespace

QImage *loadImageWithOrientation(const QString &fileName, Exiv2::ExifData *exifData)
{
    if (!pngChunksFitFile(fileName))
        return nullptr;
    // Qt's TIFF reader would turn the pixels by the orientation tag itself; they
    // are turned below, once, for every format.
    QImageReader reader(fileName);
    reader.setAutoTransform(false);
    auto image = std::make_unique<QImage>(reader.read());
    if (image->isNull())
        return nullptr;

    muteExiv2Log();
    try {
        const auto metadata = openForMetadata(fileName);
        if (!metadata)
            return image.release();
        metadata->readMetadata();
        *exifData = metadata->exifData();
        applyOrientation(image.get(), exifData);
    } catch (const std::exception &) {
        // The image as far as it was turned; the EXIF data as far as copied.
    }
    return image.release();
}

bool saveImageFile(const QImage &image, const QString &fileName, int quality,
                   const Exiv2::ExifData &exifData)
{
    QByteArray encoded;
    if (!encodeImage(image, writerFormat(fileName), quality, &encoded))
        return false;
    const QByteArray complete = withMetadata(encoded, exifData);
    return replaceFile(fileName, complete.isEmpty() ? encoded : complete);
}

bool saveMaskFile(const QImage &mask, const QString &fileName)
{
    QByteArray encoded;
    return encodeImage(mask, "png", -1, &encoded) && replaceFile(fileName, encoded);
}
