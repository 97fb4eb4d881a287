#pragma once

#include "tools/LassoTool.h"

#include <QPoint>

// Polygonal lasso: every left click adds a corner; a click inside the handle
// around the first corner closes the polygon. The polygon in progress outlives
// a change of tool, but stays with the layer and document it was started on.
class PolygonalLassoTool : public LassoTool
{
    Q_OBJECT

public:
    explicit PolygonalLassoTool(MainView *view);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paint(QPainter *painter) override;
    void keyPressEvent(QKeyEvent *event) override;
    void finishGesture() override;

    QPoint rubberBand;   // the pointer's latest image position

private:
    int handleHalf() const;
    QRect closingHandle() const;
    void dropStalePolygon();
};
