#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <cstring>

// A 64-bit checksum of a matrix's pixel bytes (FNV-1a over 8-byte words, row by
// row, padding left out), to tell in one line whether two runs wrote the same.
inline std::uint64_t matHash(const cv::Mat &mat)
{
    std::uint64_t hash = 0xcbf29ce484222325ull ^ (std::uint64_t(mat.rows) << 32 | std::uint32_t(mat.cols));
    const size_t rowBytes = mat.cols * mat.elemSize();
    for (int y = 0; y < mat.rows; ++y) {
        const uchar *row = mat.ptr(y);
        size_t i = 0;
        for (; i + 8 <= rowBytes; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + i, 8);
            hash = (hash ^ word) * 0x100000001b3ull;
        }
        for (; i < rowBytes; ++i)
            hash = (hash ^ row[i]) * 0x100000001b3ull;
    }
    return hash;
}
