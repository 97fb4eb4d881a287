#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>

// Small synthetic inputs for the engine tests: a textured photo with an
// elliptic hole and a donor band around it.
namespace EngineFixtures {

inline cv::Mat texturedImage(int columns, int rows, std::uint64_t seed = 7)
{
    cv::RNG rng(seed);
    cv::Mat coarse(rows / 8 + 2, columns / 8 + 2, CV_8UC3);
    rng.fill(coarse, cv::RNG::UNIFORM, 0, 256);
    cv::Mat image;
    cv::resize(coarse, image, cv::Size(columns, rows), 0, 0, cv::INTER_CUBIC);
    cv::Mat noise(rows, columns, CV_8UC3);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 24);
    image += noise;
    return image;
}

// 255 inside the ellipse, 128 in the band around it, 0 elsewhere.
inline cv::Mat holeMask(const cv::Size &size, const cv::Point &centre, const cv::Size &axes,
                        int band)
{
    cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
    cv::ellipse(mask, centre, axes + cv::Size(band, band), 0, 0, 360, cv::Scalar(128), cv::FILLED);
    cv::ellipse(mask, centre, axes, 0, 0, 360, cv::Scalar(255), cv::FILLED);
    return mask;
}

inline bool sameBytes(const cv::Mat &a, const cv::Mat &b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    const size_t rowBytes = a.cols * a.elemSize();
    for (int y = 0; y < a.rows; ++y) {
        if (std::memcmp(a.ptr(y), b.ptr(y), rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace EngineFixtures
