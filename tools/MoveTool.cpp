#include "tools/MoveTool.h"

#include "view/MainView.h"

#include <QMouseEvent>

MoveTool::MoveTool(MainView *view)
    : LayerTool(view)
{
}

QCursor MoveTool::cursor() const
{
    return QCursor(Qt::OpenHandCursor);
}

void MoveTool::mousePressEvent(QMouseEvent *event)
{
    lastScreenPos = event->screenPos();
}

void MoveTool::mouseMoveEvent(QMouseEvent *event)
{
    if (lastScreenPos.isNull())
        return;
    view->offset += event->screenPos() - lastScreenPos;
    view->update();
    lastScreenPos = event->screenPos();
}

void MoveTool::mouseReleaseEvent(QMouseEvent *)
{
    lastScreenPos = QPointF();
}

void MoveTool::finishGesture()
{
    // The release will go to another tool; a drag left open would pan on hover later.
    lastScreenPos = QPointF();
}

void MoveTool::dropGesture()
{
    lastScreenPos = QPointF();
}
