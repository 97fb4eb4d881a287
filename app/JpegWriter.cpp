/*
 * Encodes a QImage as JPEG through libjpeg into a malloc'd buffer that grows by realloc. libjpeg's
 * errors jump back to the setjmp in compress, so write owns the RowSource and the Output and frees
 * the buffer on every outcome. Rows go in as stored for 8-bit grey and 32-bit images, and through
 * the palette's greys for grey palette images. Any other row is converted on its own to RGB32.
 */
#include "app/JpegWriter.h"
#include "app/JpegErrors.h"

#include <QByteArray>
#include <QImage>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// What the rows are fed from, kept outside the function that libjpeg may leave
// by its jump, so that their destructors run.
struct RowSource {
    const QImage *image = nullptr;
    // Set from writesGrey; it picks one-component output and the palette mapping in rowAt.
    bool grey = false;
    std::vector<uchar> row;   // a converted row, where the image's own cannot be fed
    // A member, so the pointer rowAt returns stays valid until the next row is asked for.
    QImage line;              // a row converted by Qt

    const uchar *rowAt(int y)
    {
        const QImage &from = *image;
        const QImage::Format format = from.format();
        // These are fed as stored: grey as one byte per pixel, and the 32-bit formats as four
        // bytes whose last one libjpeg skips.
        if (format == QImage::Format_Grayscale8 || format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
            || format == QImage::Format_ARGB32_Premultiplied)
            return from.constScanLine(y);
        if (grey) { // a palette of greys: each index by its entry's grey
            const QVector<QRgb> table = from.colorTable();
            const uchar *indices = from.constScanLine(y);
            for (int x = 0; x < from.width(); ++x) {
                // Mono keeps the first pixel in each byte's high bit and MonoLSB in its low bit,
                // so x = 10 reads byte 1 at bit 5 or at bit 2.
                const int index = format == QImage::Format_Indexed8 ? indices[x]
                    : format == QImage::Format_Mono                 ? indices[x >> 3] >> (7 - (x & 7)) & 1
                                                                    : indices[x >> 3] >> (x & 7) & 1;
                // An index past the table gives black rather than a read beyond it.
                row[size_t(x)] = index < table.size() ? uchar(qGray(table[index])) : 0;
            }
            return row.data();
        }
        // Only this row is wrapped and converted, with the palette added where there is one.
        const QImage one(from.constScanLine(y), from.width(), 1, from.bytesPerLine(), format);
        QImage wrapped = one;
        if (from.colorCount() > 0)
            wrapped.setColorTable(from.colorTable());
        line = wrapped.convertToFormat(QImage::Format_RGB32);
        // A failed conversion yields nullptr, which makes compress give up.
        return line.isNull() ? nullptr : line.constBits();
    }
};

// The encoded file in a buffer that the caller owns and frees, failure or not
// (libjpeg's own memory destination frees and leaks buffers when it fails).
struct Output {
    // This is the first member, so libjpeg's dest pointer casts back to the Output.
    jpeg_destination_mgr manager{};
    unsigned char *bytes = nullptr;
    size_t capacity = 0;
    size_t size = 0;
};

void startOutput(j_compress_ptr info)
{
    auto *output = reinterpret_cast<Output *>(info->dest);
    output->capacity = 1 << 16;
    output->bytes = static_cast<unsigned char *>(std::malloc(output->capacity));
    if (!output->bytes)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    output->manager.next_output_byte = output->bytes;
    output->manager.free_in_buffer = output->capacity;
}

boolean growOutput(j_compress_ptr info)
{
    auto *output = reinterpret_cast<Output *>(info->dest);
    // Doubling keeps reallocations few: a 3 MB file needs six growths from the first 64 KB.
    const size_t grown = output->capacity * 2;
    auto *bytes = static_cast<unsigned char *>(std::realloc(output->bytes, grown));
    // A failed realloc leaves the old block in bytes, which write frees after the jump.
    if (!bytes)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    output->bytes = bytes;
    output->manager.next_output_byte = bytes + output->capacity;
    output->manager.free_in_buffer = grown - output->capacity;
    output->capacity = grown;
    return TRUE;
}

void finishOutput(j_compress_ptr info)
{
    auto *output = reinterpret_cast<Output *>(info->dest);
    output->size = output->capacity - output->manager.free_in_buffer;
}

// Failing, libjpeg jumps out to the setjmp here.
bool compress(const QImage &image, int quality, RowSource *source, Output *output)
{
    jpeg_compress_struct info{};
    JpegFailure failure{};
    info.err = quietJpegErrors(&failure);
    // This is nonzero when libjpeg's error handler jumped back; info is destroyed here and the
    // buffer is left for write to free.
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    output->manager.init_destination = startOutput;
    output->manager.empty_output_buffer = growOutput;
    output->manager.term_destination = finishOutput;
    info.dest = &output->manager;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = source->grey ? 1 : 4;
    info.in_color_space = source->grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // From quality 90 up, all components get equal sampling factors, so colour is not subsampled.
    if (quality >= 90 && !source->grey) {
        for (int component = 0; component < info.num_components; ++component) {
            info.comp_info[component].h_samp_factor = 1;
            info.comp_info[component].v_samp_factor = 1;
        }
    }
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        info.density_unit = 1; // dots per inch
        // Dots per metre become dots per inch, so 11811 × 0.0254 rounds to 300; the clamp keeps
        // the value between 1 and 65535.
        info.X_density = UINT16(std::clamp(qRound(image.dotsPerMeterX() * 0.0254), 1, 65535));
        info.Y_density = UINT16(std::clamp(qRound(image.dotsPerMeterY() * 0.0254), 1, 65535));
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(source->rowAt(int(info.next_scanline)))};
        if (!rows[0]) {
            jpeg_destroy_compress(&info);
            return false;
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool JpegWriter::writesGrey(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return true;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8: {
        const QVector<QRgb> table = image.colorTable();
        // Palette images count as grey only when every entry is grey, and an empty palette counts
        // too.
        return std::all_of(table.begin(), table.end(), [](QRgb colour) { return qIsGray(colour); });
    }
    default:
        return false;
    }
}

void JpegWriter::setQuality(int value)
{
    // A negative value means 75, and anything above 100 is capped at 100.
    quality = value < 0 ? 75 : std::min(value, 100);
}

bool JpegWriter::write(const QImage &image, QByteArray *encoded) const
{
    encoded->clear();
    // libjpeg refuses sides above 65500, so such images fail here before any work.
    const int largestSide = 65500;
    if (image.isNull() || image.width() > largestSide || image.height() > largestSide)
        return false;
    Output output;
    bool written = false;
    try {
        RowSource source;
        source.image = &image;
        source.grey = writesGrey(image);
        source.row.resize(size_t(image.width()));
        written = compress(image, quality, &source, &output) && output.size <= size_t(INT_MAX);
        if (written)
            *encoded = QByteArray(reinterpret_cast<const char *>(output.bytes), int(output.size));
    } catch (const std::bad_alloc &) {
        encoded->clear();
        written = false;
    }
    // Freed on every path: success, a jump out of libjpeg or a caught bad_alloc.
    std::free(output.bytes);
    return written;
}
