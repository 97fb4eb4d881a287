/*
 * Makes an image's colour table long enough for its pixels, scanning the pixels only when the
 * table is shorter than the depth allows.
 */
#include "app/CoveringPalette.h"

#include <QImage>

#include <algorithm>

namespace {

int largestIndex(const QImage &image)
{
    // For one-bit images the largest index is taken as 1 without scanning.
    if (image.format() != QImage::Format_Indexed8)
        return 1;
    uchar largest = 0;
    // The scan stops once 255 is seen, since no larger index exists.
    for (int y = 0; y < image.height() && largest < 255; ++y) {
        const uchar *row = image.constScanLine(y);
        largest = std::max(largest, *std::max_element(row, row + image.width()));
    }
    return largest;
}

} // namespace

QVector<QRgb> coveringPalette(const QImage &image)
{
    QVector<QRgb> table = image.colorTable();
    const int entries = image.format() == QImage::Format_Indexed8 ? 256 : 2;
    const int given = std::min(int(table.size()), entries);
    // Example: an 8-bit image with 10 colours whose pixels reach index 12 gets 13 entries, with
    // entries 10 to 12 black.
    const int used = given < entries ? largestIndex(image) + 1 : 0;
    table.resize(std::min(std::max({given, used, 1}), entries));
    std::fill(table.begin() + given, table.end(), qRgb(0, 0, 0));
    return table;
}
