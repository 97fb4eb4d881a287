#pragma once

class QImage;

namespace Exiv2 {
class ExifData;
}

// Turns and mirrors *image upright by the EXIF orientation in *exifData and records that in
// the orientation datum (1 once the pixels are upright).
void applyOrientation(QImage *image, Exiv2::ExifData *exifData);
