#include "app/MetadataWrite.h"
#include "app/Exiv2Access.h"
#include "app/ImageMetadata.h"

#include <QByteArray>

#include <exiv2/exiv2.hpp>

#include <exception>

namespace {

Exiv2::IptcData withProgramIptc(Exiv2::IptcData iptc)
{
    // The plain name, not the ISO 2022 escape sequence that IPTC defines for UTF-8.
    iptc["Iptc.Envelope.CharacterSet"].setValue("UTF-8");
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

} // namespace

QByteArray withMetadata(const QByteArray &encoded, const ImageMetadata &metadata)
{
    muteExiv2Log();
    try {
        const auto image = openForMetadata(encoded);
        if (!image)
            return {};
        // Whatever the encoder wrote is read first, so that writing replaces only
        // what is set here.
        image->readMetadata();
        Exiv2::ExifData exif = metadata.exif;
        if (!exif.empty())
            Exiv2::ExifThumb(exif).erase();
        image->setExifData(exif);
        image->setIptcData(withProgramIptc(metadata.iptc));
        image->setXmpData(metadata.xmp);
        setIccProfile(image.get(), metadata.iccProfile);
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
