/*
 * Builds a lasso polygon from left clicks given in image coordinates, showing a rubber-band
 * segment from the last corner to the pointer and a round handle around the first corner. The
 * polygon in progress is the inherited current, and press and move first discard it when
 * polygonBelongsToView reports false. Repaints cover only the rectangles that repaintRect gives
 * for the changed segments.
 */
#include "tools/PolygonalLassoTool.h"

#include "document/LassoAction.h"
#include "view/MainView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PolygonalLassoTool::PolygonalLassoTool(MainView *view)
    : LassoTool(view)
{
}

int PolygonalLassoTool::handleHalf() const
{
    return view->handleSize() / 2;
}

// A square of side 2h+1 centred on the first corner, since QRect's two-point constructor includes
// both corners: with h = 4 it spans 9 by 9 image pixels.
QRect PolygonalLassoTool::closingHandle() const
{
    const QPoint first = current->points.first();
    const int h = handleHalf();
    return QRect(QPoint(first.x() - h, first.y() - h), QPoint(first.x() + h, first.y() + h));
}

void PolygonalLassoTool::dropStalePolygon()
{
    if (current && !polygonBelongsToView())
        deletePolygon();
}

void PolygonalLassoTool::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dropStalePolygon();
    const QPoint p = event->pos();
    if (!current) {
        if (!startPolygon(p))
            return;
        rubberBand = p;
        const int h = handleHalf();
        // Repaints only the spot where the closing handle now appears.
        view->updateImageRect(repaintRect(QPolygon() << QPoint(p.x() - h, p.y() - h)
                                                     << QPoint(p.x() + h, p.y() + h)));
        return;
    }
    // The closing click is appended as a corner too, so the recorded polygon ends at a point
    // inside the handle.
    current->points.append(p);
    rubberBand = p;
    if (closingHandle().contains(p)) {
        recordPolygon();
        view->update();
    }
}

void PolygonalLassoTool::mouseMoveEvent(QMouseEvent *event)
{
    dropStalePolygon();
    if (!current)
        return;
    const QPoint last = current->points.last();
    const QPoint p = event->pos();
    // Both the old and the new rubber-band segment are repainted, so the stale one is erased.
    view->updateImageRect(repaintRect(QPolygon() << last << rubberBand)
                          | repaintRect(QPolygon() << last << p));
    rubberBand = p;
}

void PolygonalLassoTool::mouseReleaseEvent(QMouseEvent *)
{
}

void PolygonalLassoTool::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return;
    if (current)
        deletePolygon();
    else
        view->update();
}

void PolygonalLassoTool::finishGesture()
{
    // The polygon waits for this tool to become current again.
}

void PolygonalLassoTool::paint(QPainter *painter)
{
    if (!current || current->points.isEmpty() || !polygonBelongsToView())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap,
                         Qt::BevelJoin));
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter->drawEllipse(closingHandle());
    painter->setPen(overlayPen(overlayPenWidth()));
    painter->drawPolyline(QPolygon(current->points) << rubberBand);
    painter->setRenderHint(QPainter::Antialiasing, false);
}
