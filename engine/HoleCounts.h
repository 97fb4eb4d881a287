#pragma once

#include <opencv2/core.hpp>

#include <vector>

// A summed-area table of a mask's hole bytes (255): how many holes a rectangle
// holds, in four look-ups.
class HoleCounts
{
public:
    void build(const cv::Mat &mask);
    void clear();

    int rows() const { return rowCount; }
    int columns() const { return columnCount; }

    // Holes in the rectangle of inclusive bounds x0..x1, y0..y1, which must lie
    // inside the mask.
    int holesIn(int x0, int y0, int x1, int y1) const
    {
        const long stride = columnCount + 1;
        const int *top = counts.data() + static_cast<long>(y0) * stride;
        const int *bottom = counts.data() + static_cast<long>(y1 + 1) * stride;
        return bottom[x1 + 1] - bottom[x0] - top[x1 + 1] + top[x0];
    }

private:
    std::vector<int> counts; // holes above and left of each position, one row and column more
    int rowCount = 0;
    int columnCount = 0;
};
