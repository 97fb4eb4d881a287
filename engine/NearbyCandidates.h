#pragma once

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

// The candidates of one random search that lie close enough to the pixels being
// filled to read one of them: their packed indices, noted as the search draws
// them, up to a fixed number. A block map marks which candidates count: one
// byte per block of blockSize x blockSize pixels of the packed copy, set where a
// patch from inside the block may reach a pixel of the pass.
class NearbyCandidates
{
public:
    static constexpr int blockShift = 4;
    static constexpr int capacity = 256;

    NearbyCandidates(const std::uint8_t *blocks, long pixelStride, long blockStride)
        : blocks(blocks)
        , pixelStride(pixelStride)
        , strideReciprocal(~std::uint64_t(0) / static_cast<std::uint64_t>(pixelStride) + 1)
        , blockStride(blockStride)
    {
    }

    // index below 2^32, as every packed index is.
    void note(long index)
    {
        // index / pixelStride by a multiplication (exact for 32-bit numerators)
        const long y = static_cast<long>((static_cast<unsigned __int128>(strideReciprocal)
                                          * static_cast<std::uint64_t>(index)) >> 64);
        const long x = index - y * pixelStride;
        if (!blocks[(y >> blockShift) * blockStride + (x >> blockShift)])
            return;
        if (count < capacity)
            indices[count] = index;
        ++count;
    }

    bool overflowed() const { return count > capacity; }

    // The block map for the pixels of a pass over a packed copy covering region:
    // the pixels' blocks and their neighbours, as a block is as wide as the
    // farthest a scored patch reaches from its candidate. Returns the blocks per row.
    static long markBlocks(const cv::Rect &region, const std::vector<cv::Point> &pixels,
                           std::vector<std::uint8_t> &blocks)
    {
        const long columns = (region.width >> blockShift) + 1;
        const long rows = (region.height >> blockShift) + 1;
        blocks.assign(columns * rows, 0);
        for (const cv::Point &p : pixels) {
            if (!region.contains(p))
                continue;
            const long bx = (p.x - region.x) >> blockShift;
            const long by = (p.y - region.y) >> blockShift;
            for (long y = std::max(0L, by - 1); y <= std::min(rows - 1, by + 1); ++y)
                for (long x = std::max(0L, bx - 1); x <= std::min(columns - 1, bx + 1); ++x)
                    blocks[y * columns + x] = 1;
        }
        return columns;
    }

    int count = 0;
    long indices[capacity];

private:
    const std::uint8_t *blocks;
    long pixelStride;
    std::uint64_t strideReciprocal;
    long blockStride;
};
