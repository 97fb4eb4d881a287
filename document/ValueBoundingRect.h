#pragma once

#include <opencv2/core.hpp>

// Inclusive bounding rectangle of the CV_8UC1 elements equal to value: x + width is the
// last matching column itself. No match gives (INT_MIN, INT_MIN, -1, -1).
cv::Rect valueBoundingRect(const cv::Mat &mat, uchar value);
