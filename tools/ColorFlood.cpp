/*
 * Finds the 4-connected region of the seed's color range using two bit planes in one cv::Mat. Rows
 * 0 to height - 1 mark joined pixels, and the next height rows mark in-range pixels, filled lazily
 * by rangeRow. fill sets each channel's range, then walk pops pixels from a stack, widens each to
 * its run of free pixels, joins it and queues the free runs above and below. Past the run limit,
 * fill clears what the walk joined and lets ConnectedRuns label the range plane; its visitor joins
 * each run of the seed's region.
 */
#include "tools/ColorFlood.h"

#include "tools/ConnectedRuns.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr uint64_t allBits = ~uint64_t(0);

// Runs the flood walks one by one before it labels the whole photo instead: a
// few milliseconds of walking, while labelling costs about as much on every core.
constexpr int walkedRunsAtMost = 16384;

// The bits [from, to] of a word (0 <= from <= to <= 63).
uint64_t bitsBetween(int from, int to)
{
    // A shift by 64 is undefined, so the mask up to bit 63 is written as all bits.
    const uint64_t upTo = to == 63 ? allBits : (uint64_t(1) << (to + 1)) - 1;
    return upTo & (allBits << from);
}

} // namespace

int ColorFlood::bytesPerRow(int width)
{
    return (width + 63) / 64 * 8;
}

ColorFlood::ColorFlood(const QImage &photo, int tolerance, cv::Mat &planes)
    : photo(photo)
    , planes(planes)
    , tolerance(tolerance)
    , rowReady(size_t(photo.height()), 0)
{
}

QRect ColorFlood::fill(const QPoint &seed)
{
    const QRgb color = photo.pixel(seed);
    for (int c = 0; c < 3; ++c) {
        // Channel 0 is the low byte of QRgb, blue, then green and red. The range is clamped to
        // 0..255: a value of 250 with tolerance 10 gives low 240 and span 15.
        const int value = int((color >> (8 * c)) & 0xFF);
        low[c] = std::max(0, value - tolerance);
        span[c] = unsigned(std::min(255, value + tolerance) - low[c]);
    }
    QRect walked;
    if (walk(seed, walked))
        return walked;
    // A region of many runs is found faster by labelling every run of the photo
    // on all cores than by walking it on one.
    for (int y = walked.top(); y <= walked.bottom(); ++y)
        std::fill_n(joinedRow(y), (photo.width() + 63) / 64, uint64_t(0));
    ConnectedRuns runs(photo.width(), photo.height(), [this](int y) { return rangeRow(y); });
    return runs.visitConnected(seed, [this](int y, int left, int right) { join(y, left, right); });
}

bool ColorFlood::walk(const QPoint &seed, QRect &walked)
{
    int minX = seed.x();
    int maxX = seed.x();
    int minY = seed.y();
    int maxY = seed.y();
    int runsJoined = 0;
    // A pixel may be pushed from both the row above and the row below, so the isFree test at pop
    // skips it once it is joined.
    pending.assign(1, {seed.x(), seed.y()});
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (!isFree(y, x))
            continue;
        int left = x;
        int right = x;
        runAround(y, x, left, right);
        join(y, left, right);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        // The run that passes the limit is still joined and counted in walked, so fill clears it
        // too.
        if (++runsJoined > walkedRunsAtMost)
            break;
        if (y > 0)
            queueRuns(y - 1, left, right);
        if (y + 1 < photo.height())
            queueRuns(y + 1, left, right);
    }
    walked = QRect(QPoint(minX, minY), QPoint(maxX, maxY));
    return runsJoined <= walkedRunsAtMost;
}

bool ColorFlood::isFree(int y, int x)
{
    const uint64_t word = rangeRow(y)[x >> 6] & ~joinedRow(y)[x >> 6];
    return (word >> (x & 63)) & 1;
}

void ColorFlood::runAround(int y, int x, int &left, int &right)
{
    const uint64_t *range = rangeRow(y);
    const uint64_t *done = joinedRow(y);
    const int words = (photo.width() + 63) / 64;
    // Rightwards to the first pixel that is not free; bits past the width never are.
    int word = x >> 6;
    // These are the non-free bits from x on; since x is free, the lowest lies past x. Range bits
    // past the width are never set, so the scan stops there unless the width fills its last word,
    // when right falls back to width - 1.
    uint64_t stops = ~(range[word] & ~done[word]) & (allBits << (x & 63));
    while (!stops && ++word < words)
        stops = ~(range[word] & ~done[word]);
    right = stops ? word * 64 + __builtin_ctzll(stops) - 1 : photo.width() - 1;
    // Leftwards likewise.
    word = x >> 6;
    stops = ~(range[word] & ~done[word]) & bitsBetween(0, x & 63);
    while (!stops && --word >= 0)
        stops = ~(range[word] & ~done[word]);
    // The highest stop below x is the pixel before the run: a stop at column 67 with x at 70 gives
    // left 68.
    left = stops ? word * 64 + 63 - __builtin_clzll(stops) + 1 : 0;
}

void ColorFlood::join(int y, int left, int right)
{
    uint64_t *done = joinedRow(y);
    for (int word = left >> 6; word <= right >> 6; ++word) {
        const int from = word == left >> 6 ? left & 63 : 0;
        const int to = word == right >> 6 ? right & 63 : 63;
        done[word] |= bitsBetween(from, to);
    }
}

void ColorFlood::queueRuns(int y, int left, int right)
{
    const uint64_t *range = rangeRow(y);
    const uint64_t *done = joinedRow(y);
    uint64_t carry = 0;   // whether the pixel before the word is free and in [left, right]
    for (int word = left >> 6; word <= right >> 6; ++word) {
        const int from = word == left >> 6 ? left & 63 : 0;
        const int to = word == right >> 6 ? right & 63 : 63;
        const uint64_t free = range[word] & ~done[word] & bitsBetween(from, to);
        // A start is a free pixel whose left neighbour is not free or lies before left; carry
        // supplies that neighbour for bit 0. Free bits 3 to 7 give one start, at 3.
        uint64_t starts = free & ~((free << 1) | carry);
        while (starts) {
            pending.emplace_back(word * 64 + __builtin_ctzll(starts), y);
            starts &= starts - 1;
        }
        carry = free >> 63;
    }
}

uint64_t *ColorFlood::joinedRow(int y)
{
    return reinterpret_cast<uint64_t *>(planes.ptr<uchar>(y));
}

const uint64_t *ColorFlood::joinedRow(int y) const
{
    return reinterpret_cast<const uint64_t *>(planes.ptr<uchar>(y));
}

const uint64_t *ColorFlood::rangeRow(int y)
{
    auto *range = reinterpret_cast<uint64_t *>(planes.ptr<uchar>(photo.height() + y));
    // rowReady has one byte per row, so threads filling different rows write different elements.
    if (rowReady[size_t(y)])
        return range;
    rowReady[size_t(y)] = true;
    const QRgb *row = reinterpret_cast<const QRgb *>(photo.constScanLine(y));
    const int width = photo.width();
    int word = 0;
#ifdef __SSE2__
    // SSE2 handles only whole words of 64 pixels and the scalar loop finishes the rest. A width of
    // 100 gets word 0 by SSE2 and 36 pixels of word 1 one at a time, with the higher bits left 0.
    for (; (word + 1) * 64 <= width; ++word)
        range[word] = inRangeWord(row + word * 64);
#endif
    for (; word * 64 < width; ++word) {
        const int begin = word * 64;
        const int count = std::min(64, width - begin);
        uint64_t bits = 0;
        for (int i = 0; i < count; ++i)
            bits |= uint64_t(inRange(row[begin + i])) << i;
        range[word] = bits;
    }
    return range;
}

bool ColorFlood::inRange(QRgb pixel) const
{
    // Casting the difference to unsigned turns values below low into large numbers, so one compare
    // checks both ends of the range.
    return unsigned(int(pixel & 0xFF) - low[0]) <= span[0]
           && unsigned(int((pixel >> 8) & 0xFF) - low[1]) <= span[1]
           && unsigned(int((pixel >> 16) & 0xFF) - low[2]) <= span[2];
}

#ifdef __SSE2__
uint64_t ColorFlood::inRangeWord(const QRgb *pixels) const
{
    // A byte lies in [low, high] when clamping it there changes nothing; the alpha
    // byte's range is all of 0..255.
    const __m128i low4 = _mm_set1_epi32(int(uint32_t(low[0]) | uint32_t(low[1]) << 8 | uint32_t(low[2]) << 16));
    const __m128i high4 = _mm_set1_epi32(int(uint32_t(low[0] + int(span[0])) | uint32_t(low[1] + int(span[1])) << 8
                                             | uint32_t(low[2] + int(span[2])) << 16 | 0xFF000000u));
    const __m128i allSet = _mm_set1_epi32(-1);
    uint64_t bits = 0;
    for (int i = 0; i < 64; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + i));
        const __m128i kept = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(p, low4), p),
                                           _mm_cmpeq_epi8(_mm_min_epu8(p, high4), p));
        // A pixel is in range only when all four of its bytes kept their value. movemask gives one
        // bit per pixel in order, stored at bits i to i + 3.
        const int inside = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(kept, allSet)));
        bits |= uint64_t(inside) << i;
    }
    return bits;
}
#endif
