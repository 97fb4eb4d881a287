#pragma once

namespace Exiv2 {
class ExifData;
}
class QSize;

// The EXIF data that a save of a picture of savedSize writes: the primary image's
// tags of the loaded photo, without the source file's layout (strips, tiles,
// compression, sample format), its later directories or its thumbnail (it shows
// the picture before editing), and with the size tags telling the saved size.
Exiv2::ExifData carriedExif(const Exiv2::ExifData &loaded, const QSize &savedSize);
