#include "app/MessageDlg.h"
#include "app/QualityDlg.h"
#include "document/Settings.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/ModalDialogAnswerer.h"
#include "widgets/SliderSpinBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <memory>

class ShellDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messageDlgIsBuiltEmpty();
    void messageDlgReturnsRoleOfClickedButton_data();
    void messageDlgReturnsRoleOfClickedButton();
    void messageDlgClosedWithoutButtonReturnsZero_data();
    void messageDlgClosedWithoutButtonReturnsZero();

    void qualityDlgShowsStoredQuality_data();
    void qualityDlgShowsStoredQuality();
    void qualityDlgOkStoresValueForNextDialog();
    void qualityDlgOkStoresClampedValue();
    void qualityDlgLeftWithoutOkStoresNothing_data();
    void qualityDlgLeftWithoutOkStoresNothing();
    void qualityDlgLooksAsIntended();

private:
    std::unique_ptr<IsolatedSettings> settings;
};

namespace {

// The save question's three buttons, in the order the main window adds them.
void addSaveQuestionButtons(MessageDlg &dialog)
{
    dialog.label->setText(QStringLiteral("The image has been modified.\nDo you want to save your changes?"));
    dialog.buttonBox->addButton(QStringLiteral("Yes"), QDialogButtonBox::YesRole);
    dialog.buttonBox->addButton(QStringLiteral("No"), QDialogButtonBox::NoRole);
    dialog.buttonBox->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
}

int qualityShownOnOpen()
{
    int shown = -1;
    QualityDlg dialog;
    ModalDialogAnswerer answerer;
    answerer.pressEscape([&shown, &dialog](QWidget *) {
        QCOMPARE(dialog.qualityBox->spinBox->value(), dialog.qualityBox->slider->value());
        shown = dialog.qualityBox->slider->value();
    });
    dialog.exec();
    return shown;
}

} // namespace

void ShellDialogsTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
}

void ShellDialogsTest::cleanup()
{
    settings.reset();
}

void ShellDialogsTest::messageDlgIsBuiltEmpty()
{
    QWidget parent;
    MessageDlg dialog(&parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QVERIFY(dialog.label->text().isEmpty());
    QVERIFY(!dialog.label->wordWrap());
    QVERIFY(dialog.buttonBox->buttons().isEmpty());
    QCOMPARE(dialog.buttonBox->orientation(), Qt::Horizontal);
    QVERIFY(dialog.windowTitle().isEmpty());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // A message box grows with its text: no fixed size.
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetDefaultConstraint);
}

void ShellDialogsTest::messageDlgReturnsRoleOfClickedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << "Yes" << int(QDialogButtonBox::YesRole);
    QTest::newRow("No") << "No" << int(QDialogButtonBox::NoRole);
    QTest::newRow("Cancel") << "Cancel" << int(QDialogButtonBox::RejectRole);
}

void ShellDialogsTest::messageDlgReturnsRoleOfClickedButton()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    MessageDlg dialog;
    addSaveQuestionButtons(dialog);
    ModalDialogAnswerer answerer;
    answerer.clickButton(button);
    QCOMPARE(dialog.exec(), result);
    QVERIFY(answerer.answered());
    QVERIFY(answerer.buttonFound());

    // The error report's single "OK" has AcceptRole, 0.
    MessageDlg report;
    report.label->setText(QStringLiteral("Cannot read file x.png."));
    report.buttonBox->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    answerer.clickButton(QStringLiteral("OK"));
    QCOMPARE(report.exec(), int(QDialogButtonBox::AcceptRole));
    QVERIFY(answerer.buttonFound());
}

void ShellDialogsTest::messageDlgClosedWithoutButtonReturnsZero_data()
{
    QTest::addColumn<bool>("withButtons");
    QTest::addColumn<bool>("escape");
    QTest::newRow("save question, Escape") << true << true;
    QTest::newRow("save question, close button") << true << false;
    QTest::newRow("no buttons, Escape") << false << true;
    QTest::newRow("no buttons, close button") << false << false;
}

void ShellDialogsTest::messageDlgClosedWithoutButtonReturnsZero()
{
    QFETCH(bool, withButtons);
    QFETCH(bool, escape);
    MessageDlg dialog;
    if (withButtons)
        addSaveQuestionButtons(dialog);
    ModalDialogAnswerer answerer;
    if (escape)
        answerer.pressEscape();
    else
        answerer.closeWindow();
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(answerer.answered());
}

void ShellDialogsTest::qualityDlgShowsStoredQuality_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("nothing stored") << QVariant() << 85;
    QTest::newRow("in range") << QVariant(60) << 60;
    QTest::newRow("above range") << QVariant(150) << 100;
    QTest::newRow("below range") << QVariant(5) << 10;
    QTest::newRow("not a number") << QVariant(QStringLiteral("high")) << 10;
}

void ShellDialogsTest::qualityDlgShowsStoredQuality()
{
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("Settings/DefaultQuality"), stored);
    QCOMPARE(qualityShownOnOpen(), shown);
    // Showing writes nothing, and the accessor passes the stored value on unclamped.
    QCOMPARE(QSettings().value(QStringLiteral("Settings/DefaultQuality")).toString(), stored.toString());
    QCOMPARE(QualityDlg::savedQuality(), stored.isValid() ? stored.toInt() : 85);
}

void ShellDialogsTest::qualityDlgOkStoresValueForNextDialog()
{
    QualityDlg dialog;
    ModalDialogAnswerer answerer;
    answerer.clickStandardButton(QDialogButtonBox::Ok,
                                 [&dialog](QWidget *) { dialog.qualityBox->slider->setValue(60); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answerer.buttonFound());
    QCOMPARE(QSettings().value(QStringLiteral("Settings/DefaultQuality")).toInt(), 60);
    QCOMPARE(QualityDlg::savedQuality(), 60);
    QCOMPARE(qualityShownOnOpen(), 60);
}

void ShellDialogsTest::qualityDlgOkStoresClampedValue()
{
    QSettings().setValue(QStringLiteral("Settings/DefaultQuality"), 150);
    QualityDlg dialog;
    ModalDialogAnswerer answerer;
    answerer.clickStandardButton(QDialogButtonBox::Ok);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(QualityDlg::savedQuality(), 100);
}

void ShellDialogsTest::qualityDlgLeftWithoutOkStoresNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close button") << 2;
}

void ShellDialogsTest::qualityDlgLeftWithoutOkStoresNothing()
{
    QFETCH(int, how);
    QSettings().setValue(QStringLiteral("Settings/DefaultQuality"), 70);
    QualityDlg dialog;
    ModalDialogAnswerer answerer;
    const auto moveSlider = [&dialog](QWidget *) { dialog.qualityBox->slider->setValue(20); };
    if (how == 0)
        answerer.clickStandardButton(QDialogButtonBox::Cancel, moveSlider);
    else if (how == 1)
        answerer.pressEscape(moveSlider);
    else
        answerer.closeWindow(moveSlider);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(answerer.answered());
    QCOMPARE(QualityDlg::savedQuality(), 70);
}

void ShellDialogsTest::qualityDlgLooksAsIntended()
{
    QualityDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Quality"));
    QCOMPARE(dialog.qualityBox->label->text(), QStringLiteral("Quality"));
    QCOMPARE(dialog.qualityBox->slider->minimum(), 10);
    QCOMPARE(dialog.qualityBox->slider->maximum(), 100);
    QCOMPARE(dialog.qualityBox->spinBox->minimum(), 10);
    QCOMPARE(dialog.qualityBox->spinBox->maximum(), 100);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

QTEST_MAIN(ShellDialogsTest)
#include "shell_dialogs_test.moc"
