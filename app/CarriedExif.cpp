#include "app/CarriedExif.h"
#include "app/MakerNoteCheck.h"

#include <QSize>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// The primary image, its EXIF, GPS and interoperability directories and the
// maker note. Thumbnail, page and sub-image directories describe other pictures
// of the source file, whose pixels a save does not write.
bool isPrimaryGroup(const std::string &group)
{
    return group == "Image" || group == "Photo" || group == "GPSInfo" || group == "Iop" || group == "MakerNote"
        || Exiv2::ExifTags::isMakerGroup(group);
}

// Tags that say how the source file stored its pixels. The encoder writes its
// own; the source's would describe strips and samples that are not there. A
// TIFF's profile, XMP, IPTC and Photoshop tags are carried on their own.
bool isLayoutTag(const std::string &name)
{
    static const char *const layout[] = {
        "NewSubfileType", "SubfileType", "ImageWidth", "ImageLength", "BitsPerSample", "Compression",
        "PhotometricInterpretation", "Thresholding", "CellWidth", "CellLength", "FillOrder",
        "StripOffsets", "SamplesPerPixel", "RowsPerStrip", "StripByteCounts", "PlanarConfiguration",
        "GrayResponseUnit", "GrayResponseCurve", "T4Options", "T6Options", "Predictor", "ColorMap",
        "HalftoneHints", "TileWidth", "TileLength", "TileOffsets", "TileByteCounts", "SubIFDs",
        "InkSet", "ExtraSamples", "SampleFormat", "SMinSampleValue", "SMaxSampleValue", "JPEGTables",
        "JPEGProc", "JPEGInterchangeFormat", "JPEGInterchangeFormatLength", "YCbCrSubSampling",
        "YCbCrPositioning", "PageNumber", "InterColorProfile", "XMLPacket", "IPTCNAA", "ImageResources",
    };
    return std::any_of(std::begin(layout), std::end(layout), [&name](const char *tag) { return name == tag; });
}

bool isCarried(const Exiv2::Exifdatum &datum)
{
    const std::string group = datum.groupName();
    return isPrimaryGroup(group) && !(group == "Image" && isLayoutTag(datum.tagName()))
        && !MakerNoteCheck::isDecodedByExiv2(datum);
}

// A size tag that the photo has is set to the saved pixels' size, in its own type.
void setSizeTag(Exiv2::ExifData *exif, const char *key, int size)
{
    const auto datum = exif->findKey(Exiv2::ExifKey(key));
    if (datum == exif->end())
        return;
    if (datum->typeId() == Exiv2::unsignedShort && size <= 0xFFFF)
        *datum = uint16_t(size);
    else
        *datum = uint32_t(size);
}

} // namespace

Exiv2::ExifData carriedExif(const Exiv2::ExifData &loaded, const QSize &savedSize)
{
    Exiv2::ExifData carried;
    for (const Exiv2::Exifdatum &datum : loaded) {
        if (isCarried(datum))
            carried.add(datum);
    }
    if (carried.empty())
        return carried;
    Exiv2::ExifThumb(carried).erase();
    setSizeTag(&carried, "Exif.Photo.PixelXDimension", savedSize.width());
    setSizeTag(&carried, "Exif.Photo.PixelYDimension", savedSize.height());
    return carried;
}
