/*
 * Places a word-wrapping caption beside a slider and a spin box, mirrors the value between the two
 * controls and re-emits the slider's valueChanged as the widget's own.
 */
#include "widgets/SliderSpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

SliderSpinBox::SliderSpinBox(QWidget *parent)
    : QWidget(parent)
{
    label = new QLabel(this);
    label->setWordWrap(true);

    slider = new QSlider(Qt::Horizontal, this);
    spinBox = new QSpinBox(this);
    // Copied once, from QSlider's default 0 to 99; later range changes must be made on both
    // controls.
    spinBox->setRange(slider->minimum(), slider->maximum());

    // Both setters ignore an unchanged value, so the pair settles after one exchange.
    connect(slider, &QSlider::valueChanged, this, &SliderSpinBox::valueChanged);
    connect(slider, &QSlider::valueChanged, spinBox, &QSpinBox::setValue);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);

    auto *controls = new QHBoxLayout;
    controls->addWidget(slider);
    controls->addWidget(spinBox);

    auto *layout = new QHBoxLayout;
    layout->addWidget(label);
    layout->addLayout(controls);
    setLayout(layout);

    const QMargins margins = layout->contentsMargins();
    // Top and bottom margins are zeroed, keeping the sides.
    layout->setContentsMargins(margins.left(), 0, margins.right(), 0);
}
