#pragma once

#include <exiv2/image.hpp>

#include <memory>

class QByteArray;
class QString;

// Exiv2 writes its warnings to stderr by default; metadata problems are never
// reported, so its log stays silent. Call before any Exiv2 work.
void muteExiv2Log();

// Opens a file, or encoded bytes held in memory, for Exiv2's metadata calls.
// Throws Exiv2's errors; null when Exiv2 does not know the format.
std::unique_ptr<Exiv2::Image> openForMetadata(const QString &fileName);
std::unique_ptr<Exiv2::Image> openForMetadata(const QByteArray &bytes);
