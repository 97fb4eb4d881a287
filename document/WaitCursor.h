#pragma once

#include <QApplication>
#include <QCursor>

// Shows the wait cursor while the GUI thread is busy for a noticeable time, and
// restores the previous one on every way out of the scope, exceptions included.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }

    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
