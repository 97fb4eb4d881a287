#pragma once

#include <QImage>

#include <opencv2/core.hpp>

#include <cstdint>

class ColorFlood;

// The magic wand's selection as one bit per pixel, in a band of rows of the photo's
// bordered mask (the photo with one pixel of frame around it) across its whole width.
// The closing and the dilation with a 5 x 5 square work 64 pixels a step and give
// what OpenCV's morphology with a constant border gives on the whole 8-bit mask:
// outside the mask nothing is set for a dilation and everything is for an erosion.
class BitSelection
{
public:
    // The bytes of one row of one of the two planes, for a mask maskWidth pixels wide.
    static int bytesPerRow(int maskWidth);

    // planes: CV_8UC1, 2 x rows rows of at least bytesPerRow(maskWidth) bytes; the
    // band holds the mask rows [top, top + rows).
    BitSelection(cv::Mat &planes, int maskWidth, int top, int rows);

    // The flood's joined pixels, which lie one pixel right and down in the mask.
    void takeJoined(const ColorFlood &flood);
    void close();
    void dilate();

    // As valueBoundingRect of the 8-bit mask for 255: x + width is the last column
    // and y + height the last row; width and height -1 when nothing is set.
    cv::Rect boundingRect() const;
    // Writes the part r of the mask into bits (Format_Mono, r's size, MSB first).
    void pack(const cv::Rect &r, QImage &bits) const;

private:
    uint64_t *row(int plane, int i) const;
    void clearPadding(int plane);
    // Plane 0 -> plane 1 along the rows, then plane 1 -> plane 0 along the columns.
    void dilateRows();
    void dilateColumns();
    void erodeRows();
    void erodeColumns();

    cv::Mat &planes;
    int maskWidth;
    int top;
    int rows;
    int words;
    uint64_t padding;   // the bits of a row's last word that lie past the mask
};
