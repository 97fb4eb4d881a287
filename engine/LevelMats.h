#pragma once

#include <opencv2/core.hpp>

// The matrices of one pyramid level. They belong to the driver; the solver only
// points at them, so that target and source can be the very same matrices.
struct LevelMats
{
    cv::Mat *image = nullptr;  // CV_8UC3, blue, green, red
    cv::Mat *mask = nullptr;   // CV_8UC1: 255 hole, 128 source, 1 filled, 0 neither
    cv::Mat *guide = nullptr;  // CV_8UC3 of the same size, or null without guide lines
};
