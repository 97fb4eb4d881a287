#include "app/MetadataRead.h"
#include "app/Exiv2Access.h"
#include "app/ImageMetadata.h"
#include "app/UprightPixels.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <exception>

namespace {

// Photos whose EXIF orientation was applied must not be turned again by a viewer
// that reads the XMP copy of it.
void markXmpUpright(Exiv2::XmpData *xmp)
{
    const auto datum = xmp->findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (datum != xmp->end())
        datum->setValue("1");
}

QByteArray iccProfileOf(Exiv2::Image *image)
{
    if (!image->iccProfileDefined())
        return {};
    const Exiv2::DataBuf *profile = image->iccProfile();
    return QByteArray(reinterpret_cast<const char *>(profile->pData_), int(profile->size_));
}

} // namespace

void readFileMetadata(const QString &fileName, QImage *image, ImageMetadata *metadata)
{
    muteExiv2Log();
    try {
        const auto file = openForMetadata(fileName);
        if (!file)
            return;
        file->readMetadata();
        metadata->iccProfile = iccProfileOf(file.get());
        metadata->iptc = file->iptcData();
        metadata->xmp = file->xmpData();
        metadata->exif = file->exifData();
        applyOrientation(image, &metadata->exif);
        markXmpUpright(&metadata->xmp);
    } catch (const std::exception &) {
        // The image as far as it was turned; the metadata as far as copied.
    }
}
