/*
 * Encodes a QImage as a complete BMP byte array. layoutFor picks the bit depth, the palette and
 * whether a version 4 header with alpha masks is needed. writeHeaders serialises the headers and
 * palette through Output, and writeRow puts each scan line into the file's pixel order. write
 * sizes the whole file from the layout first, copies the headers in, then fills the rows bottom-up
 * in place.
 */
#include "app/BmpWriter.h"
#include "app/CoveringPalette.h"

#include <QByteArray>
#include <QImage>
#include <QVector>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <new>

namespace {

const int fileHeaderBytes = 14;
const int infoHeaderBytes = 40;
const int version4HeaderBytes = 108;

struct Layout {
    int bitsPerPixel = 24;
    bool alpha = false;
    QVector<QRgb> palette;

    int headerBytes() const { return alpha ? version4HeaderBytes : infoHeaderBytes; }
    // Rows are padded to a multiple of 4 bytes: a width of 5 at 24 bits is 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes.
    qint64 rowBytes(int width) const { return (qint64(width) * bitsPerPixel + 31) / 32 * 4; }
};

Layout layoutFor(const QImage &image)
{
    Layout layout;
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        layout.bitsPerPixel = 1;
        layout.palette = coveringPalette(image);
        // The 1-bit file always gets exactly two entries; a missing second entry is 0 and is
        // written as black.
        layout.palette.resize(2);
        return layout;
    case QImage::Format_Indexed8:
        layout.bitsPerPixel = 8;
        layout.palette = coveringPalette(image);
        return layout;
    case QImage::Format_Grayscale8:
        layout.bitsPerPixel = 8;
        // Grayscale8 has no colour table, so a 256-level ramp is built in which each grey byte
        // indexes an entry of the same level.
        for (int grey = 0; grey < 256; ++grey)
            layout.palette.append(qRgb(grey, grey, grey));
        return layout;
    default:
        // Every other format is written as 32-bit BGRA when it has alpha and as 24-bit BGR
        // otherwise.
        layout.alpha = image.hasAlphaChannel();
        layout.bitsPerPixel = layout.alpha ? 32 : 24;
        return layout;
    }
}

// The headers and palette, little-endian, in the order the format lays them out.
class Output
{
public:
    void u16(quint16 value) { append(qToLittleEndian(value)); }
    void u32(quint32 value) { append(qToLittleEndian(value)); }
    void zeros(int count) { bytes.append(count, '\0'); }
    const QByteArray &written() const { return bytes; }

private:
    template <typename T>
    void append(T value) { bytes.append(reinterpret_cast<const char *>(&value), sizeof value); }

    QByteArray bytes;
};

void writeHeaders(const QImage &image, const Layout &layout, qint64 fileBytes, Output *out)
{
    const int paletteBytes = int(layout.palette.size()) * 4;
    out->u16(0x4d42); // "BM"
    out->u32(quint32(fileBytes));
    out->u32(0);
    // Pixel data offset: 14 + 40 + 1024 = 1078 for an 8-bit image with a 256-entry palette.
    out->u32(quint32(fileHeaderBytes + layout.headerBytes() + paletteBytes));
    out->u32(quint32(layout.headerBytes()));
    out->u32(quint32(image.width()));
    out->u32(quint32(image.height())); // bottom-up rows
    out->u16(1);
    out->u16(quint16(layout.bitsPerPixel));
    const quint32 bitFields = 3;
    // Compression 3, bit fields, tells readers to use the channel masks that follow; 0 means plain
    // uncompressed pixels.
    out->u32(layout.alpha ? bitFields : 0);
    out->u32(quint32(fileBytes - fileHeaderBytes - layout.headerBytes() - paletteBytes));
    out->u32(quint32(std::max(0, image.dotsPerMeterX())));
    out->u32(quint32(std::max(0, image.dotsPerMeterY())));
    out->u32(quint32(layout.palette.size()));
    out->u32(0);
    if (layout.alpha) {
        out->u32(0x00ff0000);
        out->u32(0x0000ff00);
        out->u32(0x000000ff);
        out->u32(0xff000000);
        out->u32(0x73524742); // "sRGB": the colour space, no end points or gamma follow
        // Zeros fill the 48 bytes of end points and gamma: 108 − 40, minus 16 for the four masks
        // and 4 for the colour-space tag.
        out->zeros(version4HeaderBytes - infoHeaderBytes - 20);
    }
    for (QRgb colour : layout.palette)
        out->u32(colour & 0x00ffffff);
}

// One row of pixels in the file's layout.
void writeRow(const QImage &image, int y, const Layout &layout, char *out)
{
    const uchar *row = image.constScanLine(y);
    // MonoLSB keeps the leftmost pixel in the lowest bit, while the file wants it in the highest.
    // Each set bit is mirrored within its byte, so pixel 1 moves from 0x02 to 0x40. This relies on
    // the caller having zeroed the row.
    if (image.format() == QImage::Format_MonoLSB) {
        for (int x = 0; x < image.width(); ++x) {
            if (row[x >> 3] >> (x & 7) & 1)
                out[x >> 3] = char(out[x >> 3] | (0x80 >> (x & 7)));
        }
        return;
    }
    if (layout.bitsPerPixel <= 8) {
        // MSB-first mono and 8-bit rows already match the file, so they are copied. Partial bytes
        // round up: a width of 10 at 1 bit gives 2 bytes.
        std::memcpy(out, row, size_t((image.width() * layout.bitsPerPixel + 7) / 8));
        return;
    }
    QImage converted;
    // Other formats are converted one line at a time through a one-row QImage wrapping the scan
    // line, so only one converted row exists at once.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
        const QImage line(row, image.width(), 1, image.bytesPerLine(), image.format());
        converted = line.convertToFormat(layout.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        row = converted.constBits();
    }
    const auto *pixels = reinterpret_cast<const QRgb *>(row);
    // Pixels go out as blue, green, red and then alpha, the byte order the little-endian channel
    // masks in the header describe.
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = pixels[x];
        *out++ = char(qBlue(pixel));
        *out++ = char(qGreen(pixel));
        *out++ = char(qRed(pixel));
        if (layout.alpha)
            *out++ = char(qAlpha(pixel));
    }
}

} // namespace

bool BmpWriter::write(const QImage &image, QByteArray *encoded) const
{
    encoded->clear();
    if (image.isNull())
        return false;
    try {
        const Layout layout = layoutFor(image);
        const qint64 rowBytes = layout.rowBytes(image.width());
        const qint64 fileBytes = fileHeaderBytes + layout.headerBytes() + qint64(layout.palette.size()) * 4
            + rowBytes * image.height();
        // A QByteArray holds at most an int's worth of bytes, so larger files are refused before
        // any allocation.
        if (fileBytes > std::numeric_limits<int>::max())
            return false;
        Output headers;
        writeHeaders(image, layout, fileBytes, &headers);
        QByteArray file(int(fileBytes), Qt::Uninitialized);
        std::memcpy(file.data(), headers.written().constData(), size_t(headers.written().size()));
        char *pixels = file.data() + headers.written().size();
        for (int y = 0; y < image.height(); ++y) {
            // Image row 0 lands last in the file, matching the positive height written in the
            // header.
            char *row = pixels + (image.height() - 1 - y) * rowBytes;
            // Zeroing each row first clears its padding bytes and gives the MonoLSB path cleared
            // bits to OR into.
            std::memset(row, 0, size_t(rowBytes));
            writeRow(image, y, layout, row);
        }
        *encoded = std::move(file);
        return true;
    } catch (const std::bad_alloc &) {
        encoded->clear();
        return false;
    }
}
