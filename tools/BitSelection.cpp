/*
 * Holds a band of the bordered mask as two bit planes in one cv::Mat: plane 0 in its first rows
 * rows and plane 1 in the next rows. Each row is a sequence of 64-bit words with the leftmost
 * pixel in bit 0. takeJoined fills plane 0 from the flood. close and dilate run the 5 x 5 square
 * as separable passes: a row pass from plane 0 into plane 1, then a column pass back into plane 0,
 * so every result ends in plane 0. boundingRect and pack read plane 0 only.
 */
#include "tools/BitSelection.h"

#include "tools/ColorFlood.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr uint64_t allBits = ~uint64_t(0);

// Builds at compile time a table that reverses the bit order of each byte, moving bit i to bit 7 -
// i; 0x01 becomes 0x80 and 0x03 becomes 0xC0.
constexpr std::array<uchar, 256> reversedBytes()
{
    std::array<uchar, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int r = 0;
        for (int i = 0; i < 8; ++i)
            r |= ((b >> i) & 1) << (7 - i);
        table[size_t(b)] = uchar(r);
    }
    return table;
}

// Planes keep the leftmost pixel in the lowest bit, Format_Mono in the highest.
constexpr std::array<uchar, 256> reversed = reversedBytes();

// The union (dilate) or intersection of a word and its neighbours up to two pixels
// away on either side; prev and next are the words left and right of it.
uint64_t spreadRow(uint64_t prev, uint64_t cur, uint64_t next, bool dilate)
{
    // Bit k of left1 holds pixel k - 1, with pixel 63 of the previous word carried into bit 0. Bit
    // k of right1 holds pixel k + 1, taking bit 0 of next into bit 63. Together the shifts cover
    // pixels k - 2 to k + 2.
    const uint64_t left1 = (cur << 1) | (prev >> 63);
    const uint64_t left2 = (cur << 2) | (prev >> 62);
    const uint64_t right1 = (cur >> 1) | (next << 63);
    const uint64_t right2 = (cur >> 2) | (next << 62);
    return dilate ? cur | left1 | left2 | right1 | right2 : cur & left1 & left2 & right1 & right2;
}

} // namespace

int BitSelection::bytesPerRow(int maskWidth)
{
    return (maskWidth + 63) / 64 * 8;
}

// Only stores the arguments, keeping planes by reference. padding marks the bits from maskWidth %
// 64 up in the last word: for maskWidth 100 that is bits 36 to 63, and none when the width is a
// multiple of 64.
BitSelection::BitSelection(cv::Mat &planes, int maskWidth, int top, int rows)
    : planes(planes)
    , maskWidth(maskWidth)
    , top(top)
    , rows(rows)
    , words((maskWidth + 63) / 64)
    , padding(maskWidth % 64 ? allBits << (maskWidth % 64) : 0)
{
}

uint64_t *BitSelection::row(int plane, int i) const
{
    return reinterpret_cast<uint64_t *>(planes.ptr<uchar>(plane * rows + i));
}

void BitSelection::takeJoined(const ColorFlood &flood)
{
    // Mask row top + i shows flood row top + i - 1. So only band rows with a flood row behind them
    // are written: i must be at least 1 - top and below flood.height() + 1 - top. Other rows keep
    // what planes held.
    const int floodWords = (flood.width() + 63) / 64;
    const int first = std::max(0, 1 - top);
    const int last = std::min(rows, flood.height() + 1 - top);
    for (int i = first; i < last; ++i) {
        const uint64_t *in = flood.joinedRow(top + i - 1);
        uint64_t *out = row(0, i);
        uint64_t carry = 0;
        for (int w = 0; w < words; ++w) {
            const uint64_t word = w < floodWords ? in[w] : 0;
            // Shifting left one bit moves each pixel one column right. The carry moves a word's
            // pixel 63 into bit 0 of the next word, so flood column 63 becomes mask column 64.
            out[w] = (word << 1) | carry;
            carry = word >> 63;
        }
    }
}

void BitSelection::clearPadding(int plane)
{
    for (int i = 0; i < rows; ++i)
        row(plane, i)[words - 1] &= ~padding;
}

void BitSelection::dilateRows()
{
    for (int i = 0; i < rows; ++i) {
        const uint64_t *in = row(0, i);
        uint64_t *out = row(1, i);
        for (int w = 0; w < words; ++w) {
            const uint64_t prev = w > 0 ? in[w - 1] : 0;
            const uint64_t next = w + 1 < words ? in[w + 1] : 0;
            out[w] = spreadRow(prev, in[w], next, true);
        }
    }
}

void BitSelection::erodeRows()
{
    for (int i = 0; i < rows; ++i) {
        const uint64_t *in = row(0, i);
        uint64_t *out = row(1, i);
        // Past the mask's edges every pixel counts as set.
        auto at = [&](int w) {
            if (w < 0 || w >= words)
                return allBits;
            return w == words - 1 ? in[w] | padding : in[w];
        };
        for (int w = 0; w < words; ++w)
            out[w] = spreadRow(at(w - 1), at(w), at(w + 1), false);
    }
}

void BitSelection::dilateColumns()
{
    for (int i = 0; i < rows; ++i) {
        uint64_t *out = row(0, i);
        std::fill(out, out + words, uint64_t(0));
        // The window of rows i - 2 to i + 2 is clipped to the band, so rows beyond it count as
        // empty and fewer rows are ORed near its ends.
        for (int j = std::max(0, i - 2); j <= std::min(rows - 1, i + 2); ++j) {
            const uint64_t *in = row(1, j);
            for (int w = 0; w < words; ++w)
                out[w] |= in[w];
        }
    }
    clearPadding(0);
}

void BitSelection::erodeColumns()
{
    for (int i = 0; i < rows; ++i) {
        uint64_t *out = row(0, i);
        // Starting from all bits set and ANDing only rows inside the band treats rows beyond it as
        // fully set, as the erosion's border requires.
        std::fill(out, out + words, allBits);
        for (int j = std::max(0, i - 2); j <= std::min(rows - 1, i + 2); ++j) {
            const uint64_t *in = row(1, j);
            for (int w = 0; w < words; ++w)
                out[w] &= in[w];
        }
    }
    clearPadding(0);
}

void BitSelection::close()
{
    dilateRows();
    dilateColumns();
    erodeRows();
    erodeColumns();
}

void BitSelection::dilate()
{
    dilateRows();
    dilateColumns();
}

cv::Rect BitSelection::boundingRect() const
{
    int minX = INT_MAX;
    int maxX = INT_MIN;
    int minY = INT_MAX;
    int maxY = INT_MIN;
    for (int i = 0; i < rows; ++i) {
        const uint64_t *in = row(0, i);
        const uint64_t *end = in + words;
        const uint64_t *first = std::find_if(in, end, [](uint64_t w) { return w != 0; });
        if (first == end)
            continue;
        const uint64_t *last = end - 1;
        while (!*last)
            --last;
        minX = std::min(minX, int(first - in) * 64 + __builtin_ctzll(*first));
        maxX = std::max(maxX, int(last - in) * 64 + 63 - __builtin_clzll(*last));
        minY = std::min(minY, top + i);
        maxY = top + i;
    }
    if (maxY == INT_MIN)
        return cv::Rect(INT_MIN, INT_MIN, -1, -1);
    // Width and height are differences, not counts: a single set pixel at (5, 7) gives Rect(5, 7,
    // 0, 0).
    return cv::Rect(minX, minY, maxX - minX, maxY - minY);
}

void BitSelection::pack(const cv::Rect &r, QImage &bits) const
{
    const int bytes = (r.width + 7) / 8;
    const uchar lastMask = r.width % 8 ? uchar(0xFF << (8 - r.width % 8)) : 0xFF;
    for (int i = 0; i < r.height; ++i) {
        const uint64_t *in = row(0, r.y - top + i);
        uchar *out = bits.scanLine(i);
        for (int k = 0; k < bytes; ++k) {
            const int column = r.x + 8 * k;
            const int word = column >> 6;
            const int shift = column & 63;
            // The low 8 bits of value are pixels column to column + 7. Past shift 56 only 64 -
            // shift of them lie in this word and the rest come from the next; shift 60 takes 4
            // from each.
            uint64_t value = in[word] >> shift;
            if (shift > 56 && word + 1 < words)
                value |= in[word + 1] << (64 - shift);
            out[k] = reversed[value & 0xFF];
        }
        out[bytes - 1] &= lastMask;
    }
}
