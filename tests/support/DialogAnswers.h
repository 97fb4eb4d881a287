#pragma once

#include "tests/support/ModalDialogAnswerer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>

// Picks a filter as the user does, so that the dialog hears of it.
inline void chooseFilter(QFileDialog *dialog, const QString &filter)
{
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    const int index = types ? types->findText(filter) : -1;
    if (index < 0) {
        dialog->selectNameFilter(filter);
        return;
    }
    // The combo box's signals, as a click on an entry sends them.
    types->setCurrentIndex(index);
    emit types->activated(index);
    QMetaObject::invokeMethod(types, "activated", Q_ARG(QString, filter));
}

// Answers the next file dialog with a file name (and a filter), or cancels it
// when the name is empty; what the dialog offered is kept for the test.
struct FileDialogAnswer
{
    void arm(ModalDialogAnswerer &answerer, const QString &name, const QString &filter = QString())
    {
        answerer.onlyFor("QFileDialog");
        answerer.answerWith([=](QWidget *widget) {
            auto *dialog = static_cast<QFileDialog *>(widget);
            offeredFilter = dialog->selectedNameFilter();
            offeredFiles = dialog->selectedFiles();
            offeredDirectory = dialog->directory().absolutePath();
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                offeredName = edit->text();
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            if (!filter.isEmpty())
                chooseFilter(dialog, filter);
            if (asTyped)
                dialog->setDefaultSuffix(QString());
            // selectFile() leaves the name field alone while it has the focus.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(name);
            else
                dialog->selectFile(name);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    // Confirms the name as typed, without the filter's suffix, as a desktop's own
    // dialog may; its question about replacing a file is about that name.
    bool asTyped = false;

    QString offeredFilter;
    QStringList offeredFiles;
    QString offeredDirectory;
    QString offeredName;   // as the name field shows it
};

// Answers the next message box (the save question or an error) and keeps its text.
struct MessageAnswer
{
    void arm(ModalDialogAnswerer &answerer, const QString &button)
    {
        answerer.onlyFor("MessageDlg");
        auto inspect = [this](QWidget *dialog) {
            text = dialog->findChild<QLabel *>()->text();
            buttons.clear();
            if (const auto *box = dialog->findChild<QDialogButtonBox *>()) {
                for (QAbstractButton *button : box->buttons())
                    buttons << QStringLiteral("%1:%2").arg(button->text()).arg(int(box->buttonRole(button)));
            }
        };
        if (button == QLatin1String("Escape"))
            answerer.pressEscape(inspect);
        else if (button == QLatin1String("Close"))
            answerer.closeWindow(inspect);
        else
            answerer.clickButton(button, inspect);
    }
    QString text;
    QStringList buttons;   // "text:role" of each, in the box's order
};
