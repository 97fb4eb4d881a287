/*
 * Default tool behaviour: an arrow cursor, no overlay, no key handling and nothing to finish or
 * drop.
 */
#include "tools/LayerTool.h"

#include "view/MainView.h"

#include <cmath>

LayerTool::LayerTool(MainView *view)
    : view(view)
{
}

QCursor LayerTool::cursor() const
{
    return QCursor(Qt::ArrowCursor);
}

void LayerTool::paint(QPainter *)
{
}

void LayerTool::keyPressEvent(QKeyEvent *)
{
}

void LayerTool::keyReleaseEvent(QKeyEvent *)
{
}

void LayerTool::finishGesture()
{
}

void LayerTool::dropGesture()
{
}

void LayerTool::setColor(QRgb newColor)
{
    color = newColor;
}

int LayerTool::overlayPenWidth() const
{
    // At zoom 2 this is ceil(2.5), so 3.
    return std::max(1, int(std::ceil(5.0f / view->zoom)));
}
