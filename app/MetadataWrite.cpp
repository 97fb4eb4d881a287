#include "app/MetadataWrite.h"
#include "app/CarriedExif.h"
#include "app/Exiv2Access.h"
#include "app/ImageMetadata.h"
#include "app/JpegSegments.h"
#include "app/MakerNoteCheck.h"
#include "app/PngChunks.h"

#include <QByteArray>
#include <QSize>

#include <exiv2/exiv2.hpp>

#include <exception>
#include <new>
#include <string>

namespace {

Exiv2::IptcData withProgramIptc(Exiv2::IptcData iptc)
{
    // ISO 2022's escape sequence for UTF-8, the way IPTC names it; the carried
    // datasets were made UTF-8 when they were read.
    iptc["Iptc.Envelope.CharacterSet"].setValue("\x1b%G");
    iptc["Iptc.Application2.Program"].setValue("Fillora");
    return iptc;
}

void setIccProfile(Exiv2::Image *image, const QByteArray &profile)
{
    if (profile.isEmpty()) {
        image->clearIccProfile();
        return;
    }
    Exiv2::DataBuf buffer(reinterpret_cast<const Exiv2::byte *>(profile.constData()), profile.size());
    try {
        image->setIccProfile(buffer, true);
    } catch (const std::exception &) {
        // A profile whose header contradicts its length would make a damaged file.
        image->clearIccProfile();
    }
}

void eraseKeysStartingWith(Exiv2::XmpData *xmp, const std::string &prefix)
{
    for (auto datum = xmp->begin(); datum != xmp->end();) {
        if (datum->key().compare(0, prefix.size(), prefix) == 0)
            datum = xmp->erase(datum);
        else
            ++datum;
    }
}

void setXmpSize(Exiv2::XmpData *xmp, const char *key, int size)
{
    const auto datum = xmp->findKey(Exiv2::XmpKey(key));
    if (datum != xmp->end())
        datum->setValue(std::to_string(size));
}

// The XMP of the loaded photo as a save carries it: without the thumbnail (the
// picture before editing) and the pointer to an extension that is not carried,
// with the saved size.
Exiv2::XmpData carriedXmp(Exiv2::XmpData xmp, const QSize &savedSize)
{
    eraseKeysStartingWith(&xmp, "Xmp.xmp.Thumbnails");
    eraseKeysStartingWith(&xmp, "Xmp.xmpNote.HasExtendedXMP");
    setXmpSize(&xmp, "Xmp.exif.PixelXDimension", savedSize.width());
    setXmpSize(&xmp, "Xmp.exif.PixelYDimension", savedSize.height());
    return xmp;
}

void setXmp(Exiv2::Image *image, const ImageMetadata &metadata, const QSize &savedSize)
{
    image->clearXmpData();
    if (!metadata.xmp.empty()) {
        const Exiv2::XmpData xmp = carriedXmp(metadata.xmp, savedSize);
        std::string packet;
        if (Exiv2::XmpParser::encode(packet, xmp, Exiv2::XmpParser::useCompactFormat) == 0
            && packet.size() <= size_t(largestCarriedXmp))
            image->setXmpData(xmp);
    } else if (!metadata.xmpPacket.isEmpty() && metadata.xmpPacket.size() <= largestCarriedXmp) {
        // A packet Exiv2 could not parse goes out as it came in: JPEG and PNG
        // take it from the image, TIFF from the XMP data's own copy.
        const std::string packet = metadata.xmpPacket.toStdString();
        image->xmpPacket() = packet;
        image->xmpData().setPacket(packet);
        image->writeXmpFromPacket(true);
    }
}

// The source's Photoshop resources go in before Exiv2 writes, which replaces
// only their IPTC block.
QByteArray withPhotoshopResources(const QByteArray &encoded, const QByteArray &resources)
{
    static const QByteArray photoshop("Photoshop 3.0\0", 14);
    return JpegSegments::with(JpegSegments::without(encoded, 0xED, photoshop), 0xED, photoshop, resources);
}

// Memory that ran out, also as Exiv2's own buffers report it. A save must then
// fail rather than go out without the photo's metadata.
bool isShortage(const std::exception &error)
{
    const auto *exiv2 = dynamic_cast<const Exiv2::AnyError *>(&error);
    return dynamic_cast<const std::bad_alloc *>(&error) || (exiv2 && exiv2->code() == Exiv2::kerMallocFailed);
}

// One pass of Exiv2 over the encoded file (which must outlive it: Exiv2 reads
// from the buffer in place); empty when Exiv2 cannot write these metadata into
// it. Throws std::bad_alloc when memory runs out.
QByteArray written(const QByteArray &source, const QSize &savedSize, const ImageMetadata &metadata,
                   const Exiv2::ExifData &exif)
{
    try {
        const auto image = openForMetadata(source);
        if (!image)
            return {};
        // Whatever the encoder wrote is read first, so that writing replaces only
        // what is set here.
        image->readMetadata();
        // A TIFF's byte order is its encoder's; JPEG and PNG take the loaded one.
        if (image->imageType() != Exiv2::ImageType::tiff && metadata.exifByteOrder != Exiv2::invalidByteOrder)
            image->setByteOrder(metadata.exifByteOrder);
        image->setExifData(exif);
        image->setIptcData(withProgramIptc(metadata.iptc));
        setXmp(image.get(), metadata, savedSize);
        setIccProfile(image.get(), metadata.iccProfile);
        if (image->imageType() == Exiv2::ImageType::jpeg)
            image->setComment(metadata.jpegComment.toStdString());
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
    } catch (const std::exception &error) {
        if (isShortage(error))
            throw std::bad_alloc();
        return {};
    }
}

Exiv2::ExifData exifOf(const QByteArray &file)
{
    try {
        const auto image = openForMetadata(file);
        if (!image)
            return {};
        image->readMetadata();
        return image->exifData();
    } catch (const std::exception &error) {
        if (isShortage(error))
            throw std::bad_alloc();
        return {};
    }
}

} // namespace

bool withMetadata(const QByteArray &encoded, const QSize &savedSize, const ImageMetadata &metadata,
                  QByteArray *complete)
{
    muteExiv2Log();
    complete->clear();
    try {
        const QByteArray source = withPhotoshopResources(encoded, metadata.photoshopResources);
        Exiv2::ExifData exif = carriedExif(metadata.exif, savedSize);
        if (MakerNoteCheck::isOpaque(exif))
            exif = MakerNoteCheck::withoutMakerNote(exif);
        QByteArray bytes = written(source, savedSize, metadata, exif);
        // A maker note that Exiv2 wrote back other than it read is left out.
        if (!bytes.isEmpty() && MakerNoteCheck::hasMakerNote(exif)
            && !MakerNoteCheck::cameBackIntact(exif, exifOf(bytes)))
            bytes = written(source, savedSize, metadata, MakerNoteCheck::withoutMakerNote(exif));
        *complete = PngChunks::withNamedIccProfile(bytes, "ICC Profile");
        return true;
    } catch (const std::exception &error) {
        complete->clear();
        return !isShortage(error);
    }
}
