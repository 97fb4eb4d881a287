#pragma once

#include <QDialog>

class SliderSpinBox;

// Asks for the JPEG quality (10 to 100) and stores it only when accepted.
class QualityDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QualityDlg(QWidget *parent = nullptr);

    // The stored quality as it is, unclamped; 85 when nothing is stored.
    static int savedQuality();

    SliderSpinBox *qualityBox = nullptr;

public slots:
    void accepted();
};
