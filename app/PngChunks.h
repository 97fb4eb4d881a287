#pragma once

#include <QByteArray>
#include <QByteArrayList>

class QString;

// Edits of a PNG file's chunks, done on its bytes.
namespace PngChunks {

// The file with every iCCP chunk that has no profile name given one: libpng and
// most readers drop a profile whose keyword is empty.
QByteArray withNamedIccProfile(const QByteArray &png, const QByteArray &name);

// The file without its EXIF: the eXIf chunk and the text chunks that hold a raw
// EXIF profile. The file itself when it is no PNG.
QByteArray withoutExif(const QByteArray &png);

// True when the PNG file holds an XMP text chunk of more than limit bytes: one
// that libpng and Exiv2 take long to read and that no save carries.
bool hasXmpLongerThan(const QString &fileName, qint64 limit);

// The file without such chunks; the file itself when it is no PNG.
QByteArray withoutXmpLongerThan(const QByteArray &png, qint64 limit);

} // namespace PngChunks
