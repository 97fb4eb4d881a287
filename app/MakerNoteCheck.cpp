/*
 * Compares the maker-note tags of EXIF data before and after an Exiv2 write, and can strip
 * maker-note tags from a copy. comparedValues maps each maker-group tag's key to its value text,
 * or to the bytes an offset tag points to. It leaves out offset tags without such bytes and tags
 * that Exiv2 makes up. cameBackIntact compares those maps for the carried and the written EXIF.
 * hasMakerNote and withoutMakerNote share one test of what counts as maker-note data, so the tags
 * one finds are the tags the other removes.
 */
#include "app/MakerNoteCheck.h"

#include <exiv2/exiv2.hpp>

#include <map>
#include <string>

namespace {

bool isMakerNoteDatum(const Exiv2::Exifdatum &datum)
{
    const std::string group = datum.groupName();
    // A datum counts by the "MakerNote" group name, by membership in Exiv2's maker groups, or by
    // being the raw Exif.Photo.MakerNote tag.
    return group == "MakerNote" || Exiv2::ExifTags::isMakerGroup(group) || datum.key() == "Exif.Photo.MakerNote";
}

// The maker note's own tags whose values say something about the photo.
bool isCompared(const Exiv2::Exifdatum &datum)
{
    const std::string name = datum.tagName();
    return Exiv2::ExifTags::isMakerGroup(datum.groupName()) && name.find("Offset") == std::string::npos
        && name.find("JPEGInterchangeFormat") == std::string::npos && !MakerNoteCheck::isDecodedByExiv2(datum);
}

// The bytes an offset tag points to, as Exiv2 read them: where the note was
// written back with an offset gone wrong, they come back other than they were.
std::string pointedBytes(const Exiv2::Exifdatum &datum)
{
    const Exiv2::DataBuf bytes = datum.dataArea();
    return std::string(reinterpret_cast<const char *>(bytes.pData_), size_t(bytes.size_));
}

std::map<std::string, std::string> comparedValues(const Exiv2::ExifData &exif)
{
    std::map<std::string, std::string> values;
    for (const Exiv2::Exifdatum &datum : exif) {
        if (isCompared(datum))
            values[datum.key()] += datum.toString() + '\n';
        else if (Exiv2::ExifTags::isMakerGroup(datum.groupName()) && datum.sizeDataArea() > 0)
            values[datum.key()] += pointedBytes(datum);
    }
    return values;
}

} // namespace

namespace MakerNoteCheck {

bool isDecodedByExiv2(const Exiv2::Exifdatum &datum)
{
    // This matches tags 0x2600 through 0x260e inclusive, in the Canon group only.
    return datum.groupName() == "Canon" && datum.tag() >= 0x2600 && datum.tag() <= 0x260e;
}

bool hasMakerNote(const Exiv2::ExifData &exif)
{
    for (const Exiv2::Exifdatum &datum : exif) {
        if (isMakerNoteDatum(datum))
            return true;
    }
    return false;
}

bool cameBackIntact(const Exiv2::ExifData &carried, const Exiv2::ExifData &written)
{
    return comparedValues(carried) == comparedValues(written);
}

bool isOpaque(const Exiv2::ExifData &exif)
{
    // Without the raw MakerNote tag there is no note at all. With it, but with no decoded
    // maker-group tag, Exiv2 holds only its bytes.
    if (exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote")) == exif.end())
        return false;
    for (const Exiv2::Exifdatum &datum : exif) {
        if (Exiv2::ExifTags::isMakerGroup(datum.groupName()))
            return false;
    }
    return true;
}

Exiv2::ExifData withoutMakerNote(const Exiv2::ExifData &exif)
{
    Exiv2::ExifData without;
    for (const Exiv2::Exifdatum &datum : exif) {
        if (!isMakerNoteDatum(datum))
            without.add(datum);
    }
    return without;
}

} // namespace MakerNoteCheck
