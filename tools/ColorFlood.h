#pragma once

#include <QImage>
#include <QRect>

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

// The magic wand's flood fill on a 32-bit photo: the pixels 4-connected to the seed
// through pixels whose blue, green and red each lie within the tolerance of the
// seed's own (a fixed range, as OpenCV's FLOODFILL_FIXED_RANGE). It keeps two bit
// planes, which pixels lie in the range (worked out once per row, when the fill first
// reaches it) and which are joined, and walks runs 64 pixels a step; a region of
// very many runs is labelled on several threads instead.
class ColorFlood
{
public:
    // The bytes of one row of a plane.
    static int bytesPerRow(int width);

    // planes: CV_8UC1, zeroed, 2 x photo height rows of at least bytesPerRow bytes.
    ColorFlood(const QImage &photo, int tolerance, cv::Mat &planes);

    // Joins the seed's region; returns its bounding rectangle.
    QRect fill(const QPoint &seed);

    int width() const { return photo.width(); }
    int height() const { return photo.height(); }
    // The joined pixels of row y, the leftmost in the lowest bit of the first word.
    const uint64_t *joinedRow(int y) const;

private:
    uint64_t *joinedRow(int y);
    // The row's in-range pixels not joined yet, worked out on the first call.
    // Safe from several threads for different rows.
    const uint64_t *rangeRow(int y);
    bool inRange(QRgb pixel) const;
#ifdef __SSE2__
    // The range bits of 64 pixels, four at a time.
    uint64_t inRangeWord(const QRgb *pixels) const;
#endif
    // Joins the region run by run up to a number of runs; false when it stopped
    // there. walked: the rectangle of what it joined.
    bool walk(const QPoint &seed, QRect &walked);
    bool isFree(int y, int x);
    // The run of free pixels around x in row y, which x belongs to.
    void runAround(int y, int x, int &left, int &right);
    void join(int y, int left, int right);
    // Pushes the first pixel of every free run of row y within [left, right].
    void queueRuns(int y, int left, int right);

    const QImage &photo;
    cv::Mat &planes;
    int tolerance;
    int low[3] = {};
    unsigned span[3] = {};
    std::vector<uchar> rowReady;
    std::vector<std::pair<int, int>> pending;
};
