#pragma once

#include "tools/LayerTool.h"

#include <QImage>

#include <opencv2/core.hpp>

// Selects the 4-connected region of the photo whose colours lie within the
// tolerance of the clicked pixel, smooths and grows it, and adds it to the
// current layer as one bitmap stroke. Only the region's neighbourhood is
// worked on, so a click costs what it selects, not what the photo holds.
class MagicWandTool : public LayerTool
{
    Q_OBJECT

public:
    explicit MagicWandTool(MainView *view);

    QCursor cursor() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    int tolerance = 30;   // per-channel colour distance, 0 to 255

signals:
    // A click that could not get its memory; the layer is left as it was.
    void error(const QString &message);

public slots:
    void setTolerance(int value);

protected:
    // The selection's large buffers, kept apart so that tests can make them fail.
    virtual cv::Mat allocateMatrix(int rows, int cols) const;
    virtual QImage allocateBits(const QSize &size) const;

private:
    // The smoothed, grown selection as one bit per pixel of its rectangle, area in
    // photo coordinates; a null image when nothing is selected.
    QImage selectionBits(const QImage &photo, const QPoint &seed, QRect &area) const;
    void addSelection(const QImage &photo, const QPoint &seed);
};

// The part r of an 8-bit mask as an ARGB32 bitmap: colour where the mask holds
// 255, transparent elsewhere; a null image for an empty rectangle.
QImage matRegionToImage(const cv::Mat &mask, const cv::Rect &r, QRgb color);
