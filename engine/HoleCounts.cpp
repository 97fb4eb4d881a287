/*
 * Fills the summed-area table of hole bytes (255) for holesIn, with a zero first row and column so
 * rectangles touching the edge need no special case.
 */
#include "engine/HoleCounts.h"

void HoleCounts::build(const cv::Mat &mask)
{
    rowCount = mask.rows;
    columnCount = mask.cols;
    const long stride = columnCount + 1;
    counts.assign(static_cast<size_t>(stride) * (rowCount + 1), 0);
    for (int y = 0; y < rowCount; ++y) {
        const uchar *row = mask.ptr<uchar>(y);
        const int *above = counts.data() + y * stride;
        int *here = counts.data() + (y + 1) * stride;
        int inRow = 0;
        for (int x = 0; x < columnCount; ++x) {
            inRow += row[x] == 255;
            // Column total above plus this row's running count; for a first row 255,0,255 the
            // entries become 1,1,2.
            here[x + 1] = above[x + 1] + inRow;
        }
    }
}

void HoleCounts::clear()
{
    counts.clear();
    rowCount = columnCount = 0;
}
