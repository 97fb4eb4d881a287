#include "document/ScribbleImageAction.h"

#include "document/ParallelBands.h"

#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <climits>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Rows expanded at a time when the bits are drawn: a bounded scratch, whatever the size.
constexpr int rowsPerBand = 64;

// The one colour of a bitmap that holds nothing else but fully transparent 0 pixels;
// 0 when there is no such colour.
QRgb soleColor(const QImage &image)
{
    QRgb found = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            if (pixel == 0 || pixel == found)
                continue;
            if (found != 0)
                return 0;
            found = pixel;
        }
    }
    return found;
}

// Whether every pixel of the area is fully opaque or 0, as stroke layers hold them.
bool onlyOpaqueOrEmpty(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // p - 1 wraps 0 to the top, and keeps opaque pixels at 0xFEFFFFFF or above.
        bool other = false;
        int x = area.left();
#ifdef __SSE2__
        // Unsigned order as signed, with the top bits flipped.
        const __m128i one = _mm_set1_epi32(1);
        const __m128i flip = _mm_set1_epi32(INT_MIN);
        const __m128i limit = _mm_set1_epi32(int(0xFEFFFFFFu ^ 0x80000000u));
        __m128i found = _mm_setzero_si128();
        for (; x + 3 <= area.right(); x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
            found = _mm_or_si128(found, _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(p, one), flip), limit));
        }
        other = _mm_movemask_epi8(found) != 0;
#endif
        for (; x <= area.right(); ++x)
            other |= QRgb(row[x] - 1) < 0xFEFFFFFFu;
        if (other)
            return false;
    }
    return true;
}

// Sets the pixels [from, to] of a row whose bits, from bit 0 of in, start at column origin.
void paintRow(const uchar *in, int origin, int from, int to, QRgb color, QRgb *out)
{
    int x = from;
    while (x <= to) {
        const int j = x - origin;
        const uchar byte = in[j >> 3];
        if ((j & 7) == 0 && x + 7 <= to && (byte == 0 || byte == 0xFF)) {
            if (byte)
                std::fill(out + x, out + x + 8, color);
            x += 8;
            continue;
        }
        if (byte & (0x80 >> (j & 7)))
            out[x] = color;
        ++x;
    }
}

} // namespace

ScribbleImageAction::ScribbleImageAction(const QImage &image, const QRect &rect)
    : rect(rect)
{
    keepCompactly(image);
}

ScribbleImageAction::ScribbleImageAction(const QImage &bits, QRgb color, const QRect &rect)
    : rect(rect)
    , bits(bits)
    , color(color)
{
}

void ScribbleImageAction::keepCompactly(const QImage &image)
{
    const QRgb sole = image.format() == QImage::Format_ARGB32 ? soleColor(image) : 0;
    QImage packed = sole ? QImage(image.size(), QImage::Format_Mono) : QImage();
    if (packed.isNull()) {
        pixels = image;
        return;
    }
    packed.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = packed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == sole)
                out[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    bits = packed;
    color = sole;
}

void ScribbleImageAction::expandRows(int top, int count, QImage &target) const
{
    for (int i = 0; i < count; ++i) {
        const uchar *in = bits.constScanLine(top + i);
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(i));
        for (int x = 0; x < bits.width(); ++x)
            out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? color : 0;
    }
}

void ScribbleImageAction::paint(QPainter *painter) const
{
    if (!painter)
        return;
    if (bits.isNull()) {
        painter->drawImage(rect, pixels, pixels.rect());
        return;
    }
    if (rect.size() != bits.size()) {
        painter->drawImage(rect, image(), bits.rect());
        return;
    }
    if (paintDirectly(painter))
        return;
    // Unscaled, band by band: the same pixels as drawing the whole bitmap at once.
    QImage band(bits.width(), std::min(rowsPerBand, bits.height()), QImage::Format_ARGB32);
    if (band.isNull())
        throw std::bad_alloc();
    for (int top = 0; top < bits.height(); top += band.height()) {
        const int count = std::min(band.height(), bits.height() - top);
        expandRows(top, count, band);
        painter->drawImage(QPoint(rect.left(), rect.top() + top), band, QRect(0, 0, band.width(), count));
    }
}

bool ScribbleImageAction::paintDirectly(QPainter *painter) const
{
    QPaintDevice *device = painter->device();
    if (qAlpha(color) != 255 || !device || device->devType() != QInternal::Image
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0)
        return false;
    const QTransform transform = painter->transform();
    const QPointF shift(transform.dx(), transform.dy());
    if (transform.type() > QTransform::TxTranslate || shift != QPointF(shift.toPoint()))
        return false;
    auto *target = static_cast<QImage *>(device);
    if (target->format() != QImage::Format_ARGB32)
        return false;
    QRect area = rect.translated(shift.toPoint()) & target->rect();
    if (painter->hasClipping()) {
        const QRegion clip = painter->clipRegion().translated(shift.toPoint());
        if (clip.rectCount() > 1)
            return false;
        area &= clip.boundingRect();
    }
    // An opaque colour gives the colour itself, and transparent bits leave opaque and
    // empty pixels alone, as source-over does; the painter may round other pixels.
    // A large selection's rows are checked, and then painted, on several threads.
    const int bands = ParallelBands::countFor(area.height(), ParallelBands::rowsWorthAThread);
    const auto bandRows = [&](int band) {
        return QRect(QPoint(area.left(), area.top() + ParallelBands::top(band, bands, area.height())),
                     QPoint(area.right(), area.top() + ParallelBands::top(band + 1, bands, area.height()) - 1));
    };
    std::atomic<bool> allOpaqueOrEmpty{true};
    ParallelBands::run(bands, [&](int band) {
        if (!onlyOpaqueOrEmpty(*target, bandRows(band)))
            allOpaqueOrEmpty.store(false, std::memory_order_relaxed);
    });
    if (!allOpaqueOrEmpty.load())
        return false;
    const QPoint origin = rect.topLeft() + shift.toPoint();
    // Detached here, once: scanLine() from the bands' threads would each check.
    uchar *const pixels = target->bits();
    const qsizetype bytesPerLine = target->bytesPerLine();
    ParallelBands::run(bands, [&](int band) {
        const QRect rows = bandRows(band);
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            paintRow(bits.constScanLine(y - origin.y()), origin.x(), rows.left(), rows.right(), color,
                     reinterpret_cast<QRgb *>(pixels + y * bytesPerLine));
        }
    });
    return true;
}

QImage ScribbleImageAction::image() const
{
    if (bits.isNull())
        return pixels;
    QImage expanded(bits.size(), QImage::Format_ARGB32);
    if (!expanded.isNull())
        expandRows(0, bits.height(), expanded);
    return expanded;
}

qint64 ScribbleImageAction::heldBytes() const
{
    return bits.isNull() ? pixels.sizeInBytes() : bits.sizeInBytes();
}

QRect ScribbleImageAction::boundingRect() const
{
    return rect;
}

void ScribbleImageAction::read(const QJsonObject &)
{
}

void ScribbleImageAction::write(QJsonObject &) const
{
}
