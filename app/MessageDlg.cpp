/*
 * Builds the message dialog as a label over a button box with a 10-pixel gap. A button click ends
 * exec() with that button's role as the result.
 */
#include "app/MessageDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

MessageDlg::MessageDlg(QWidget *parent)
    : QDialog(parent)
{
    label = new QLabel(this);
    buttonBox = new QDialogButtonBox(this);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &MessageDlg::clicked);

    auto *layout = new QVBoxLayout;
    layout->addWidget(label);
    layout->addSpacing(10);
    layout->addWidget(buttonBox);
    setLayout(layout);

    // This removes the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void MessageDlg::clicked(QAbstractButton *button)
{
    done(buttonBox->buttonRole(button));
}
