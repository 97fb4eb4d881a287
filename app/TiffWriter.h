#pragma once

#include <QtGlobal>

class QByteArray;
class QImage;

// Encodes images as TIFF with libtiff, in memory: grey, RGB or RGBA samples of
// 8 or 16 bits, alpha marked associated only for premultiplied images, palette
// images with their palette, and the image's resolution in dots per inch.
class TiffWriter
{
public:
    // The loaded file's TIFF compression code: none, PackBits, LZW and Deflate
    // are kept, anything else (JPEG-in-TIFF, or no TIFF at all) becomes LZW.
    void setCompression(quint16 loadedCompression);

    // Big-endian (Motorola) rather than the default little-endian (Intel) order,
    // as the loaded photo's EXIF had it.
    void setBigEndian(bool bigEndian);

    // The whole file in *encoded. False when libtiff fails or memory runs short
    // (nothing escapes as an exception); *encoded is then left empty.
    bool write(const QImage &image, QByteArray *encoded) const;

private:
    quint16 compression = 5; // LZW
    bool bigEndian = false;
};
