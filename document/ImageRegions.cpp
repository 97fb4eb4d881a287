/*
 * Row-by-row helpers on 32-bit images: a bounding-box search for one pixel value, and a raw
 * rectangle copy.
 */
#include "document/ImageRegions.h"

#include <algorithm>
#include <cstring>

QRect colorBoundingRect(const QImage &image, const QRect &region, QRgb color)
{
    // The bounds start inverted, one past each edge, so the first match sets them and no match at
    // all leaves maxY below minY.
    int minX = region.right() + 1;
    int maxX = region.left() - 1;
    int minY = region.bottom() + 1;
    int maxY = region.top() - 1;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const QRgb *begin = row + region.left();
        const QRgb *end = row + region.right() + 1;
        const QRgb *first = std::find(begin, end, color);
        if (first == end)
            continue;
        const QRgb *last = end - 1;   // the row holds a match, so this stops
        while (*last != color)
            --last;
        minX = std::min(minX, int(first - row));
        maxX = std::max(maxX, int(last - row));
        minY = std::min(minY, y);
        // Rows are scanned top to bottom, so the latest matching row is the bottom edge.
        maxY = y;
    }
    if (maxY < minY)
        return QRect();
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

void pasteImage(QImage &target, const QImage &source, const QRect &rect)
{
    // For example, a rect 100 pixels wide copies 400 bytes per row; source rows are read from
    // column 0, target rows start at rect.left().
    const size_t rowBytes = size_t(rect.width()) * sizeof(QRgb);
    for (int i = 0; i < rect.height(); ++i) {
        const uchar *from = source.constScanLine(i);
        uchar *to = target.scanLine(rect.top() + i) + size_t(rect.left()) * sizeof(QRgb);
        std::memcpy(to, from, rowBytes);
    }
}
