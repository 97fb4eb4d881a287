/*
 * Scans each row for value, widening the inclusive column and row extremes of the matches.
 */
#include "document/ValueBoundingRect.h"

#include <algorithm>
#include <climits>

cv::Rect valueBoundingRect(const cv::Mat &mat, uchar value)
{
    CV_Assert(mat.empty() || mat.type() == CV_8UC1);
    int minX = INT_MAX;
    int minY = INT_MAX;
    int maxX = INT_MIN;
    int maxY = INT_MIN;
    for (int y = 0; y < mat.rows; ++y) {
        const uchar *row = mat.ptr<uchar>(y);
        const uchar *end = row + mat.cols;
        const uchar *first = std::find(row, end, value);
        if (first == end)
            continue;
        // The last match is searched from the right: the row holds at least one.
        const uchar *last = end - 1;
        while (*last != value)
            --last;
        minX = std::min(minX, int(first - row));
        maxX = std::max(maxX, int(last - row));
        minY = std::min(minY, y);
        // Rows ascend, so the latest matching row is the lowest.
        maxY = y;
    }
    // No match, or an empty matrix, leaves maxY unset.
    if (maxY == INT_MIN)
        return cv::Rect(INT_MIN, INT_MIN, -1, -1);
    // Width and height are differences, not counts: matches in columns 2 and 5 of one row give x
    // 2, width 3, height 0.
    return cv::Rect(minX, minY, maxX - minX, maxY - minY);
}
