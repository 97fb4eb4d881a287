#pragma once

#include "document/LayerColors.h"

#include <QCursor>
#include <QObject>
#include <QRgb>

class MainView;
class QKeyEvent;
class QMouseEvent;
class QPainter;

// An editing tool: receives the view's mouse events in image coordinates and
// the keys the view does not take itself, supplies a cursor and may paint an
// overlay. Tools only ask the view for repaints; they never paint the screen.
class LayerTool : public QObject
{
    Q_OBJECT

public:
    explicit LayerTool(MainView *view);

    virtual QCursor cursor() const;
    virtual void mousePressEvent(QMouseEvent *event) = 0;
    virtual void mouseMoveEvent(QMouseEvent *event) = 0;
    virtual void mouseReleaseEvent(QMouseEvent *event) = 0;
    virtual void paint(QPainter *painter);
    virtual void keyPressEvent(QKeyEvent *event);
    virtual void keyReleaseEvent(QKeyEvent *event);

    // The view calls this when the tool stops being current (another tool, a
    // temporary pan): a gesture in progress is completed as far as it got,
    // since the tool will not see the rest of it.
    virtual void finishGesture();
    // The view calls this when its document changes: a gesture in progress
    // belongs to the old document and is thrown away.
    virtual void dropGesture();

    void setColor(QRgb newColor);

    // Overlay lines are about five widget pixels wide at every zoom.
    int overlayPenWidth() const;

    MainView *const view;
    QRgb color = maskColor;
};
