#pragma once

#include <QDialog>

class QLabel;

// The About box: application icon, product name and version, copyright notice
// and a link to the maker's site, which opens in the browser.
class AboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDlg(QWidget *parent = nullptr);

    QLabel *productLabel = nullptr;
    QLabel *webLabel = nullptr;
    QLabel *iconLabel = nullptr;
};
