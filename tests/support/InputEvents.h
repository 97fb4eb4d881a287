#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// Hand-built input events. QTest's mouse moves cannot hold buttons in Qt 5, and
// its key clicks cannot mark a key as auto-repeated, so tests build the events.
namespace InputEvents {

// The screen position is the widget position shifted by a fixed amount, so
// tests can tell the two apart.
inline QPointF screenOf(const QPointF &pos)
{
    return pos + QPointF(1000, 500);
}

inline void mouse(QWidget *widget, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, pos, screenOf(pos), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonPress, pos, button, button, modifiers);
}

// A move with the given buttons held (Qt::NoButton: hovering).
inline void move(QWidget *widget, const QPointF &pos, Qt::MouseButtons buttons = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseMove, pos, Qt::NoButton, buttons, modifiers);
}

inline void release(QWidget *widget, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
}

inline void drag(QWidget *widget, const QList<QPointF> &points, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(widget, points.first(), Qt::LeftButton, modifiers);
    for (int i = 1; i < points.size(); ++i)
        move(widget, points[i], Qt::LeftButton, modifiers);
    release(widget, points.last(), Qt::LeftButton, modifiers);
}

inline void key(QWidget *widget, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(widget, &event);
}

inline void keyPress(QWidget *widget, int k, bool autoRepeat = false)
{
    key(widget, QEvent::KeyPress, k, autoRepeat);
}

inline void keyRelease(QWidget *widget, int k, bool autoRepeat = false)
{
    key(widget, QEvent::KeyRelease, k, autoRepeat);
}

// One wheel turn of delta eighths of a degree (120: one notch forward).
inline void wheel(QWidget *widget, const QPointF &pos, int delta)
{
    QWheelEvent event(pos, screenOf(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace InputEvents
