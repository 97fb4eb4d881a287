#pragma once

class QImage;
class QString;

namespace Exiv2 {
class ExifData;
}

// Reads fileName as an image, turned upright by its EXIF orientation (3, 6 and 8
// turn it; any value other than 1 then reads 1 in *exifData, whose whole content
// is replaced by the file's EXIF data when they can be read). Returns a new image
// that the caller owns, or null when the file cannot be read as an image. Metadata
// errors are swallowed: the image comes back as far as it was turned.
QImage *loadImageWithOrientation(const QString &fileName, Exiv2::ExifData *exifData);

// Writes image to fileName in the format its suffix names (JPEG with the given
// quality), carrying exifData (without its thumbnail, which shows the picture
// before editing) and the program's IPTC datasets where the format allows;
// metadata that cannot be added are left out silently. The file is replaced only
// once the whole encoded image is written: on false (unknown suffix, encoder
// failure, a target that cannot be written) any existing file is untouched.
bool saveImageFile(const QImage &image, const QString &fileName, int quality,
                   const Exiv2::ExifData &exifData);

// Writes a mask layer's image as PNG, as Qt's writer encodes it by default and
// without metadata, replacing fileName only once the whole file is written.
bool saveMaskFile(const QImage &mask, const QString &fileName);
