#include "app/PngWriter.h"
#include "app/CoveringPalette.h"

#include <QImage>
#include <QVector>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

enum ColourType : quint8 { Grey = 0, Rgb = 2, Palette = 3, RgbAlpha = 6 };

// zlib's level 3: on photos within a few per cent of the default level's size
// (6 % larger on a 24-megapixel photo) in about 40 % of its time.
const int compressionLevel = 3;

// How the image's rows become PNG rows.
struct Layout {
    ColourType colourType = Rgb;
    int bitDepth = 8;
    int channels = 3;
    QImage source;                          // what the rows are read from
    QImage::Format rowFormat = QImage::Format_Invalid; // per-row conversion target, or invalid

    int bytesPerPixel() const { return std::max(1, channels * bitDepth / 8); }
    qsizetype rowBytes() const { return (qsizetype(source.width()) * channels * bitDepth + 7) / 8; }
};

Layout layoutFor(const QImage &image)
{
    Layout layout;
    layout.source = image;
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        layout.source = image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_Mono);
        layout.colourType = Palette;
        layout.bitDepth = 1;
        layout.channels = 1;
        return layout;
    case QImage::Format_Indexed8:
        layout.colourType = Palette;
        layout.channels = 1;
        return layout;
    case QImage::Format_Grayscale8:
        layout.colourType = Grey;
        layout.channels = 1;
        return layout;
    case QImage::Format_Grayscale16:
        layout.colourType = Grey;
        layout.channels = 1;
        layout.bitDepth = 16;
        return layout;
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
        return layout;
    case QImage::Format_ARGB32:
    case QImage::Format_RGBA8888:
        layout.colourType = RgbAlpha;
        layout.channels = 4;
        return layout;
    case QImage::Format_RGBX64:
        layout.bitDepth = 16;
        return layout;
    case QImage::Format_RGBA64:
        layout.colourType = RgbAlpha;
        layout.channels = 4;
        layout.bitDepth = 16;
        return layout;
    default:
        break;
    }
    // The rest are converted row by row into the nearest of the formats above.
    const bool deep = image.depth() > 32;
    if (image.hasAlphaChannel()) {
        layout.colourType = RgbAlpha;
        layout.channels = 4;
        layout.rowFormat = deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32;
    } else {
        layout.rowFormat = deep ? QImage::Format_RGBX64 : QImage::Format_RGB32;
    }
    layout.bitDepth = deep ? 16 : 8;
    return layout;
}

// One image row in PNG byte order into out (rowBytes long).
void packRow(const Layout &layout, int y, uchar *out)
{
    const int width = layout.source.width();
    QImage converted;
    const uchar *row = layout.source.constScanLine(y);
    QImage::Format format = layout.source.format();
    if (layout.rowFormat != QImage::Format_Invalid) {
        const QImage line(row, width, 1, layout.source.bytesPerLine(), format);
        converted = line.convertToFormat(layout.rowFormat);
        row = converted.constBits();
        format = layout.rowFormat;
    }
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: {
        const auto *pixels = reinterpret_cast<const QRgb *>(row);
        const bool alpha = format == QImage::Format_ARGB32;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            *out++ = uchar(qRed(pixel));
            *out++ = uchar(qGreen(pixel));
            *out++ = uchar(qBlue(pixel));
            if (alpha)
                *out++ = uchar(qAlpha(pixel));
        }
        return;
    }
    case QImage::Format_RGBX8888:
        for (int x = 0; x < width; ++x, row += 4, out += 3)
            std::memcpy(out, row, 3);
        return;
    case QImage::Format_RGBX64: {
        const auto *channels = reinterpret_cast<const quint16 *>(row);
        for (int x = 0; x < width; ++x, channels += 4, out += 6) {
            qToBigEndian<quint16>(channels[0], out);
            qToBigEndian<quint16>(channels[1], out + 2);
            qToBigEndian<quint16>(channels[2], out + 4);
        }
        return;
    }
    case QImage::Format_RGBA64:
    case QImage::Format_Grayscale16: {
        const int count = width * layout.channels;
        const auto *channels = reinterpret_cast<const quint16 *>(row);
        for (int i = 0; i < count; ++i, out += 2)
            qToBigEndian<quint16>(channels[i], out);
        return;
    }
    default: // bytes as PNG orders them: palette indices, bits, grey, RGB, RGBA
        std::memcpy(out, row, size_t(layout.rowBytes()));
        return;
    }
}

int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Filters row (prior is the row above, zeros for the first) into out, which
// starts with the filter type byte; the filter chosen as libpng chooses it, by
// the smallest sum of the filtered bytes taken as signed.
class RowFilter
{
public:
    RowFilter(qsizetype rowBytes, int bytesPerPixel, bool adaptive)
        : length(rowBytes), step(bytesPerPixel), adaptive(adaptive), trial(5 * size_t(rowBytes))
    {
    }

    void filter(const uchar *row, const uchar *prior, uchar *out)
    {
        if (!adaptive) {
            out[0] = 0;
            std::memcpy(out + 1, row, size_t(length));
            return;
        }
        uchar *none = trial.data();
        uchar *sub = none + length;
        uchar *up = sub + length;
        uchar *average = up + length;
        uchar *best = average + length;
        unsigned long sums[5] = {};
        for (qsizetype i = 0; i < length; ++i) {
            const int left = i >= step ? row[i - step] : 0;
            const int above = prior[i];
            const int aboveLeft = i >= step ? prior[i - step] : 0;
            const int value = row[i];
            none[i] = uchar(value);
            sub[i] = uchar(value - left);
            up[i] = uchar(value - above);
            average[i] = uchar(value - ((left + above) >> 1));
            best[i] = uchar(value - paeth(left, above, aboveLeft));
            sums[0] += std::abs(int(static_cast<signed char>(none[i])));
            sums[1] += std::abs(int(static_cast<signed char>(sub[i])));
            sums[2] += std::abs(int(static_cast<signed char>(up[i])));
            sums[3] += std::abs(int(static_cast<signed char>(average[i])));
            sums[4] += std::abs(int(static_cast<signed char>(best[i])));
        }
        const int chosen = int(std::min_element(sums, sums + 5) - sums);
        out[0] = uchar(chosen);
        std::memcpy(out + 1, trial.data() + chosen * length, size_t(length));
    }

private:
    qsizetype length;
    int step;
    bool adaptive;
    std::vector<uchar> trial;
};

// One strip of rows, filtered and deflated as one piece of the image's stream,
// in an IDAT chunk of its own.
struct Strip {
    int firstRow = 0;
    int rowCount = 0;
    QByteArray chunk;              // the whole chunk; the last one's Adler-32 and checksum come later
    uLong adler = 1;               // of the filtered bytes
    uLong filteredBytes = 0;
};

const uchar zlibHeader[2] = {0x78, 0x5e}; // deflate, 32 KB window, a fast level
const int chunkFrame = 8;                 // length and type before the data
const int adlerBytes = 4;
const int crcBytes = 4;

// A buffer that is not cleared first: every byte is written before it is read,
// and a photo-sized clear costs a page fault per 4 KB on top.
std::unique_ptr<uchar[]> uninitialised(size_t size)
{
    return std::unique_ptr<uchar[]>(new uchar[size]);
}

void filterRows(const Layout &layout, const Strip &strip, uchar *filtered)
{
    const qsizetype rowBytes = layout.rowBytes();
    const bool adaptive = layout.colourType != Palette && layout.bitDepth >= 8;
    RowFilter rowFilter(rowBytes, layout.bytesPerPixel(), adaptive);
    std::vector<uchar> prior(static_cast<size_t>(rowBytes), 0);
    std::vector<uchar> current(static_cast<size_t>(rowBytes));
    if (strip.firstRow > 0)
        packRow(layout, strip.firstRow - 1, prior.data());
    for (int i = 0; i < strip.rowCount; ++i) {
        packRow(layout, strip.firstRow + i, current.data());
        rowFilter.filter(current.data(), prior.data(), filtered + size_t(i) * size_t(rowBytes + 1));
        prior.swap(current);
    }
}

bool deflateStrip(const Layout &layout, Strip *strip, bool first, bool last)
{
    const bool adaptive = layout.colourType != Palette && layout.bitDepth >= 8;
    const size_t filteredSize = size_t(layout.rowBytes() + 1) * size_t(strip->rowCount);
    const auto filtered = uninitialised(filteredSize);
    filterRows(layout, *strip, filtered.get());
    strip->filteredBytes = uLong(filteredSize);
    strip->adler = adler32(1, filtered.get(), uInt(filteredSize));

    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -MAX_WBITS, 8,
                     adaptive ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const int headerBytes = first ? int(sizeof zlibHeader) : 0;
    // Room for the sync flush's empty block beyond deflate's own bound.
    const qint64 room = chunkFrame + headerBytes + qint64(deflateBound(&stream, uLong(filteredSize))) + 16
        + adlerBytes + crcBytes;
    if (room > std::numeric_limits<int>::max()) {
        deflateEnd(&stream);
        return false;
    }
    strip->chunk = QByteArray(int(room), Qt::Uninitialized);
    auto *chunk = reinterpret_cast<uchar *>(strip->chunk.data());
    std::memcpy(chunk + 4, "IDAT", 4);
    std::memcpy(chunk + chunkFrame, zlibHeader, size_t(headerBytes));
    stream.next_in = filtered.get();
    stream.avail_in = uInt(filteredSize);
    stream.next_out = chunk + chunkFrame + headerBytes;
    stream.avail_out = uInt(room - chunkFrame - headerBytes - adlerBytes - crcBytes);
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool complete = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
    const int dataBytes = headerBytes + int(stream.total_out);
    deflateEnd(&stream);
    if (!complete)
        return false;
    if (last) {
        strip->chunk.truncate(chunkFrame + dataBytes + adlerBytes + crcBytes);
        return true;
    }
    qToBigEndian(quint32(dataBytes), chunk);
    const uLong crc = crc32(0, chunk + 4, uInt(4 + dataBytes));
    qToBigEndian(quint32(crc), chunk + chunkFrame + dataBytes);
    strip->chunk.truncate(chunkFrame + dataBytes + crcBytes);
    return true;
}

// The last chunk's data end with the Adler-32 of the whole stream.
void finishLastChunk(Strip *last, uLong adler)
{
    auto *chunk = reinterpret_cast<uchar *>(last->chunk.data());
    const int dataBytes = last->chunk.size() - chunkFrame - crcBytes;
    qToBigEndian(quint32(dataBytes), chunk);
    qToBigEndian(quint32(adler), chunk + chunkFrame + dataBytes - adlerBytes);
    const uLong crc = crc32(0, chunk + 4, uInt(4 + dataBytes));
    qToBigEndian(quint32(crc), chunk + chunkFrame + dataBytes);
}

// Strips of about a megabyte of rows each, several per thread for an even share.
std::vector<Strip> stripsFor(const Layout &layout)
{
    const qint64 rowBytes = layout.rowBytes() + 1;
    const int height = layout.source.height();
    const int rowsPerStrip = int(std::clamp<qint64>((1 << 20) / rowBytes, 1, height));
    std::vector<Strip> strips;
    for (int row = 0; row < height; row += rowsPerStrip) {
        Strip strip;
        strip.firstRow = row;
        strip.rowCount = std::min(rowsPerStrip, height - row);
        strips.push_back(std::move(strip));
    }
    return strips;
}

// Deflates every strip, on as many threads as the machine runs at once; the
// calling thread works too, so a refused thread only slows the save down.
bool deflateStrips(const Layout &layout, std::vector<Strip> *strips)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t i = next++; i < strips->size() && !failed; i = next++) {
            try {
                if (!deflateStrip(layout, &(*strips)[i], i == 0, i + 1 == strips->size()))
                    failed = true;
            } catch (const std::bad_alloc &) {
                failed = true;
            }
        }
    };
    const unsigned helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), strips->size()) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        } catch (const std::bad_alloc &) {
            break;
        }
    }
    work();
    for (std::thread &thread : threads)
        thread.join();
    return !failed;
}

// A chunk: length, type, data and the checksum over type and data.
QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray bytes(chunkFrame, Qt::Uninitialized);
    qToBigEndian(quint32(data.size()), bytes.data());
    std::memcpy(bytes.data() + 4, type, 4);
    bytes.append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(bytes.constData() + 4), uInt(data.size() + 4));
    uchar checksum[crcBytes];
    qToBigEndian(quint32(crc), checksum);
    return bytes.append(reinterpret_cast<const char *>(checksum), crcBytes);
}

QByteArray bigEndian(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 value : values) {
        uchar word[4];
        qToBigEndian(value, word);
        bytes.append(reinterpret_cast<const char *>(word), 4);
    }
    return bytes;
}

QByteArray headerChunk(const Layout &layout)
{
    QByteArray header = bigEndian({quint32(layout.source.width()), quint32(layout.source.height())});
    header.append(char(layout.bitDepth));
    header.append(char(layout.colourType));
    header.append(3, '\0'); // deflate, adaptive filters, not interlaced
    return header;
}

// PLTE and tRNS data; the transparency only as far as its last non-opaque entry.
std::pair<QByteArray, QByteArray> paletteChunks(const QImage &image)
{
    const QVector<QRgb> table = coveringPalette(image);
    QByteArray colours;
    QByteArray alpha;
    int lastTranslucent = -1;
    for (int i = 0; i < table.size(); ++i) {
        colours.append(char(qRed(table[i]))).append(char(qGreen(table[i]))).append(char(qBlue(table[i])));
        alpha.append(char(qAlpha(table[i])));
        if (qAlpha(table[i]) != 255)
            lastTranslucent = i;
    }
    alpha.truncate(lastTranslucent + 1);
    return {colours, alpha};
}

// pHYs in dots per metre, as Qt's writer stores the image's resolution.
QByteArray physicalChunk(const QImage &image)
{
    if (image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0)
        return {};
    QByteArray data = bigEndian({quint32(image.dotsPerMeterX()), quint32(image.dotsPerMeterY())});
    data.append(char(1));
    return data;
}

} // namespace

void PngWriter::setColourChunks(const QByteArray &gammaData, const QByteArray &chromaticityData)
{
    gamma = gammaData;
    chromaticities = chromaticityData;
}

bool PngWriter::write(const QImage &image, PngParts *parts) const
{
    *parts = PngParts();
    if (image.isNull())
        return false;
    try {
        const Layout layout = layoutFor(image);
        if (layout.source.isNull())
            return false;
        std::vector<Strip> strips = stripsFor(layout);
        if (!deflateStrips(layout, &strips))
            return false;
        uLong adler = 1;
        for (const Strip &strip : strips)
            adler = adler32_combine(adler, strip.adler, z_off_t(strip.filteredBytes));
        finishLastChunk(&strips.back(), adler);

        QByteArray frame("\x89PNG\r\n\x1a\n", 8);
        frame += chunk("IHDR", headerChunk(layout));
        if (!gamma.isEmpty())
            frame += chunk("gAMA", gamma);
        if (!chromaticities.isEmpty())
            frame += chunk("cHRM", chromaticities);
        if (layout.colourType == Palette) {
            const auto palette = paletteChunks(layout.source);
            frame += chunk("PLTE", palette.first);
            if (!palette.second.isEmpty())
                frame += chunk("tRNS", palette.second);
        }
        const QByteArray physical = physicalChunk(image);
        if (!physical.isEmpty())
            frame += chunk("pHYs", physical);
        frame += chunk("IEND", QByteArray());
        parts->frame = frame;
        for (Strip &strip : strips)
            parts->imageChunks.push_back(std::move(strip.chunk));
        return true;
    } catch (const std::bad_alloc &) {
        *parts = PngParts();
        return false;
    }
}

const int PngParts::endChunkBytes = 12;

QList<QByteArray> PngParts::pieces(const QByteArray &rewritten) const
{
    // The image data go before the closing IEND chunk, which a rewritten frame
    // must still end with.
    const bool closed = rewritten.size() > endChunkBytes && rewritten.endsWith(frame.right(endChunkBytes));
    const QByteArray &written = closed ? rewritten : frame;
    QList<QByteArray> file{written.left(written.size() - endChunkBytes)};
    for (const QByteArray &chunk : imageChunks)
        file.append(chunk);
    file.append(written.right(endChunkBytes));
    return file;
}
