#pragma once

class QByteArray;
class QImage;

// Encodes images as Windows bitmaps: palette images with their palette, opaque
// ones in 24 bits, and images with an alpha channel in 32 bits with the alpha
// kept (a version 4 header with its channel masks), as image readers expect.
class BmpWriter
{
public:
    // The whole file in *encoded, made in one allocation of its known size.
    // False for a null or too large image or when memory runs short (nothing
    // escapes as an exception); *encoded is then left empty.
    bool write(const QImage &image, QByteArray *encoded) const;
};
