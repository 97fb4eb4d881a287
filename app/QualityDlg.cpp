/*
 * Offers a quality control whose slider and spin box are bounded by the settings' JPEG quality
 * range, starts the slider at the stored quality, and writes the slider's value to the settings
 * only when OK is pressed; Cancel closes the dialog without storing anything.
 */
#include "app/QualityDlg.h"

#include "document/Settings.h"
#include "widgets/SliderSpinBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

QualityDlg::QualityDlg(QWidget *parent)
    : QDialog(parent)
{
    const int quality = savedQuality();

    qualityBox = new SliderSpinBox(this);
    qualityBox->spinBox->setRange(Settings::minJpegQuality, Settings::maxJpegQuality);
    qualityBox->slider->setRange(Settings::minJpegQuality, Settings::maxJpegQuality);
    qualityBox->label->setText(tr("Quality"));
    // The slider clamps a stored value outside the range; OK then stores the clamped one.
    qualityBox->slider->setValue(quality);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes through accepted() rather than straight to accept(), so that the value is stored
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QualityDlg::accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &QualityDlg::reject);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));

    auto *layout = new QVBoxLayout;
    layout->addWidget(qualityBox);
    layout->addWidget(buttons);
    setLayout(layout);

    setWindowTitle(tr("Quality"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A fixed size constraint holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int QualityDlg::savedQuality()
{
    return Settings::jpegQuality();
}

void QualityDlg::accepted()
{
    Settings::setJpegQuality(qualityBox->slider->value());
    accept();
}
