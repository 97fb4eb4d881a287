/*
 * Edits the document's guide lines through one of three gestures, chosen at the press. A click on
 * a line's middle handle removes that line at once, a click on an end handle drags that end, and a
 * click elsewhere appends a zero-length line whose second point then follows the pointer. While a
 * gesture runs, the line is changed directly in the layer's list, and linesDuringGesture keeps the
 * list as the tool last left it; gestureIntact compares the two before every step. finishGesture
 * pushes one LineChangeCommand from linesBefore to the list as it is now, dropGesture restores
 * linesBefore, and both end in abandonGesture.
 */
#include "tools/LineTool.h"

#include "document/Document.h"
#include "document/GuideLayer.h"
#include "document/LineChangeCommand.h"
#include "view/MainView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

LineTool::LineTool(MainView *view)
    : LayerTool(view)
{
}

int LineTool::handleSize() const
{
    return view->handleSize();
}

GuideLayer *LineTool::guides() const
{
    return view->document ? view->document->guides : nullptr;
}

bool LineTool::hitsHandle(const QPoint &p, const QPoint &centre) const
{
    // Handles are squares: with a handle size of 9, k is 4, and a point hits when it lies within 4
    // pixels of the centre on both axes, a 9 by 9 square.
    const int k = handleSize() / 2;
    return std::abs(p.x() - centre.x()) <= k && std::abs(p.y() - centre.y()) <= k;
}

QPoint LineTool::middle(const QLine &line)
{
    // Integer division truncates, so the middle of (0,0)-(3,3) is (1,1).
    return QPoint((line.x1() + line.x2()) / 2, (line.y1() + line.y2()) / 2);
}

QRect LineTool::repaintRect(const QLine &line) const
{
    // Grown by half a handle plus 2 so that the handles drawn around the end points are repainted
    // along with the line.
    const int g = handleSize() / 2 + 2;
    return QRect(line.p1(), line.p2()).normalized().adjusted(-g, -g, g, g);
}

int LineTool::overlayLineWidth() const
{
    // Never under 2 image pixels; at zoom 0.5 it is ceil(4), so 4.
    return std::max(2, int(std::ceil(2.0f / view->zoom)));
}

void LineTool::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    GuideLayer *layer = guides();
    if (!layer)
        return;
    // A press while an edit is open means its release never reached us.
    if (drawingNew || dragLine >= 0)
        finishGesture();
    const QPoint p = event->pos();
    // Removal is tried over all lines before any drag, so a middle handle that overlaps an end
    // handle removes its line.
    if (removeLineAt(layer, p) || startDragAt(layer, p))
        return;
    startNewLine(layer, p);
}

bool LineTool::removeLineAt(GuideLayer *layer, const QPoint &p)
{
    for (int i = 0; i < layer->lines.size(); ++i) {
        if (!hitsHandle(p, middle(layer->lines[i])))
            continue;
        // The list is copied before the removal so that the command gets both the old and the new
        // state.
        const QVector<QLine> before = layer->lines;
        layer->lines.remove(i);
        view->document->undoStack.push(new LineChangeCommand(layer, before, layer->lines));
        return true;
    }
    return false;
}

bool LineTool::startDragAt(GuideLayer *layer, const QPoint &p)
{
    for (int j = 0; j < layer->lines.size(); ++j) {
        dragLine = -1;
        const QLine &line = layer->lines[j];
        if (hitsHandle(p, line.p1()))
            dragEnd = 0;
        else if (hitsHandle(p, line.p2()))
            dragEnd = 1;
        else
            continue;
        dragLine = j;
        view->setCursor(Qt::SizeAllCursor);
        // linesBefore is the state the undo command will start from; linesDuringGesture is the
        // copy that gestureIntact compares against.
        linesBefore = layer->lines;
        gestureLayer = layer;
        linesDuringGesture = layer->lines;
        return true;
    }
    return false;
}

void LineTool::startNewLine(GuideLayer *layer, const QPoint &p)
{
    drawingNew = true;
    linesBefore = layer->lines;
    // The new line starts at zero length on the press point, and moveEditedPoint moves only its
    // second point.
    layer->lines.append(QLine(p, p));
    drawnLine = layer->lines.size() - 1;
    gestureLayer = layer;
    linesDuringGesture = layer->lines;
}

bool LineTool::gestureIntact() const
{
    const int index = editedLine();
    // Fails if the document's guide layer was replaced or deleted, if anything else changed the
    // list, or if the edited index is no longer in range.
    return gestureLayer && gestureLayer == guides() && gestureLayer->lines == linesDuringGesture
           && index >= 0 && index < gestureLayer->lines.size();
}

int LineTool::editedLine() const
{
    return drawingNew ? drawnLine : dragLine;
}

void LineTool::moveEditedPoint(QLine &line, const QPoint &p) const
{
    if (drawingNew || dragEnd == 1)
        line.setP2(p);
    else
        line.setP1(p);
}

void LineTool::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->pos();
    // A dragged end follows the pointer only while the left button is held, but a new line follows
    // it with or without a button until the gesture ends.
    const bool dragging = dragLine >= 0 && (event->buttons() & Qt::LeftButton);
    if (drawingNew || dragging) {
        if (!gestureIntact()) {
            abandonGesture();
            return;
        }
        QLine &line = gestureLayer->lines[editedLine()];
        const QRect before = repaintRect(line);
        moveEditedPoint(line, p);
        // The copy is refreshed after the tool's own change, or the next move would take it for an
        // outside edit.
        linesDuringGesture = gestureLayer->lines;
        // The old and new rectangles are joined so the line's previous place is cleared too.
        view->updateImageRect(before | repaintRect(line));
        return;
    }
    if (GuideLayer *layer = guides())
        hover(layer, p);
}

void LineTool::hover(GuideLayer *layer, const QPoint &p)
{
    // The first line with a hit handle decides the cursor, and for each line its ends are checked
    // before its middle.
    for (const QLine &line : qAsConst(layer->lines)) {
        if (hitsHandle(p, line.p1()) || hitsHandle(p, line.p2())) {
            view->setCursor(Qt::SizeAllCursor);
            return;
        }
        if (hitsHandle(p, middle(line))) {
            view->setCursor(Qt::CrossCursor);
            return;
        }
    }
    view->unsetCursor();
}

void LineTool::mouseReleaseEvent(QMouseEvent *event)
{
    // A new line ends at the release of any button, a drag only at the release of the left one.
    if (drawingNew || (event->button() == Qt::LeftButton && dragLine >= 0))
        finishGesture();
}

void LineTool::finishGesture()
{
    if (!drawingNew && dragLine < 0)
        return;
    // Saved before abandonGesture resets dragLine, since the cursor reset below depends on it.
    const bool wasDragging = dragLine >= 0;
    // A gesture whose list was changed from outside ends without a command.
    if (gestureIntact())
        recordEdit();
    abandonGesture();
    if (wasDragging)
        view->unsetCursor();
}

void LineTool::recordEdit()
{
    Document *document = view->document;
    document->undoStack.push(new LineChangeCommand(gestureLayer, linesBefore, gestureLayer->lines));
}

void LineTool::dropGesture()
{
    // Put the list back as the undo history knows it.
    if ((drawingNew || dragLine >= 0) && gestureIntact())
        gestureLayer->lines = linesBefore;
    abandonGesture();
}

void LineTool::abandonGesture()
{
    drawingNew = false;
    dragLine = -1;
    drawnLine = -1;
    gestureLayer = nullptr;
    linesDuringGesture.clear();
    // A full repaint clears whatever overlay the gesture drew.
    view->update();
}

void LineTool::paint(QPainter *painter)
{
    GuideLayer *layer = guides();
    if (!layer)
        return;
    const int w = overlayLineWidth();
    const int k = handleSize() / 2;
    // The white pen is twice as wide, so the blue line drawn over it keeps a white edge on each
    // side.
    const QPen whitePen(QBrush(Qt::white, Qt::SolidPattern), 2 * w, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin);
    const QPen bluePen(QBrush(Qt::darkBlue, Qt::SolidPattern), w, Qt::SolidLine, Qt::SquareCap,
                       Qt::BevelJoin);
    auto handle = [k](const QPoint &c) { return QRect(QPoint(c.x() - k, c.y() - k), QPoint(c.x() + k, c.y() + k)); };

    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const QLine &line : qAsConst(layer->lines)) {
        painter->setPen(whitePen);
        painter->drawLine(line);
        painter->setPen(bluePen);
        painter->drawLine(line);
        painter->drawEllipse(handle(line.p1()));
        painter->drawEllipse(handle(line.p2()));
        painter->setPen(bluePen);
        painter->drawEllipse(handle(middle(line)));
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}
