#pragma once

#include <QByteArray>
#include <QByteArrayList>

// Edits of a PNG file's chunks, done on its bytes.
namespace PngChunks {

// The file with every iCCP chunk that has no profile name given one: libpng and
// most readers drop a profile whose keyword is empty.
QByteArray withNamedIccProfile(const QByteArray &png, const QByteArray &name);

// The file without its EXIF: the eXIf chunk and the text chunks that hold a raw
// EXIF profile. The file itself when it is no PNG.
QByteArray withoutExif(const QByteArray &png);

} // namespace PngChunks
