/*
 * Every answer method goes through arm(), which stores the answer and the optional inspector,
 * resets the outcome flags and starts a 10 ms timer. poll() waits for a visible active modal
 * widget of the wanted class, then runs the inspector and then the answer. A button answer that
 * finds nothing fails the test in missingButton() and closes the dialog.
 */
#include "tests/support/ModalDialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

constexpr int pollIntervalMs = 10;

// Takes the text by value so the mnemonic markers can be removed in place; "&Save" then compares
// equal to "Save".
QString plainText(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

ModalDialogAnswerer::ModalDialogAnswerer(QObject *parent)
    : QObject(parent)
{
    timer.setInterval(pollIntervalMs);
    connect(&timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
}

void ModalDialogAnswerer::clickButton(const QString &text, Inspector inspect)
{
    // Only the first visible match is clicked; hidden buttons with the same text are passed over.
    arm([this, text](QWidget *dialog) {
        const auto buttons = dialog->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (button->isVisible() && plainText(button->text()) == text) {
                button->click();
                return;
            }
        }
        missingButton(dialog, text);
    }, std::move(inspect));
}

void ModalDialogAnswerer::clickStandardButton(QDialogButtonBox::StandardButton which, Inspector inspect)
{
    arm([this, which](QWidget *dialog) {
        const auto boxes = dialog->findChildren<QDialogButtonBox *>();
        for (QDialogButtonBox *box : boxes) {
            // button() is null when this box lacks that role, so the search goes on to the next
            // box.
            if (QAbstractButton *button = box->button(which)) {
                button->click();
                return;
            }
        }
        missingButton(dialog, QStringLiteral("standard button %1").arg(int(which)));
    }, std::move(inspect));
}

void ModalDialogAnswerer::pressEscape(Inspector inspect)
{
    arm([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, std::move(inspect));
}

void ModalDialogAnswerer::closeWindow(Inspector inspect)
{
    arm([](QWidget *dialog) { dialog->close(); }, std::move(inspect));
}

void ModalDialogAnswerer::answerWith(Answer answer, Inspector inspect)
{
    arm(std::move(answer), std::move(inspect));
}

void ModalDialogAnswerer::missingButton(QWidget *dialog, const QString &name)
{
    // Closing the dialog anyway ends its exec() with 0, which is also the role
    // of an accepting button: without the failure a missing button would pass.
    foundButton = false;
    const QString message = QStringLiteral("the %1 has no button \"%2\"")
                                .arg(QString::fromLatin1(dialog->metaObject()->className()), name);
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    dialog->close();
}

void ModalDialogAnswerer::arm(Answer answer, Inspector inspect)
{
    pendingAnswer = std::move(answer);
    pendingInspect = std::move(inspect);
    answeredDialog = false;
    foundButton = true;
    waitedMs = 0;
    timer.start();
}

void ModalDialogAnswerer::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    // Polling goes on while no modal widget shows, or while the one shown is of another class;
    // after timeoutMs of this the timer stops and answered() stays false.
    if (!dialog || !dialog->isVisible() || (className && !dialog->inherits(className))) {
        waitedMs += pollIntervalMs;
        if (waitedMs >= timeoutMs)
            timer.stop();
        return;
    }
    timer.stop();
    // The inspector runs first, while the dialog is still open to be looked at.
    if (pendingInspect)
        pendingInspect(dialog);
    answeredDialog = true;
    pendingAnswer(dialog);
}
