#pragma once

#include <QDialogButtonBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the next modal dialog that a test opens with exec(): a timer polls
// for the application's active modal widget and, once it shows, lets the test
// look at it and then clicks a button, presses Escape or closes the window.
// Arm it before the call that blocks in exec().
class ModalDialogAnswerer : public QObject
{
    Q_OBJECT

public:
    using Inspector = std::function<void(QWidget *dialog)>;
    using Answer = std::function<void(QWidget *dialog)>;

    explicit ModalDialogAnswerer(QObject *parent = nullptr);

    // Clicks the visible button whose text, without "&" mnemonics, equals text.
    // A dialog without that button fails the running test, and is closed.
    void clickButton(const QString &text, Inspector inspect = {});
    void clickStandardButton(QDialogButtonBox::StandardButton button, Inspector inspect = {});
    void pressEscape(Inspector inspect = {});
    // Like the title bar's close button.
    void closeWindow(Inspector inspect = {});
    void answerWith(Answer answer, Inspector inspect = {});

    // True once a dialog was found and the answer given.
    bool answered() const { return answeredDialog; }
    // False when the answer named a button the dialog did not have (the test
    // has failed then).
    bool buttonFound() const { return foundButton; }
    // Answers only a dialog of this class (or a subclass), passing over others
    // such as a progress dialog that shows first; null answers any.
    void onlyFor(const char *dialogClass) { className = dialogClass; }
    // Gives up after this long without a modal widget (the default is 5 s).
    void setTimeout(int milliseconds) { timeoutMs = milliseconds; }

private:
    void arm(Answer answer, Inspector inspect);
    void missingButton(QWidget *dialog, const QString &name);
    void poll();

    QTimer timer;
    Answer pendingAnswer;
    Inspector pendingInspect;
    int timeoutMs = 5000;
    int waitedMs = 0;
    bool answeredDialog = false;
    bool foundButton = true;
    const char *className = nullptr;
};
