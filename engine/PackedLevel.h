#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>

// A copy of one level's image and mask (and guide) packed so that the candidate
// search reads everything it needs about a pixel in one cache line: a 32-bit word
// per pixel holding blue, green and red in the low three bytes and the mask byte
// on top, followed by a word with the guide's blue, green and red when the level
// has a guide. It covers a region of the level (the sources and the hole with a
// border around them); where the region reaches beyond the image its words say
// "outside", so that patches of candidates near the image's edge are scored
// without bounds checks. The solver keeps it in step with every pixel it writes.
class PackedLevel
{
public:
    // Mask byte of positions outside the image; the engine mask never holds it.
    static constexpr std::uint32_t outsideByte = 254;
    // A word at or above this is unusable for a patch: outside the image or a hole.
    static constexpr std::uint32_t unusableWord = outsideByte << 24;

    PackedLevel() = default;
    PackedLevel(const PackedLevel &) = delete;
    PackedLevel &operator=(const PackedLevel &) = delete;

    // Packs region (level coordinates; may reach beyond the image) of the matrices.
    void build(const cv::Mat &image, const cv::Mat &mask, const cv::Mat *guide, const cv::Rect &region);
    void release();

    bool empty() const { return !words; }
    bool hasGuide() const { return wordsPerPixel == 2; }
    const cv::Rect &region() const { return covered; }
    bool covers(int x, int y) const { return covered.contains(cv::Point(x, y)); }
    // Pixels from one row of the region to the next.
    long rowStride() const { return stride; }
    // The pixel index of (x, y), which must be covered; multiply by the words per pixel.
    long indexOf(int x, int y) const
    {
        return static_cast<long>(y - covered.y) * stride + (x - covered.x);
    }
    // The position of a pixel index.
    cv::Point positionOf(long index) const
    {
        return cv::Point(covered.x + static_cast<int>(index % stride), covered.y + static_cast<int>(index / stride));
    }
    const std::uint32_t *data() const { return words.get(); }
    std::uint32_t wordAt(long index) const { return words[index * wordsPerPixel]; }

    // The colour and mask byte of a covered pixel, as the solver writes them.
    // Helper threads may read the word meanwhile (see PipelinedPass), so it is
    // written as one atomic store.
    void setPixel(int x, int y, const uchar *bgr, uchar maskByte)
    {
        setWord(indexOf(x, y), pack(bgr, maskByte));
    }
    void setWord(long index, std::uint32_t word)
    {
        __atomic_store_n(&words[index * wordsPerPixel], word, __ATOMIC_RELAXED);
    }

    static std::uint32_t pack(const uchar *bgr, uint32_t top)
    {
        return std::uint32_t(bgr[0]) | std::uint32_t(bgr[1]) << 8 | std::uint32_t(bgr[2]) << 16 | top << 24;
    }

private:
    void packRow(const cv::Mat &image, const cv::Mat &mask, const cv::Mat *guide, int row);

    struct Free
    {
        void operator()(std::uint32_t *data) const;
    };

    std::unique_ptr<std::uint32_t[], Free> words;
    size_t capacity = 0; // words allocated
    cv::Rect covered;
    long stride = 0;
    int wordsPerPixel = 1;
};
