/*
 * Builds a lasso polygon from left-button drags and hands it to the undo stack as one stroke on
 * the layer it was started on. A press calls startPolygon and each move made with the button held
 * appends a point and repaints the grown bounding box. The release, a move without the button, a
 * new press or finishGesture all end in recordPolygon. dropGesture, and any polygon whose document
 * has since changed, go to deletePolygon instead. The tool owns current until the push, so the
 * destructor deletes only a polygon that was never recorded.
 */
#include "tools/LassoTool.h"

#include "document/Document.h"
#include "document/LassoAction.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "view/MainView.h"

#include <QMouseEvent>
#include <QPainter>

LassoTool::LassoTool(MainView *view)
    : LayerTool(view)
{
}

LassoTool::~LassoTool()
{
    delete current;
}

void LassoTool::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press while a polygon is open means its release never reached us.
    if (current)
        recordPolygon();
    startPolygon(event->pos());
}

void LassoTool::mouseMoveEvent(QMouseEvent *event)
{
    if (!current)
        return;
    // The outline grows only while its button is held; a lost release ends it.
    if (!(event->buttons() & Qt::LeftButton)) {
        recordPolygon();
        return;
    }
    current->points.append(event->pos());
    view->updateImageRect(repaintRect(current->points));
}

void LassoTool::mouseReleaseEvent(QMouseEvent *)
{
    if (current)
        recordPolygon();
}

void LassoTool::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The overlay is drawn only while the polygon's document is still the view's, so a polygon
    // from before a document switch does not show over the new one.
    if (current && current->points.size() > 1 && polygonBelongsToView()) {
        painter->setPen(overlayPen(overlayPenWidth()));
        painter->drawPolyline(current->points);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}

void LassoTool::finishGesture()
{
    if (current)
        recordPolygon();
}

void LassoTool::dropGesture()
{
    if (current)
        deletePolygon();
}

bool LassoTool::startPolygon(const QPoint &first)
{
    auto *layer = qobject_cast<Scribble *>(view->currentLayer);
    if (!layer || !view->document)
        return false;
    current = new LassoAction(color);
    current->points.append(first);
    polygonLayer = layer;
    polygonDocument = view->document;
    return true;
}

bool LassoTool::polygonBelongsToView() const
{
    return polygonLayer && polygonDocument && polygonDocument == view->document;
}

void LassoTool::recordPolygon()
{
    if (!polygonBelongsToView()) {
        deletePolygon();
        return;
    }
    // current is cleared before the push, so the destructor or a later delete cannot free the
    // polygon the command now holds.
    LassoAction *polygon = current;
    current = nullptr;
    // The rectangle is taken before the push so that the repaint after it clears the overlay
    // exactly where it was drawn.
    const QRect overlay = repaintRect(polygon->points);
    polygonDocument->undoStack.push(new ScribbleChangeCommand(polygonLayer, polygon));
    view->updateImageRect(overlay);
}

void LassoTool::deletePolygon()
{
    delete current;
    current = nullptr;
    view->update();
}

QRect LassoTool::repaintRect(const QPolygon &points) const
{
    // At zoom 0.5 the overlay pen is 10 wide, so the margin is 6: half the pen on each side of the
    // outline, plus one.
    const int margin = overlayPenWidth() / 2 + 1;
    return points.boundingRect().normalized().adjusted(-margin, -margin, margin, margin);
}

QPen LassoTool::overlayPen(int width) const
{
    return QPen(QBrush(Qt::black, Qt::SolidPattern), width, Qt::DashLine, Qt::SquareCap,
                Qt::BevelJoin);
}
