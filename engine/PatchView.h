#pragma once

#include <opencv2/core.hpp>

// A patch element as the fast search scores it: its word offset from the
// candidate's own word in the packed level, and the colours it expects.
struct ScoredElement
{
    int offset = 0;
    uchar color[3] = {0, 0, 0};
    uchar guideColor[3] = {0, 0, 0};
};

// A patch as the fast search sums it: its elements in that order, how many of
// them lie in the pixel's own row (at the front), the cost of an unusable
// position and the offsets the elements span (inclusive, as PixelWork's extent).
struct PatchView
{
    const ScoredElement *elements = nullptr;
    int count = 0;
    int leading = 0;
    int unusable = 0;
    cv::Rect extent;
};
