#pragma once

#include "tools/LayerTool.h"

#include <QLine>
#include <QPointer>
#include <QRect>
#include <QVector>

class GuideLayer;

// Draws, drags and removes the guide lines. The lines are edited in the guide
// layer's list while the pointer moves; each completed edit is one undo command.
class LineTool : public LayerTool
{
public:
    explicit LineTool(MainView *view);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paint(QPainter *painter) override;
    void finishGesture() override;
    void dropGesture() override;

    int handleSize() const;

    QVector<QLine> linesBefore;   // the lines as they were when the edit began
    bool drawingNew = false;      // a new line follows the pointer until the release
    int dragLine = -1;            // index of the line whose end is dragged, -1 for none
    int dragEnd = 0;              // 0: the first point is dragged, 1: the second

private:
    GuideLayer *guides() const;
    bool hitsHandle(const QPoint &p, const QPoint &centre) const;
    static QPoint middle(const QLine &line);
    QRect repaintRect(const QLine &line) const;
    int overlayLineWidth() const;

    bool removeLineAt(GuideLayer *layer, const QPoint &p);
    bool startDragAt(GuideLayer *layer, const QPoint &p);
    void startNewLine(GuideLayer *layer, const QPoint &p);
    void moveEditedPoint(QLine &line, const QPoint &p) const;
    void hover(GuideLayer *layer, const QPoint &p);

    // The list may change behind the tool's back (an undo in mid-drag, a clear):
    // a gesture goes on only while the list is exactly as the tool left it.
    bool gestureIntact() const;
    int editedLine() const;
    void recordEdit();
    void abandonGesture();

    QPointer<GuideLayer> gestureLayer;
    QVector<QLine> linesDuringGesture;
    int drawnLine = -1;   // index of the new line while drawingNew
};
