#pragma once

#include <cstdint>

// The candidates of one random search that lie close enough to the pixels being
// filled to read one of them: their packed indices, noted as the search draws
// them, up to a fixed number. A block map marks which candidates count: one
// byte per block of blockSize x blockSize pixels of the packed copy, set where a
// patch from inside the block may reach a pixel of the pass.
class NearbyCandidates
{
public:
    static const int blockShift = 4;
    static const int capacity = 256;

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

    int count = 0;
    long indices[capacity];

private:
    const std::uint8_t *blocks;
    long pixelStride;
    std::uint64_t strideReciprocal;
    long blockStride;
};
