#pragma once

#include "engine/NearbyCandidates.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Pixels of the packed copy counted per block (the blocks of NearbyCandidates),
// so that the question whether one of them lies in a rectangle first looks at
// the few counters the rectangle touches.
class BlockCounts
{
public:
    void reset(size_t blocks, long blocksPerRow, long pixelStride)
    {
        counts.assign(blocks, 0);
        columns = blocksPerRow;
        stride = pixelStride;
    }

    // change (+1 or -1) for the pixel at a packed index.
    void add(long packedIndex, int change)
    {
        const long y = packedIndex / stride;
        const long x = packedIndex - y * stride;
        counts[(y >> shift) * columns + (x >> shift)] += change;
    }

    // Whether a block touching packed columns x0 to x1 and rows y0 to y1 (inclusive) counts a pixel.
    bool anyIn(long x0, long y0, long x1, long y1) const
    {
        for (long by = std::max(0L, y0) >> shift; by <= (y1 >> shift); ++by)
            for (long bx = std::max(0L, x0) >> shift; bx <= (x1 >> shift); ++bx)
                if (counts[by * columns + bx] > 0)
                    return true;
        return false;
    }

private:
    static constexpr int shift = NearbyCandidates::blockShift;

    std::vector<std::uint16_t> counts;
    long columns = 0;
    long stride = 1;
};
