#pragma once

#include <QImage>
#include <QRect>

// Smallest rectangle holding every pixel of region (edges inclusive) whose 32-bit value
// equals color; the null rectangle when there is none. region must lie inside the
// 32-bit image.
QRect colorBoundingRect(const QImage &image, const QRect &region, QRgb color);

// Copies source's pixels one for one onto target at rect, without blending or format
// conversion. Both images hold 32-bit pixels, source covers rect's size and rect lies
// inside target; nothing is checked.
void pasteImage(QImage &target, const QImage &source, const QRect &rect);
