#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <QtTest>

// Shows a widget and records the areas of the paint events it receives, so that a
// test sees which parts a change asked to repaint (a grab repaints everything and
// would hide a missing update()).
class RepaintRecorder : public QObject
{
public:
    explicit RepaintRecorder(QWidget *widget)
        : widget(widget)
    {
        widget->show();
        exposed = QTest::qWaitForWindowExposed(widget);
        widget->installEventFilter(this);
        take();
    }

    ~RepaintRecorder() override { widget->removeEventFilter(this); }

    // Delivers the repaints asked for so far and returns the area they covered since
    // the last call.
    QRegion take()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QRegion area = painted;
        painted = QRegion();
        return area;
    }

    bool exposed = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == widget && event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }

private:
    QWidget *widget;
    QRegion painted;
};
