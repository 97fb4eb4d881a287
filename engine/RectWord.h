#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

// A rectangle of small coordinates (patch offsets) in one 64-bit word, so that
// it can cross to another thread in one atomic store.
inline std::uint64_t packRect(const cv::Rect &r)
{
    return std::uint64_t(static_cast<std::uint16_t>(r.x)) | std::uint64_t(static_cast<std::uint16_t>(r.y)) << 16
           | std::uint64_t(static_cast<std::uint16_t>(r.width)) << 32
           | std::uint64_t(static_cast<std::uint16_t>(r.height)) << 48;
}

inline cv::Rect unpackRect(std::uint64_t word)
{
    return cv::Rect(static_cast<std::int16_t>(word), static_cast<std::int16_t>(word >> 16),
                    static_cast<std::int16_t>(word >> 32), static_cast<std::int16_t>(word >> 48));
}
