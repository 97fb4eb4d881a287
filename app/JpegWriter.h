#pragma once

class QByteArray;
class QImage;

// Encodes images as baseline JPEG with libjpeg-turbo, on Qt's quality scale and
// with its choice of grey or colour, but with full-resolution chroma (4:4:4) at
// quality 90 and above, where halved chroma would blur fine coloured edges.
class JpegWriter
{
public:
    // Whether image is stored as one grey channel, as Qt's writer chooses: grey
    // images and palettes of greys; everything else (16-bit grey too) as colour.
    static bool writesGrey(const QImage &image);

    // 0 to 100; a negative quality is the library's default, 75.
    void setQuality(int quality);

    // The whole file in *encoded, with a JFIF segment that carries the image's
    // resolution. False when memory runs short or the image is null or larger
    // than JPEG allows (nothing escapes as an exception); *encoded is then empty.
    bool write(const QImage &image, QByteArray *encoded) const;

private:
    int quality = 75;
};
