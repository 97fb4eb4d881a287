#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;

// A caption, a horizontal slider and a spin box over one range, kept in step.
// Users set the caption, both ranges and the slider's value on the members
// directly and read the value from the slider.
class SliderSpinBox : public QWidget
{
    Q_OBJECT

public:
    explicit SliderSpinBox(QWidget *parent = nullptr);

    QSlider *slider = nullptr;
    QSpinBox *spinBox = nullptr;
    QLabel *label = nullptr;

signals:
    void valueChanged(int value);
};
