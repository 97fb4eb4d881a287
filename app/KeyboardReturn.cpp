#include "app/KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

KeyboardReturn::KeyboardReturn(QWidget *window)
    : QObject(window)
    , window(window)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyboardReturn::focusWindowChanged);
    qApp->installEventFilter(this);
}

bool KeyboardReturn::eventFilter(QObject *watched, QEvent *event)
{
    // Only while the program has the keyboard: a dialog closed while the user
    // works in another program must not take it from there. The dialog itself
    // may not have it yet, its activation still on the way.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && QGuiApplication::focusWindow()) {
        const auto *hidden = static_cast<QWidget *>(watched);
        if (hidden != window && (hidden->windowType() == Qt::Dialog || hidden->windowType() == Qt::Sheet))
            giveBackSoon();
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardReturn::focusWindowChanged(QWindow *focus)
{
    // A window still shown lost the keyboard to another program, by the user's
    // choice; one that went away took it with it.
    if (!focus && (!keyboardWindow || !keyboardWindow->isVisible()))
        giveBackSoon();
    keyboardWindow = focus;
}

void KeyboardReturn::giveBackSoon()
{
    if (pending)
        return;
    pending = true;
    // Once the dialog's caller has gone on, which may close the next dialog too.
    QTimer::singleShot(0, this, &KeyboardReturn::giveBack);
}

void KeyboardReturn::giveBack()
{
    pending = false;
    if (!window->isVisible() || window->isMinimized())
        return;
    // Asked for even where it seems to be already: the window system may still
    // be on its way to give it to no window.
    QWidget *next = QApplication::activeModalWidget();
    (next && next->isVisible() ? next : window)->activateWindow();
}
