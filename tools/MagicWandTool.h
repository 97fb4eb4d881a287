#pragma once

#include "tools/LayerTool.h"

#include <QImage>

#include <opencv2/core.hpp>

// Selects the 4-connected region of the photo whose colours lie within the
// tolerance of the clicked pixel, smooths and grows it, and adds it to the
// current layer as one bitmap stroke.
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

public slots:
    void setTolerance(int value);

private:
    cv::Mat selectionMask(const QImage &photo, const QPoint &seed) const;
};

// The part r of an 8-bit mask as an ARGB32 bitmap: colour where the mask holds
// 255, transparent elsewhere; a null image for an empty rectangle.
QImage matRegionToImage(const cv::Mat &mask, const cv::Rect &r, QRgb color);
