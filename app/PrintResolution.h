#pragma once

#include <exiv2/exif.hpp>

class QImage;
class QString;

// A JPEG without a JFIF density, or a PNG without a pHYs chunk, tells the image
// reader no resolution, and it gives the screen's instead; such a file's EXIF
// X and Y resolution (a camera's 300 dpi, say) is its print resolution. Sets
// *image's resolution from exif in that case; other files keep what was read.
void takeExifResolution(const QString &fileName, const Exiv2::ExifData &exif, QImage *image);
