#pragma once

#include <QAbstractButton>
#include <QDialog>

class QDialogButtonBox;
class QLabel;

// The application's message box: the caller sets the text on `label` and adds
// buttons with their roles to `buttonBox`; exec() returns the clicked button's
// role, or 0 (the rejected result) when the dialog is closed without a button.
class MessageDlg : public QDialog
{
    Q_OBJECT

public:
    explicit MessageDlg(QWidget *parent = nullptr);

    QLabel *label = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

public slots:
    void clicked(QAbstractButton *button);
};
