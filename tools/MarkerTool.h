#pragma once

#include "tools/LayerTool.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>

class Document;
class MarkerAction;
class Scribble;

// The brush, and with the eraser colour the eraser. While a stroke is drawn its
// segments are painted straight into the layer image for feedback; the stroke
// enters the layer's list only through one undo command at the end.
class MarkerTool : public LayerTool
{
public:
    explicit MarkerTool(MainView *view, int size = 40);
    ~MarkerTool() override;

    QCursor cursor() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void finishGesture() override;
    void dropGesture() override;

    void setSize(int newSize);
    void paintLastSegment();

    MarkerAction *current = nullptr;   // the stroke being drawn, owned until pushed
    int size = 40;                     // brush diameter in widget pixels
    mutable QPixmap cursorPixmap;      // picture of the last cursor of size 20 or more
    int shiftMoves = 0;                // Shift-held moves in a row in this stroke
    bool lockHorizontal = true;        // Shift lock axis: true keeps y, false keeps x

private:
    QPoint lockedPoint(const QMouseEvent *event);
    void finishStroke();
    void discardStroke();
    bool strokeBelongsToView() const;

    // Where the stroke was started: its preview pixels live in that layer and
    // its command goes on that document's stack, whatever is current later.
    QPointer<Scribble> strokeLayer;
    QPointer<Document> strokeDocument;
    QRect previewRect;                 // union of the segments painted so far
};
