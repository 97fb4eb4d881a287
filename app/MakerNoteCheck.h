#pragma once

namespace Exiv2 {
class ExifData;
class Exifdatum;
}

// Exiv2 writes some cameras' maker notes back with tags of its own added or
// values changed, so a save checks what it wrote and leaves a note out rather
// than write it damaged.
namespace MakerNoteCheck {

bool hasMakerNote(const Exiv2::ExifData &exif);

// True for a tag that Exiv2 makes up when it reads a note rather than finds in
// it: Canon's AF info array comes out as tags 0x2600 to 0x260e as well, which,
// written back, would join the note on every save.
bool isDecodedByExiv2(const Exiv2::Exifdatum &datum);

// True when every maker-note tag of carried reads back from written with its
// value, and written has none that carried lacks (those Exiv2 makes up aside).
// Offsets are compared by the bytes they point to where Exiv2 knows them (a
// preview image), not by their values: Exiv2 moves those bytes.
bool cameBackIntact(const Exiv2::ExifData &carried, const Exiv2::ExifData &written);

// True when the maker note is only a block of bytes to Exiv2 (a make it does
// not know): written elsewhere in the new file, its offsets, which count from
// the start of the EXIF data, would point to the wrong bytes.
bool isOpaque(const Exiv2::ExifData &exif);

Exiv2::ExifData withoutMakerNote(const Exiv2::ExifData &exif);

} // namespace MakerNoteCheck
