#pragma once

#include <QByteArray>

// The marker segments of a JPEG file ahead of its image data, picked out by
// marker and by the signature their payload begins with ("Exif\0\0",
// "Photoshop 3.0\0").
namespace JpegSegments {

// The payloads of the matching segments, each without the signature, joined in
// file order; empty when there are none or the file is no JPEG.
QByteArray payloads(const QByteArray &jpeg, int marker, const QByteArray &signature);

// The file without the matching segments; the file itself when it is no JPEG.
QByteArray without(const QByteArray &jpeg, int marker, const QByteArray &signature);

// The file with payload added in as few segments as it takes, after the JFIF
// segment; the file itself when it is no JPEG or payload is empty.
QByteArray with(const QByteArray &jpeg, int marker, const QByteArray &signature, const QByteArray &payload);

} // namespace JpegSegments
