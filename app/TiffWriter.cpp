/*
 * Encodes a QImage as a one-directory TIFF into a QByteArray, with libtiff writing through client
 * procedures over a MemoryFile. write picks a Layout from the image format, writes the tags, then
 * packs and writes each row as a scanline, then the directory; any failure leaves the array empty.
 * The compression and byte order set on the TiffWriter beforehand apply to every later write.
 */
#include "app/TiffWriter.h"
#include "app/TiffMuted.h"

#include <QByteArray>
#include <QImage>
#include <QVector>

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

// A growing file in memory for libtiff's client procedures; growth that fails
// fails the write instead of throwing through the library.
struct MemoryFile {
    // The caller's array, not owned. position may lie past its end after a seek; the next write
    // grows the array to reach it.
    QByteArray *bytes;
    qint64 position = 0;
};

// The handle is only written, so reads yield no bytes.
tmsize_t readNothing(thandle_t, void *, tmsize_t)
{
    return 0;
}

tmsize_t writeBytes(thandle_t handle, void *data, tmsize_t size)
{
    auto *file = static_cast<MemoryFile *>(handle);
    const qint64 end = file->position + size;
    // Sizes are int here, so a file passing that limit fails; libtiff takes -1 as a failed write.
    if (end > std::numeric_limits<int>::max())
        return -1;
    try {
        if (end > file->bytes->size()) {
            // Capacity at least doubles, keeping many small writes linear: capacity 1000 and a
            // write ending at 1200 reserve 2000.
            if (end > file->bytes->capacity())
                file->bytes->reserve(int(std::min<qint64>(std::max<qint64>(end, qint64(file->bytes->capacity()) * 2),
                                                          std::numeric_limits<int>::max())));
            file->bytes->resize(int(end));
        }
    } catch (const std::bad_alloc &) {
        return -1;
    }
    std::memcpy(file->bytes->data() + file->position, data, size_t(size));
    file->position = end;
    return size;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    auto *file = static_cast<MemoryFile *>(handle);
    // Any whence other than SEEK_CUR and SEEK_END counts from the start, as SEEK_SET does.
    const qint64 base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes->size() : 0;
    file->position = base + qint64(offset);
    return toff_t(file->position);
}

// The array belongs to the caller and outlives the handle.
int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return toff_t(static_cast<MemoryFile *>(handle)->bytes->size());
}

// Mapping is refused, so libtiff goes through the read and seek procedures.
int mapNothing(thandle_t, void **, toff_t *)
{
    return 0;
}

void unmapNothing(thandle_t, void *, toff_t) {}

// What layoutFor derives from a format: the tags written and how packRow lays out each row.
struct Layout {
    quint16 photometric = PHOTOMETRIC_RGB;
    quint16 samples = 3;
    quint16 bitsPerSample = 8;
    quint16 extraSample = 0;    // EXTRASAMPLE_ASSOCALPHA or _UNASSALPHA when samples has alpha
    QImage::Format rowFormat;   // what rows are converted to before packing
};

Layout layoutFor(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
        return {PHOTOMETRIC_PALETTE, 1, 1, 0, QImage::Format_Mono};
    case QImage::Format_MonoLSB:
        // write converts MonoLSB images to Mono before packing, so both pack as Mono, most
        // significant bit first.
        return {PHOTOMETRIC_PALETTE, 1, 1, 0, QImage::Format_Mono};
    case QImage::Format_Indexed8:
        return {PHOTOMETRIC_PALETTE, 1, 8, 0, QImage::Format_Indexed8};
    case QImage::Format_Grayscale8:
        return {PHOTOMETRIC_MINISBLACK, 1, 8, 0, QImage::Format_Grayscale8};
    case QImage::Format_Grayscale16:
        return {PHOTOMETRIC_MINISBLACK, 1, 16, 0, QImage::Format_Grayscale16};
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888_Premultiplied:
        return {PHOTOMETRIC_RGB, 4, 8, EXTRASAMPLE_ASSOCALPHA, QImage::Format_RGBA8888_Premultiplied};
    case QImage::Format_RGBA64_Premultiplied:
        return {PHOTOMETRIC_RGB, 4, 16, EXTRASAMPLE_ASSOCALPHA, QImage::Format_RGBA64_Premultiplied};
    case QImage::Format_RGBX64:
        return {PHOTOMETRIC_RGB, 3, 16, 0, QImage::Format_RGBX64};
    case QImage::Format_RGBA64:
        return {PHOTOMETRIC_RGB, 4, 16, EXTRASAMPLE_UNASSALPHA, QImage::Format_RGBA64};
    default:
        break;
    }
    // Every other format, ARGB32 for example, is written as 8-bit RGBA if it has alpha and as
    // 8-bit RGB if not.
    if (image.hasAlphaChannel())
        return {PHOTOMETRIC_RGB, 4, 8, EXTRASAMPLE_UNASSALPHA, QImage::Format_RGBA8888};
    return {PHOTOMETRIC_RGB, 3, 8, 0, QImage::Format_RGB888};
}

// One row as the file stores it: the image's row converted to the layout's
// format where it differs, with the padding channel of 16-bit RGB dropped.
bool packRow(const QImage &image, int y, const Layout &layout, std::vector<uchar> *out)
{
    const uchar *row = image.constScanLine(y);
    QImage converted;
    if (image.format() != layout.rowFormat) {
        // Wraps the existing row without copying it, so only one row at a time is converted.
        const QImage line(row, image.width(), 1, image.bytesPerLine(), image.format());
        converted = line.convertToFormat(layout.rowFormat);
        if (converted.isNull())
            return false;
        row = converted.constBits();
    }
    if (layout.rowFormat == QImage::Format_RGBX64) {
        const auto *channels = reinterpret_cast<const quint16 *>(row);
        auto *target = reinterpret_cast<quint16 *>(out->data());
        for (int x = 0; x < image.width(); ++x, channels += 4, target += 3)
            std::memcpy(target, channels, 6);
        return true;
    }
    // out holds exactly the row's packed bytes; any padding at the end of the scan line is not
    // copied.
    std::memcpy(out->data(), row, out->size());
    return true;
}

void setPalette(TIFF *tiff, const QImage &image, int bitsPerSample)
{
    // A TIFF colormap needs 2^bits entries: 2 for 1-bit, 256 for 8-bit. Entries past the image's
    // table stay black.
    const int entries = 1 << bitsPerSample;
    std::vector<quint16> red(size_t(entries), 0), green(size_t(entries), 0), blue(size_t(entries), 0);
    const QVector<QRgb> table = image.colorTable();
    for (int i = 0; i < entries && i < table.size(); ++i) {
        // 257 maps 0 to 255 onto the full 16-bit range: 255 * 257 = 65535.
        red[size_t(i)] = quint16(qRed(table[i]) * 257);
        green[size_t(i)] = quint16(qGreen(table[i]) * 257);
        blue[size_t(i)] = quint16(qBlue(table[i]) * 257);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

// Dots per inch from dots per metre, rid of the rounding that whole dots per
// metre bring (300 dpi are 11811 dots per metre, 299.9994 dpi back).
float dotsPerInch(int dotsPerMeter)
{
    // 11811 * 0.0254 = 299.9994, within 0.01 of 300, so 300 is written.
    const double perInch = dotsPerMeter * 0.0254;
    const double whole = std::round(perInch);
    return float(std::abs(perInch - whole) < 0.01 ? whole : perInch);
}

quint16 kept(quint16 compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
        return compression;
    case COMPRESSION_DEFLATE:
        // The older Deflate code is written as the Adobe Deflate code.
        return COMPRESSION_ADOBE_DEFLATE;
    default:
        return COMPRESSION_LZW;
    }
}

bool writeTags(TIFF *tiff, const QImage &image, const Layout &layout, quint16 compression)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(image.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // A refused compression fails the write.
    if (!TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression))
        return false;
    // The predictor stores each sample as its difference from its left neighbour, which suits
    // smoothly varying values; palette indices are not ordered that way, so they go without it.
    const bool predicted = (compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE)
        && layout.photometric != PHOTOMETRIC_PALETTE;
    if (predicted)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (layout.extraSample) {
        const quint16 extra = layout.extraSample;
        // One extra sample, marked as the alpha type the layout gives.
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (layout.photometric == PHOTOMETRIC_PALETTE)
        setPalette(tiff, image, layout.bitsPerSample);
    // Resolution is written only when the image has positive values on both axes.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dotsPerInch(image.dotsPerMeterX()));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dotsPerInch(image.dotsPerMeterY()));
    }
    // 0 lets libtiff choose the rows per strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    return true;
}

bool writeRows(TIFF *tiff, const QImage &image, const Layout &layout)
{
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 3 RGBA64 pixels
    // 24.
    const qint64 rowBytes = (qint64(image.width()) * layout.samples * layout.bitsPerSample + 7) / 8;
    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    for (int y = 0; y < image.height(); ++y) {
        // The same buffer serves every row.
        if (!packRow(image, y, layout, &row) || TIFFWriteScanline(tiff, row.data(), quint32(y), 0) < 0)
            return false;
    }
    return true;
}

} // namespace

void TiffWriter::setCompression(quint16 loadedCompression)
{
    compression = kept(loadedCompression);
}

void TiffWriter::setBigEndian(bool big)
{
    bigEndian = big;
}

bool TiffWriter::write(const QImage &image, QByteArray *encoded) const
{
    // Emptied first so nothing from an earlier call stays in the result.
    encoded->clear();
    if (image.isNull())
        return false;
    try {
        const Layout layout = layoutFor(image);
        // Converted once here, not row by row, to match the Mono row format.
        const QImage source = image.format() == QImage::Format_MonoLSB ? image.convertToFormat(QImage::Format_Mono)
                                                                        : image;
        MemoryFile file{encoded};
        // "wb" writes big-endian, "wl" little-endian.
        TIFF *tiff = TIFFClientOpenExt("memory", bigEndian ? "wb" : "wl", &file, readNothing, writeBytes, seekTo, closeNothing, sizeOf,
                                       mapNothing, unmapNothing, mutedTiffOptions());
        if (!tiff)
            return false;
        // Rows are written only after the tags, and the directory only after every row.
        const bool written = writeTags(tiff, source, layout, compression) && writeRows(tiff, source, layout)
            && TIFFWriteDirectory(tiff);
        TIFFClose(tiff);
        // Cleared only after TIFFClose, which may still write into the array.
        if (!written)
            encoded->clear();
        return written;
    } catch (const std::bad_alloc &) {
        // A throwing allocation, such as a row buffer, ends here with the array left empty.
        encoded->clear();
        return false;
    }
}
