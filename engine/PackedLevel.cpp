/*
 * Builds the packed copy of a level region and keeps its buffer between builds. build rounds each
 * row up to whole cache lines of pixels, allocates huge pages only when the region needs more
 * words than are held, then packs rows in parallel through packRow. packRow writes a
 * colour-and-mask word per pixel, plus a guide word when there is a guide, and the outside word
 * wherever the region or its row padding leaves the image. release drops the buffer and resets the
 * region.
 */
#include "engine/PackedLevel.h"

#include "document/HugePages.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <new>

namespace {

// Rows start on a cache line.
const long pixelsPerLine = 16;

} // namespace

void PackedLevel::Free::operator()(std::uint32_t *data) const
{
    freeHugePages(data);
}

void PackedLevel::build(const cv::Mat &image, const cv::Mat &mask, const cv::Mat *guide,
                        const cv::Rect &region)
{
    wordsPerPixel = guide ? 2 : 1;
    covered = region;
    // Row width rounded up to a multiple of 16 pixels, e.g. width 33 gives a stride of 48.
    stride = (region.width + pixelsPerLine - 1) / pixelsPerLine * pixelsPerLine;
    const size_t needed = static_cast<size_t>(stride) * region.height * wordsPerPixel;
    // A smaller later region reuses the buffer, since capacity keeps the largest allocation.
    if (needed > capacity || !words) {
        words.reset();
        capacity = 0;
        // At least one word, so even an empty region leaves words non-null and empty() false.
        words.reset(static_cast<std::uint32_t *>(allocateHugePages(std::max<size_t>(needed, 1) * 4)));
        if (!words)
            throw std::bad_alloc();
        capacity = needed;
    }
    // Rows apart on the threads OpenCV may use: the first touch of a fresh copy
    // of a large level costs more than the packing.
    cv::parallel_for_(cv::Range(0, region.height), [&](const cv::Range &rows) {
        for (int row = rows.start; row < rows.end; ++row)
            packRow(image, mask, guide, row);
    });
}

void PackedLevel::packRow(const cv::Mat &image, const cv::Mat &mask, const cv::Mat *guide, int row)
{
    const std::uint32_t outside = unusableWord;
    // The part of the region lying inside the image; empty when the region misses it.
    const cv::Rect inside = covered & cv::Rect(0, 0, image.cols, image.rows);
    const int y = covered.y + row;
    std::uint32_t *out = words.get() + static_cast<size_t>(row) * stride * wordsPerPixel;
    if (y < inside.y || y >= inside.y + inside.height || inside.width <= 0) {
        for (long i = 0; i < stride; ++i) {
            out[i * wordsPerPixel] = outside;
            if (wordsPerPixel == 2)
                out[i * 2 + 1] = 0;
        }
        return;
    }
    const uchar *colour = image.ptr<uchar>(y);
    const uchar *maskRow = mask.ptr<uchar>(y);
    const uchar *guideRow = guide ? guide->ptr<uchar>(y) : nullptr;
    for (long i = 0; i < stride; ++i) {
        const int x = covered.x + static_cast<int>(i);
        std::uint32_t word = outside;
        std::uint32_t guideWord = 0;
        // Padding columns past the region's width get the outside word too.
        if (x >= inside.x && x < inside.x + inside.width && i < covered.width) {
            word = pack(colour + 3 * x, maskRow[x]);
            if (guideRow)
                guideWord = pack(guideRow + 3 * x, 0);
        }
        out[i * wordsPerPixel] = word;
        if (wordsPerPixel == 2)
            out[i * 2 + 1] = guideWord;
    }
}

void PackedLevel::release()
{
    words.reset();
    capacity = 0;
    covered = cv::Rect();
    stride = 0;
}
