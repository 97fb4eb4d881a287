#pragma once

#include <QRgb>

// The benchmarks' mask-file convention: a pixel marks the region where any of red,
// green and blue is at least 128, so a white-on-black mask and a red mask saved by
// Fillora both work.
inline bool isMarkedPixel(QRgb pixel)
{
    return qRed(pixel) >= 128 || qGreen(pixel) >= 128 || qBlue(pixel) >= 128;
}
