#pragma once

namespace Exiv2 {
class ExifData;
}

// Exiv2 writes some cameras' maker notes back with tags of its own added or
// values changed, so a save checks what it wrote and leaves a note out rather
// than write it damaged.
namespace MakerNoteCheck {

bool hasMakerNote(const Exiv2::ExifData &exif);

// True when every maker-note tag of carried reads back from written with its
// value, and written has none that carried lacks. Offsets are not compared:
// Exiv2 moves the data they point to.
bool cameBackIntact(const Exiv2::ExifData &carried, const Exiv2::ExifData &written);

Exiv2::ExifData withoutMakerNote(const Exiv2::ExifData &exif);

} // namespace MakerNoteCheck
