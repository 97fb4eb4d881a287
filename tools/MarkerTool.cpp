/*
 * Paints marker strokes onto the current stroke layer while the left button is held, and records
 * each finished stroke as one undo command. The press creates a MarkerAction whose width is the
 * screen size divided by the zoom. Each move appends a point, which Shift can lock to a horizontal
 * or vertical line, and paints only the newest segment into the layer's image as a preview.
 * finishStroke pushes the stroke; discardStroke deletes it and re-renders the layer from its
 * stroke list to wipe the preview. previewRect gathers the area the preview touched.
 */
#include "tools/MarkerTool.h"

#include "document/Document.h"
#include "document/MarkerAction.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "view/MainView.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

MarkerTool::MarkerTool(MainView *view, int size)
    : LayerTool(view)
    , size(size)
{
    color = maskColor;
}

MarkerTool::~MarkerTool()
{
    delete current;
}

QCursor MarkerTool::cursor() const
{
    // Small brushes keep the arrow cursor; from 20 pixels up, a translucent circle with a cross
    // shows the brush.
    if (size < 20)
        return QCursor(Qt::ArrowCursor);

    cursorPixmap = QPixmap(size, size);
    cursorPixmap.fill(Qt::transparent);
    QPainter painter(&cursorPixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.4);
    QColor fill(color);
    // Full alpha here, so the painter's 0.4 opacity is the only transparency.
    fill.setAlpha(255);
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(QRect(QPoint(0, 0), QPoint(size - 2, size - 2)));
    const int q = size / 4;
    const int h = size / 2;
    painter.drawLine(q, h, 3 * q, h);
    painter.drawLine(h, q, h, 3 * q);
    painter.end();
    // The hotspot (h, h) puts the circle's centre under the pointer.
    return QCursor(cursorPixmap, h, h);
}

void MarkerTool::setSize(int newSize)
{
    size = newSize;
    view->setCursor(cursor());
}

void MarkerTool::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press while a stroke is open means its release never reached us.
    if (current)
        finishStroke();

    auto *layer = qobject_cast<Scribble *>(view->currentLayer);
    if (!layer || !view->document)
        return;
    shiftMoves = 0;
    // size is in screen pixels: at zoom 2, a size of 30 gives a stroke 15 image pixels wide.
    current = new MarkerAction(int(float(size) / view->zoom), color);
    current->points.append(event->pos());
    strokeLayer = layer;
    strokeDocument = view->document;
    // previewRect will hold what this stroke paints, so that a discard knows which area to
    // repaint.
    previewRect = QRect();
}

void MarkerTool::mouseMoveEvent(QMouseEvent *event)
{
    if (!current)
        return;
    // The stroke grows only while its button is held; a lost release ends it.
    if (!(event->buttons() & Qt::LeftButton)) {
        finishStroke();
        return;
    }
    current->points.append(lockedPoint(event));
    paintLastSegment();
}

void MarkerTool::mouseReleaseEvent(QMouseEvent *event)
{
    if (!current)
        return;
    // The release point is appended too, so the stroke reaches the point where the button came up.
    current->points.append(lockedPoint(event));
    finishStroke();
}

void MarkerTool::finishGesture()
{
    if (current)
        finishStroke();
}

void MarkerTool::dropGesture()
{
    if (current)
        discardStroke();
}

QPoint MarkerTool::lockedPoint(const QMouseEvent *event)
{
    QPoint p = event->pos();
    // Letting go of Shift resets the count, so the next Shift drag picks its direction afresh.
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        shiftMoves = 0;
        return p;
    }
    const QPoint last = current->points.last();
    ++shiftMoves;
    // The direction is chosen on the second Shift move from the larger offset: a move of (5, 2)
    // from the last point locks it horizontally. On the first move, lockHorizontal keeps whatever
    // value it had.
    if (shiftMoves == 2)
        lockHorizontal = std::abs(p.x() - last.x()) > std::abs(p.y() - last.y());
    if (lockHorizontal)
        p.setY(last.y());
    else
        p.setX(last.x());
    return p;
}

void MarkerTool::paintLastSegment()
{
    if (!current || !strokeLayer || !strokeLayer->image)
        return;
    QPainter painter(strokeLayer->image);
    const QRect touched = current->paintLastSegment(&painter);
    painter.end();
    // Both rectangles grow by each painted segment.
    previewRect |= touched;
    strokeLayer->previewed |= touched;
    if (strokeLayer->view)
        strokeLayer->view->updateImageRect(touched);
}

bool MarkerTool::strokeBelongsToView() const
{
    return strokeLayer && strokeDocument && strokeDocument == view->document;
}

void MarkerTool::finishStroke()
{
    // A stroke on a single pixel records nothing, and neither does one whose
    // document has gone; either way its preview must leave the layer.
    if (current->boundingRect().isNull() || !strokeBelongsToView()) {
        discardStroke();
        return;
    }
    MarkerAction *stroke = current;
    current = nullptr;
    strokeDocument->undoStack.push(new ScribbleChangeCommand(strokeLayer, stroke));
}

void MarkerTool::discardStroke()
{
    delete current;
    current = nullptr;
    // Nothing was painted into the layer, so it needs no rebuild.
    if (previewRect.isNull() || !strokeLayer)
        return;
    // Segments already painted into the layer are not in its stroke list:
    // rebuilding the image from the list removes them.
    strokeLayer->render(true);
    if (strokeLayer->view)
        strokeLayer->view->updateImageRect(previewRect);
    previewRect = QRect();
}
