#pragma once

class QByteArray;
class QSize;
struct ImageMetadata;

// The largest XMP packet a save carries, in every format alike: what one JPEG
// segment holds. A larger packet is left out.
constexpr int largestCarriedXmp = 60000;

// The encoded image of savedSize pixels with the metadata added into *complete,
// or *complete empty when Exiv2 cannot add them (BMP, EXIF too large for a JPEG
// segment, damaged EXIF). False when memory ran out on the way: the metadata
// may well fit, so leaving them out would lose them for nothing.
bool withMetadata(const QByteArray &encoded, const QSize &savedSize, const ImageMetadata &metadata,
                  QByteArray *complete);
