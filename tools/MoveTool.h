#pragma once

#include "tools/LayerTool.h"

#include <QPointF>

// Drags the image about: the view's offset follows the pointer's screen
// position one to one, whatever the zoom.
class MoveTool : public LayerTool
{
    Q_OBJECT

public:
    explicit MoveTool(MainView *view);

    QCursor cursor() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void finishGesture() override;
    void dropGesture() override;

    QPointF lastScreenPos;   // (0, 0): no drag in progress
};
