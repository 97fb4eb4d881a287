#include "app/MetadataRead.h"
#include "app/Exiv2Access.h"
#include "app/ImageMetadata.h"
#include "app/IptcInUtf8.h"
#include "app/JpegSegments.h"
#include "app/MetadataWrite.h"
#include "app/PngChunks.h"
#include "app/UprightPixels.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <exception>

namespace {

const QByteArray photoshopSignature("Photoshop 3.0\0", 14);

// How much of a JPEG is searched for its Photoshop resources: they come before
// the image data, which is most of the file.
constexpr qint64 jpegHeadBytes = 8 << 20;

// Photos whose EXIF orientation was applied must not be turned again by a viewer
// that reads the XMP copy of it.
void markXmpUpright(Exiv2::XmpData *xmp)
{
    const auto datum = xmp->findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (datum != xmp->end())
        datum->setValue("1");
}

// The same for a packet that Exiv2 could not parse, in its attribute and its
// element form.
QByteArray packetMarkedUpright(QByteArray packet)
{
    static const QRegularExpression attribute(QStringLiteral("(?<=tiff:Orientation=[\"'])\\d+(?=[\"'])"));
    static const QRegularExpression element(QStringLiteral("(?<=<tiff:Orientation>)\\d+(?=</tiff:Orientation>)"));
    QString text = QString::fromUtf8(packet);
    text.replace(attribute, QStringLiteral("1")).replace(element, QStringLiteral("1"));
    return text.toUtf8();
}

QByteArray iccProfileOf(Exiv2::Image *image)
{
    if (!image->iccProfileDefined())
        return {};
    const Exiv2::DataBuf *profile = image->iccProfile();
    return QByteArray(reinterpret_cast<const char *>(profile->pData_), int(profile->size_));
}

QByteArray fileHead(const QString &fileName, qint64 bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

void takeJpegSegments(const QString &fileName, ImageMetadata *metadata, const std::string &comment)
{
    metadata->jpegComment = QByteArray::fromStdString(comment);
    metadata->photoshopResources =
        JpegSegments::payloads(fileHead(fileName, jpegHeadBytes), 0xED, photoshopSignature);
}

// Takes what Exiv2 read; each piece on its own, so that one that fails loses
// only itself.
void takeMetadata(const QString &fileName, Exiv2::Image *file, QImage *image, ImageMetadata *metadata)
{
    metadata->iccProfile = iccProfileOf(file);
    metadata->iptc = iptcInUtf8(file->iptcData());
    metadata->xmp = file->xmpData();
    markXmpUpright(&metadata->xmp);
    if (metadata->xmp.empty()) {
        // A TIFF's packet stays with the XMP data when it cannot be parsed.
        const std::string packet = file->xmpPacket().empty() ? file->xmpData().xmpPacket() : file->xmpPacket();
        metadata->xmpPacket = packetMarkedUpright(QByteArray::fromStdString(packet));
    }
    if (file->imageType() == Exiv2::ImageType::jpeg)
        takeJpegSegments(fileName, metadata, file->comment());
    metadata->exif = file->exifData();
    metadata->exifByteOrder = file->byteOrder();
    applyOrientation(image, &metadata->exif);
}

// The file without its EXIF, or empty when it has none that can be taken out.
QByteArray withoutExif(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QByteArray stripped = JpegSegments::without(bytes, 0xE1, QByteArray("Exif\0\0", 6));
    if (stripped == bytes)
        stripped = PngChunks::withoutExif(bytes);
    return stripped == bytes ? QByteArray() : stripped;
}

} // namespace

void readFileMetadata(const QString &fileName, QImage *image, ImageMetadata *metadata)
{
    muteExiv2Log();
    try {
        // Exiv2 takes half a minute to parse an XMP packet of 60 MB that no save
        // carries; it reads a copy without it.
        QByteArray trimmed;
        if (PngChunks::hasXmpLongerThan(fileName, largestCarriedXmp)) {
            QFile whole(fileName);
            if (whole.open(QIODevice::ReadOnly))
                trimmed = PngChunks::withoutXmpLongerThan(whole.readAll(), largestCarriedXmp);
        }
        const auto file = trimmed.isEmpty() ? openForMetadata(fileName) : openForMetadata(trimmed);
        if (!file)
            return;
        try {
            file->readMetadata();
        } catch (const std::exception &) {
            // Exiv2 stops at EXIF it cannot read, before the profile, IPTC and XMP:
            // those are read again from a copy without it, the EXIF left out.
            const QByteArray rest = withoutExif(fileName);
            if (rest.isEmpty())
                return;
            const auto others = openForMetadata(rest);
            if (!others)
                return;
            others->readMetadata();
            takeMetadata(fileName, others.get(), image, metadata);
            return;
        }
        takeMetadata(fileName, file.get(), image, metadata);
    } catch (const std::exception &) {
        // The image as far as it was turned; the metadata as far as taken.
    }
}
