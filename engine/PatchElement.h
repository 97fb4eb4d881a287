#pragma once

#include <opencv2/core.hpp>

// One known pixel around the pixel being filled, as met by the patch spiral.
struct PatchElement
{
    int dx = 0;                      // column offset
    int dy = 0;                      // row offset, positive downwards
    uchar color[3] = {0, 0, 0};      // blue, green, red of the target image there
    uchar guideColor[3] = {0, 0, 0}; // of the target guide; zeros without a guide
};
