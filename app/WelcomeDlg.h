#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// Greets the user at start-up: a newsletter subscription by e-mail, the maker's
// Facebook and Twitter pages, and the check box that stops the greeting. Only
// OK stores the check box; the other buttons open pages and leave it open.
class WelcomeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit WelcomeDlg(QWidget *parent = nullptr);

    // Whether the dialog opens after the main window's first show; true when nothing is stored.
    static bool showOnStartup();

    QLineEdit *emailEdit = nullptr;
    QCheckBox *showOnStartupBox = nullptr;

public slots:
    void subscribe();
    void facebook();
    void twitter();
    void accepted();
    void setShowOnStartup(bool show);
};
