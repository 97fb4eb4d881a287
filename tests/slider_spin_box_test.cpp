/*
 * Checks a control that pairs a word-wrapped label, a horizontal slider and a spin box, driving it
 * the way a window and a user do and reading results back from its public child widgets and its
 * valueChanged signal. Each test builds its own control, and the ones that click or type show it
 * first so that simulated events reach the spin box. Together the tests pin down the coupling: a
 * change on either widget appears on the other, the signal fires once for a real change and not at
 * all for an unchanged value, and the slider's range clamps what is shown.
 */
#include "widgets/SliderSpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

class SliderSpinBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void newControlRunsOverDefaultSliderRange();
    void upArrowStepsSliderAndEmitsOnce();
    void settingUnchangedValueEmitsNothing();
    void typedValueReachesSlider();
    void sliderValueIsClampedAndMirrored();
    void layoutHasNoVerticalMargins();
};

namespace {

// The control as the main window sets up the marker size.
void setUpMarkerSize(SliderSpinBox &control)
{
    control.label->setText(QStringLiteral("Marker\nSize"));
    control.spinBox->setRange(1, 500);
    control.slider->setRange(1, 500);
    // Only the slider is given 40, after its range is set. The spin box must show the same value
    // through the control itself, so one up-arrow click from 40 gives 41 on both.
    control.slider->setValue(40);
}

void clickUpArrow(QSpinBox *spinBox)
{
    // Fills the style option as the spin box would, so the style returns the up button's real
    // rectangle under any platform style, and the click lands on its centre.
    QStyleOptionSpinBox option;
    option.initFrom(spinBox);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.buttonSymbols = spinBox->buttonSymbols();
    // Both steps are marked enabled so the style lays the arrows out as active; 40 within 1..500
    // allows both anyway.
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = spinBox->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                      QStyle::SC_SpinBoxUp, spinBox);
    QTest::mouseClick(spinBox, Qt::LeftButton, Qt::NoModifier, up.center());
}

} // namespace

void SliderSpinBoxTest::newControlRunsOverDefaultSliderRange()
{
    // A control with no setup must show QSlider's and QSpinBox's default range of 0 to 99, an
    // empty label that wraps, and all three children parented to the control.
    SliderSpinBox control;
    QCOMPARE(control.slider->orientation(), Qt::Horizontal);
    QCOMPARE(control.slider->minimum(), 0);
    QCOMPARE(control.slider->maximum(), 99);
    QCOMPARE(control.spinBox->minimum(), 0);
    QCOMPARE(control.spinBox->maximum(), 99);
    QVERIFY(control.label->text().isEmpty());
    QVERIFY(control.label->wordWrap());
    for (QWidget *child : {static_cast<QWidget *>(control.slider),
                           static_cast<QWidget *>(control.spinBox),
                           static_cast<QWidget *>(control.label)})
        QCOMPARE(child->parentWidget(), &control);
}

void SliderSpinBoxTest::upArrowStepsSliderAndEmitsOnce()
{
    SliderSpinBox control;
    setUpMarkerSize(control);
    control.show();
    // Mouse clicks need a mapped window; without this wait the click could arrive before the spin
    // box has its geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy spy(&control, &SliderSpinBox::valueChanged);

    clickUpArrow(control.spinBox);

    QCOMPARE(control.slider->value(), 41);
    QCOMPARE(control.spinBox->value(), 41);
    // Both widgets changed, yet exactly one valueChanged is expected, and it carries the new value
    // 41.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 41);
}

void SliderSpinBoxTest::settingUnchangedValueEmitsNothing()
{
    SliderSpinBox control;
    setUpMarkerSize(control);
    QSignalSpy spy(&control, &SliderSpinBox::valueChanged);

    // Setting either widget to the 40 it already holds must not emit.
    control.slider->setValue(40);
    control.spinBox->setValue(40);
    QCOMPARE(spy.count(), 0);

    // Code that moves the slider is heard like the user.
    control.slider->setValue(250);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 250);
    QCOMPARE(control.spinBox->value(), 250);
}

void SliderSpinBoxTest::typedValueReachesSlider()
{
    SliderSpinBox control;
    setUpMarkerSize(control);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy spy(&control, &SliderSpinBox::valueChanged);

    control.spinBox->setFocus();
    control.spinBox->selectAll();
    // selectAll makes the typed keys replace the shown 40 instead of adding to it, and Return
    // commits the text.
    QTest::keyClicks(control.spinBox, QStringLiteral("123"));
    QTest::keyClick(control.spinBox, Qt::Key_Return);

    QCOMPARE(control.slider->value(), 123);
    // Only the last emission is checked, because typing may first pass through values such as 1
    // and 12.
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toInt(), 123);
}

void SliderSpinBoxTest::sliderValueIsClampedAndMirrored()
{
    SliderSpinBox control;
    control.spinBox->setRange(10, 100);
    control.slider->setRange(10, 100);
    // Each pair is a value set and the value expected. With the range 10..100, 150 becomes 100, 5
    // and 0 become 10, and 60 stays; the spin box must show the clamped value.
    for (const auto &[stored, shown] : {std::pair{150, 100}, {5, 10}, {0, 10}, {60, 60}}) {
        control.slider->setValue(stored);
        QCOMPARE(control.slider->value(), shown);
        QCOMPARE(control.spinBox->value(), shown);
    }
}

void SliderSpinBoxTest::layoutHasNoVerticalMargins()
{
    SliderSpinBox control;
    auto *outer = qobject_cast<QHBoxLayout *>(control.layout());
    QVERIFY(outer);
    // The outer row has zero top and bottom margins but keeps the style's left margin. It holds
    // the label first, then a nested row of slider and spin box.
    QCOMPARE(outer->contentsMargins().top(), 0);
    QCOMPARE(outer->contentsMargins().bottom(), 0);
    QCOMPARE(outer->contentsMargins().left(),
             control.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &control));
    QCOMPARE(outer->itemAt(0)->widget(), control.label);
    auto *inner = qobject_cast<QHBoxLayout *>(outer->itemAt(1)->layout());
    QVERIFY(inner);
    QCOMPARE(inner->itemAt(0)->widget(), control.slider);
    QCOMPARE(inner->itemAt(1)->widget(), control.spinBox);
}

QTEST_MAIN(SliderSpinBoxTest)
#include "slider_spin_box_test.moc"
