/*
 * An event filter that lets a fixed list of key sequences pass from the watched widgets to the
 * window's shortcuts. It does this by leaving their ShortcutOverride events unaccepted and
 * consuming them, while every other key and event goes on as usual.
 */
#include "app/ShortcutPassage.h"

#include <QKeyEvent>
#include <QWidget>

ShortcutPassage::ShortcutPassage(const QList<QKeySequence> &keys, QObject *parent)
    : QObject(parent)
    , keys(keys)
{
}

void ShortcutPassage::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    // Only the children present now are watched; widgets added inside later are not.
    for (QWidget *inner : widget->findChildren<QWidget *>())
        inner->installEventFilter(this);
}

bool ShortcutPassage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped so that a keypad key matches the sequence of the main key with
    // the same symbol.
    const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
    if (!keys.contains(pressed))
        return false;
    // Not accepted: the shortcut map gets the key instead of the widget.
    event->ignore();
    return true;
}
