#pragma once

class QByteArray;
struct ImageMetadata;

// The encoded image with the metadata added, or empty when Exiv2 cannot add them
// (BMP, EXIF too large for a JPEG segment, damaged EXIF).
QByteArray withMetadata(const QByteArray &encoded, const ImageMetadata &metadata);
