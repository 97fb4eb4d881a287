#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

// Lets a few plain keys reach the window's shortcuts while a text-taking widget
// has the focus. A spin box claims every printable key for its text, so "[",
// "]" and the tool letters would do nothing there; digits, editing keys and
// every other key still go into the widget.
class ShortcutPassage : public QObject
{
    Q_OBJECT

public:
    ShortcutPassage(const QList<QKeySequence> &keys, QObject *parent);

    // Watches widget and every widget inside it.
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QKeySequence> keys;
};
