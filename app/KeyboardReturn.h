#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Gives the keyboard back when a dialog that had it closes and the window
// system hands it to no window, as some window managers do when a file dialog
// and the question over it close together: the window's shortcuts would do
// nothing until the user clicked the window. The keyboard goes to the dialog
// still open below, or else to the window.
class KeyboardReturn : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardReturn(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusWindowChanged(QWindow *focus);
    void giveBackSoon();
    void giveBack();

    QWidget *window;
    QPointer<QWindow> keyboardWindow;   // the last window that had the keyboard
    bool pending = false;
};
