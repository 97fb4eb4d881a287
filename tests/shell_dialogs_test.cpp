/*
 * Tests the program's stand-alone dialogs (message, JPEG quality, language preferences, welcome,
 * about) and its fixed web addresses. Each test gets fresh isolated settings from init().
 * ModalDialogAnswerer answers a modal dialog once it is shown, by a button, Escape or the close
 * button, and can first run a callback with the shown widget to change or read its controls.
 * OpenedUrls collects the addresses the dialogs ask to open. Each test checks what exec() returns
 * and which settings were or were not written; the helpers below open a dialog, record what it
 * shows and leave it with Escape.
 */
#include "app/AboutDlg.h"
#include "app/MessageDlg.h"
#include "app/QualityDlg.h"
#include "app/SettingsDlg.h"
#include "app/WebAddresses.h"
#include "app/WelcomeDlg.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/ModalDialogAnswerer.h"
#include "tests/support/OpenedUrls.h"
#include "widgets/SliderSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

class ShellDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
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

    void settingsDlgListsEveryCatalogue();
    void settingsDlgShowsStoredLocale_data();
    void settingsDlgShowsStoredLocale();
    void settingsDlgOkStoresSelectedLocale_data();
    void settingsDlgOkStoresSelectedLocale();
    void settingsDlgLeftWithoutOkStoresNothing_data();
    void settingsDlgLeftWithoutOkStoresNothing();
    void settingsDlgLooksAsIntended();

    void welcomeDlgBoxShowsStoredSetting_data();
    void welcomeDlgBoxShowsStoredSetting();
    void welcomeDlgOkStoresBox_data();
    void welcomeDlgOkStoresBox();
    void welcomeDlgLeftWithoutOkStoresNothing_data();
    void welcomeDlgLeftWithoutOkStoresNothing();
    void welcomeDlgSubscribeSendsValuesAsTyped_data();
    void welcomeDlgSubscribeSendsValuesAsTyped();
    void welcomeDlgRefusesEmptyEmail();
    void welcomeDlgButtonsOpenPagesAndKeepItOpen();
    void welcomeDlgLooksAsIntended();

    void aboutDlgShowsProductAndLink();
    void aboutDlgLinkOpensInBrowser();
    void aboutDlgLooksAsIntended();

    void webAddressesAreFixed();

private:
    // Created in init() and released in cleanup(), so settings written by one test never reach the
    // next.
    std::unique_ptr<IsolatedSettings> settings;
};

namespace {

// The save question's three buttons, in the order the main window adds them.
void addSaveQuestionButtons(MessageDlg &dialog)
{
    // Roles matter more than texts here: MessageDlg::exec() returns the role of the clicked
    // button, so Yes, No and Cancel give YesRole, NoRole and RejectRole.
    dialog.label->setText(QStringLiteral("The image has been modified.\nDo you want to save your changes?"));
    dialog.buttonBox->addButton(QStringLiteral("Yes"), QDialogButtonBox::YesRole);
    dialog.buttonBox->addButton(QStringLiteral("No"), QDialogButtonBox::NoRole);
    dialog.buttonBox->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
}

// Returns the quality the dialog shows when opened, or -1 if the answerer never ran. The callback
// also requires the spin box and the slider to agree, so the two halves of the SliderSpinBox
// cannot show different values.
int qualityShownOnOpen()
{
    int shown = -1;
    QualityDlg dialog;
    ModalDialogAnswerer answerer;
    // The callback runs while exec() is blocking, after the dialog is shown and before Escape
    // closes it; shown and dialog are captured by reference because both outlive exec().
    answerer.pressEscape([&shown, &dialog](QWidget *) {
        QCOMPARE(dialog.qualityBox->spinBox->value(), dialog.qualityBox->slider->value());
        shown = dialog.qualityBox->slider->value();
    });
    dialog.exec();
    return shown;
}

// findChildren() searches the whole widget tree, so buttons inside nested layouts or group boxes
// are found too. The first exact text match wins, and null means none.
QPushButton *buttonWithText(QWidget *dialog, const QString &text)
{
    const auto buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Pairs of shown text and the code stored under Qt::UserRole, in the combo box's order, so order
// and codes are both compared.
QList<QPair<QString, QString>> languageEntries(const SettingsDlg &dialog)
{
    QList<QPair<QString, QString>> entries;
    for (int i = 0; i < dialog.languageBox->count(); ++i)
        entries.append({dialog.languageBox->itemText(i), dialog.languageBox->itemData(i, Qt::UserRole).toString()});
    return entries;
}

// Same pattern as qualityShownOnOpen(): an empty string means the dialog was never shown.
QString localeShownOnOpen()
{
    QString shown;
    SettingsDlg dialog;
    ModalDialogAnswerer answerer;
    answerer.pressEscape([&shown, &dialog](QWidget *) { shown = dialog.selectedLocale(); });
    dialog.exec();
    return shown;
}

bool welcomeBoxCheckedOnOpen()
{
    bool checked = false;
    WelcomeDlg dialog;
    ModalDialogAnswerer answerer;
    // Reads the box while the dialog is open, so what is checked is the state built from the
    // settings; false also results if the callback never ran.
    answerer.pressEscape([&checked, &dialog](QWidget *) { checked = dialog.showOnStartupBox->isChecked(); });
    dialog.exec();
    return checked;
}

// The query as a web server's form handler reads it: split at "&" and the
// first "=", then "+" as a space, then percent-decoding as UTF-8. A value that
// comes back different here would reach the newsletter changed.
QList<QPair<QString, QString>> formFields(const QUrl &url)
{
    QList<QPair<QString, QString>> fields;
    // FullyEncoded keeps every percent escape, and the result is plain ASCII, so toLatin1() loses
    // nothing.
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (QByteArray pair : query.split('&')) {
        // '+' is replaced before percent-decoding, so a typed "+" survives only if it was sent as
        // %2B: "ann%2Bnews" decodes to "ann+news", while a raw "ann+news" would come back as "ann
        // news".
        pair.replace('+', ' ');
        // Only the first '=' splits a pair, and splitting on '&' happens before decoding, so an
        // escaped "%26" or "%3D" inside a value stays part of that value.
        const int equals = pair.indexOf('=');
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)))});
    }
    return fields;
}

// The label's rich text as Qt lays it out; raw text keeps line breaks and non-breaking spaces.
std::unique_ptr<QTextDocument> documentOf(const QLabel *label)
{
    // The caller owns the returned document; setHtml() parses the label's text the way a rich-text
    // QLabel would.
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(label->text());
    return document;
}

QTextFragment firstAnchor(const QTextDocument &document)
{
    // Walks blocks and their fragments in document order and returns the first fragment carrying
    // an anchor; an invalid fragment, checked later with isValid(), means no link.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor())
                return it.fragment();
        }
    }
    return QTextFragment();
}

// The expected addresses, each compared as a fully encoded string by the tests below.
const QString siteAddress = QStringLiteral("https://www.fillora.example");
const QString homePageAddress = QStringLiteral("https://www.fillora.example/?app=fillora&v=7");
const QString facebookAddress = QStringLiteral("https://www.facebook.com/filloraapp");
const QString twitterAddress = QStringLiteral("https://twitter.com/filloraapp");

} // namespace

void ShellDialogsTest::initTestCase()
{
    // Loaded once for the whole run, before any dialog is built, since the dialogs use its icons
    // and texts.
    Resources::initialise();
}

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
    // Without the context-help flag, the title bar shows no question-mark button.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // A message box grows with its text: no fixed size.
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetDefaultConstraint);
}

void ShellDialogsTest::messageDlgReturnsRoleOfClickedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // Stored as int because exec() returns an int; each row expects the role of the button
    // clicked.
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
    // Clicks the button with this exact text; buttonFound() reports that such a button existed, so
    // a renamed button fails here rather than hanging exec().
    answerer.clickButton(button);
    QCOMPARE(dialog.exec(), result);
    QVERIFY(answerer.answered());
    QVERIFY(answerer.buttonFound());

    // The error report's single "OK" has AcceptRole, 0.
    MessageDlg report;
    report.label->setText(QStringLiteral("Cannot read file x.png."));
    report.buttonBox->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    // The same answerer is armed again for the second dialog; the first arming has already been
    // used.
    answerer.clickButton(QStringLiteral("OK"));
    // AcceptRole is 0, the same value returned when the dialog is left without any button, as the
    // next test checks.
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
    // Escape and the close button both give 0, whether or not the dialog has buttons.
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(answerer.answered());
}

void ShellDialogsTest::qualityDlgShowsStoredQuality_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    // What is shown is clamped to 10 to 100: nothing stored gives 85, 150 shows as 100, 5 as 10,
    // and "high", which converts to 0, as 10.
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
    // For "high", stored.toInt() is 0, so savedQuality() must return 0 as well, while the dialog
    // showed 10.
    QCOMPARE(QualityDlg::savedQuality(), stored.isValid() ? stored.toInt() : 85);
}

void ShellDialogsTest::qualityDlgOkStoresValueForNextDialog()
{
    QualityDlg dialog;
    ModalDialogAnswerer answerer;
    // The callback moves the slider to 60 just before OK is clicked, so OK stores what the
    // controls hold when it is pressed.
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
    // Stored 150 is shown as 100, and OK writes the shown value, so the store now holds 100 rather
    // than 150.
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
    // The slider is moved to 20 before the dialog is left; none of the three ways out may store
    // it, so 70 remains.
    const auto moveSlider = [&dialog](QWidget *) { dialog.qualityBox->slider->setValue(20); };
    // how: 0 is Cancel, 1 is Escape, 2 is the window's close button.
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
    // The slider and the spin box share the range 10 to 100, the same limits applied when a stored
    // value is shown.
    QCOMPARE(dialog.qualityBox->slider->minimum(), 10);
    QCOMPARE(dialog.qualityBox->slider->maximum(), 100);
    QCOMPARE(dialog.qualityBox->spinBox->minimum(), 10);
    QCOMPARE(dialog.qualityBox->spinBox->maximum(), 100);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // SetFixedSize makes the layout fix the dialog's size, so it cannot be resized.
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

void ShellDialogsTest::settingsDlgListsEveryCatalogue()
{
    // English comes first, then the other catalogues ordered by their code; codes are either a
    // language alone or a language and country.
    const QList<QPair<QString, QString>> expected{
        {"English", "en"}, {"Arabic", "ar"}, {"German", "de"}, {"Spanish", "es"}, {"French", "fr"},
        {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"}, {"NorwegianBokmal", "nb_NO"},
        {"Portuguese", "pt_BR"}, {"Russian", "ru"}, {"Serbian", "sr"}, {"Turkish", "tr"}, {"Chinese", "zh"},
    };
    SettingsDlg dialog;
    // Comparing the whole list checks the shown names, the codes and their order at once.
    QCOMPARE(languageEntries(dialog), expected);
    // The code is kept as a string, as selectedLocale() and the setting hand it on.
    QCOMPARE(dialog.languageBox->itemData(9, Qt::UserRole).type(), QVariant::String);
}

void ShellDialogsTest::settingsDlgShowsStoredLocale_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("text");
    // Only an exact match of the stored code selects an entry; the system name de_DE, a different
    // case, a bare "pt" and an empty string all fall back to English ("en").
    QTest::newRow("language and country with a catalogue") << "pt_BR" << "pt_BR" << "Portuguese";
    QTest::newRow("language and country") << "nb_NO" << "nb_NO" << "NorwegianBokmal";
    QTest::newRow("language") << "zh" << "zh" << "Chinese";
    QTest::newRow("English") << "en" << "en" << "English";
    QTest::newRow("system name without catalogue") << "de_DE" << "en" << "English";
    QTest::newRow("other case") << "PT_BR" << "en" << "English";
    QTest::newRow("language part only") << "pt" << "en" << "English";
    QTest::newRow("empty") << "" << "en" << "English";
}

void ShellDialogsTest::settingsDlgShowsStoredLocale()
{
    QFETCH(QString, stored);
    QFETCH(QString, current);
    QFETCH(QString, text);
    QSettings().setValue(QStringLiteral("Settings/Locale"), stored);
    SettingsDlg dialog;
    // The selection is checked both straight after construction and while the dialog is shown, and
    // both must agree.
    QCOMPARE(dialog.selectedLocale(), current);
    QCOMPARE(dialog.languageBox->currentText(), text);
    QCOMPARE(localeShownOnOpen(), current);
    // Opening and leaving writes nothing.
    QCOMPARE(QSettings().value(QStringLiteral("Settings/Locale")).toString(), stored);
}

void ShellDialogsTest::settingsDlgOkStoresSelectedLocale_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen"); // empty: the entry shown on open is kept
    QTest::addColumn<QString>("written");
    // OK with nothing changed writes the shown entry, so a stored de_DE with no catalogue is
    // replaced by "en".
    QTest::newRow("first start on de_DE keeps English") << "de_DE" << "" << "en";
    QTest::newRow("stored entry kept") << "pt_BR" << "" << "pt_BR";
    QTest::newRow("another language") << "pt_BR" << "ja" << "ja";
    QTest::newRow("back to English") << "ru" << "en" << "en";
    QTest::newRow("language and country") << "en" << "nb_NO" << "nb_NO";
}

void ShellDialogsTest::settingsDlgOkStoresSelectedLocale()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QSettings().setValue(QStringLiteral("Settings/Locale"), stored);
    SettingsDlg dialog;
    ModalDialogAnswerer answerer;
    answerer.clickStandardButton(QDialogButtonBox::Ok, [&dialog, &chosen](QWidget *) {
        // findData() looks the code up among the UserRole values and returns its index; an empty
        // chosen keeps the entry shown on open.
        if (!chosen.isEmpty())
            dialog.languageBox->setCurrentIndex(dialog.languageBox->findData(chosen));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answerer.buttonFound());
    QCOMPARE(QSettings().value(QStringLiteral("Settings/Locale")).toString(), written);
    QCOMPARE(localeShownOnOpen(), written);
}

void ShellDialogsTest::settingsDlgLeftWithoutOkStoresNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Cancel") << 0 << true;
    QTest::newRow("Escape") << 1 << true;
    QTest::newRow("close button") << 2 << true;
    // With nothing stored, leaving must not write a default either: the key stays absent.
    QTest::newRow("Cancel, nothing stored") << 0 << false;
}

void ShellDialogsTest::settingsDlgLeftWithoutOkStoresNothing()
{
    QFETCH(int, how);
    QFETCH(bool, stored);
    if (stored)
        QSettings().setValue(QStringLiteral("Settings/Locale"), QStringLiteral("pt_BR"));
    SettingsDlg dialog;
    ModalDialogAnswerer answerer;
    // Choosing Japanese before leaving makes sure a changed selection is still not stored without
    // OK.
    const auto chooseJapanese = [&dialog](QWidget *) {
        dialog.languageBox->setCurrentIndex(dialog.languageBox->findData(QStringLiteral("ja")));
    };
    if (how == 0)
        answerer.clickStandardButton(QDialogButtonBox::Cancel, chooseJapanese);
    else if (how == 1)
        answerer.pressEscape(chooseJapanese);
    else
        answerer.closeWindow(chooseJapanese);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(answerer.answered());
    QVERIFY(answerer.buttonFound());
    if (stored)
        QCOMPARE(QSettings().value(QStringLiteral("Settings/Locale")).toString(), QStringLiteral("pt_BR"));
    else
        QVERIFY(!QSettings().contains(QStringLiteral("Settings/Locale")));
}

void ShellDialogsTest::settingsDlgLooksAsIntended()
{
    SettingsDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    auto *form = dialog.findChild<QFormLayout *>();
    QVERIFY(form);
    auto *caption = qobject_cast<QLabel *>(form->labelForField(dialog.languageBox));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Application Language"));
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

void ShellDialogsTest::welcomeDlgBoxShowsStoredSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("checked");
    // An absent key means true; a stored "false" string must read as false, not as a non-empty
    // string taken for true.
    QTest::newRow("nothing stored") << QVariant() << true;
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
    // What the registry or an INI file hands back: strings.
    QTest::newRow("string false") << QVariant(QStringLiteral("false")) << false;
}

void ShellDialogsTest::welcomeDlgBoxShowsStoredSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, checked);
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("Settings/ShowWelcomeScreen"), stored);
    QCOMPARE(WelcomeDlg::showOnStartup(), checked);
    QCOMPARE(welcomeBoxCheckedOnOpen(), checked);
    // Neither showOnStartup() nor opening the dialog creates the key.
    QCOMPARE(QSettings().contains(QStringLiteral("Settings/ShowWelcomeScreen")), stored.isValid());

    // The slot only moves the box.
    WelcomeDlg dialog;
    // setShowOnStartup() changes only the check box; the stored value is written only when the
    // dialog is accepted.
    dialog.setShowOnStartup(!checked);
    QCOMPARE(dialog.showOnStartupBox->isChecked(), !checked);
    QCOMPARE(WelcomeDlg::showOnStartup(), checked);
}

void ShellDialogsTest::welcomeDlgOkStoresBox_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("checked");
    // OK stores the box's state in every case: first start with the box unchecked writes false,
    // and an unchanged true is written again as true.
    QTest::newRow("unchecked after first start") << QVariant() << false;
    QTest::newRow("checked again") << QVariant(false) << true;
    QTest::newRow("left checked") << QVariant(true) << true;
}

void ShellDialogsTest::welcomeDlgOkStoresBox()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, checked);
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("Settings/ShowWelcomeScreen"), stored);
    WelcomeDlg dialog;
    ModalDialogAnswerer answerer;
    // Found by its text rather than as a standard button, and the callback sets the box just
    // before the click.
    answerer.clickButton(QStringLiteral("OK"),
                         [&dialog, checked](QWidget *) { dialog.showOnStartupBox->setChecked(checked); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answerer.buttonFound());
    QCOMPARE(QSettings().value(QStringLiteral("Settings/ShowWelcomeScreen")).toBool(), checked);
    QCOMPARE(WelcomeDlg::showOnStartup(), checked);
    QCOMPARE(welcomeBoxCheckedOnOpen(), checked);
}

void ShellDialogsTest::welcomeDlgLeftWithoutOkStoresNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close button") << false;
}

void ShellDialogsTest::welcomeDlgLeftWithoutOkStoresNothing()
{
    QFETCH(bool, escape);
    WelcomeDlg dialog;
    ModalDialogAnswerer answerer;
    // The box is unchecked before leaving; without OK the key stays absent and showOnStartup()
    // keeps its default true.
    const auto uncheck = [&dialog](QWidget *) { dialog.showOnStartupBox->setChecked(false); };
    if (escape)
        answerer.pressEscape(uncheck);
    else
        answerer.closeWindow(uncheck);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(answerer.answered());
    QVERIFY(!QSettings().contains(QStringLiteral("Settings/ShowWelcomeScreen")));
    QVERIFY(WelcomeDlg::showOnStartup());
}

void ShellDialogsTest::welcomeDlgSubscribeSendsValuesAsTyped_data()
{
    QTest::addColumn<QVariant>("locale");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("query"); // after "product=fillora&platform=win&"
    // Every reserved character in the email and the stored locale is percent-escaped, and '%'
    // itself becomes %25, so "x%2By" goes out as x%252By and decodes back to x%2By rather than
    // x+y.
    QTest::newRow("plus sign") << QVariant("pt_BR") << "ann+news@example.com"
                               << "locale=pt_BR&email=ann%2Bnews%40example.com";
    QTest::newRow("query delimiters and percent") << QVariant("de_DE") << "a&b=c#d%e@example.com"
                                                  << "locale=de_DE&email=a%26b%3Dc%23d%25e%40example.com";
    QTest::newRow("encoded-looking text") << QVariant("en") << "x%2By@example.com"
                                          << "locale=en&email=x%252By%40example.com";
    // Spaces are not trimmed or turned into '+': each is sent as %20, and an email of three spaces
    // is sent as it is.
    QTest::newRow("spaces only") << QVariant("en") << "   " << "locale=en&email=%20%20%20";
    QTest::newRow("surrounding spaces kept") << QVariant("en") << " a@b.c " << "locale=en&email=%20a%40b.c%20";
    // Non-ASCII text goes out as percent-escaped UTF-8 bytes: ü becomes %C3%BC, and the emoji its
    // four bytes %F0%9F%98%80.
    QTest::newRow("accented") << QVariant("fr") << QStringLiteral("jürgen.müller@exämple.de")
                              << "locale=fr&email=j%C3%BCrgen.m%C3%BCller%40ex%C3%A4mple.de";
    QTest::newRow("Japanese and emoji") << QVariant("ja") << QStringLiteral("山田😀@例え.jp")
                                        << "locale=ja&email=%E5%B1%B1%E7%94%B0%F0%9F%98%80%40%E4%BE%8B%E3%81%88.jp";
    // The stored locale is sent as it is found, so an empty value gives "locale=" with nothing
    // after it.
    QTest::newRow("empty locale stays empty") << QVariant("") << "a@b.c" << "locale=&email=a%40b.c";
    QTest::newRow("odd stored locale") << QVariant("x&y=z") << "a@b.c" << "locale=x%26y%3Dz&email=a%40b.c";
}

void ShellDialogsTest::welcomeDlgSubscribeSendsValuesAsTyped()
{
    QFETCH(QVariant, locale);
    QFETCH(QString, email);
    QFETCH(QString, query);
    // The locale in the address comes from the store, not from the system.
    QSettings().setValue(QStringLiteral("Settings/Locale"), locale);
    OpenedUrls opened;
    WelcomeDlg dialog;
    dialog.emailEdit->setText(email);
    dialog.subscribe();

    // Exactly one address is opened for one subscribe() call.
    QCOMPARE(opened.urls.size(), 1);
    const QUrl url = opened.urls.first();
    QVERIFY(url.isValid());
    // The fixed part comes first: product and platform, then locale and email in that order.
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             "https://www.fillora.example/subscribe.php?product=fillora&platform=win&" + query);
    const QList<QPair<QString, QString>> fields{
        {"product", "fillora"}, {"platform", "win"}, {"locale", locale.toString()}, {"email", email}};
    // Decoding the way a server would must give back the exact typed values, so nothing is lost or
    // changed between the field and the newsletter.
    QCOMPARE(formFields(url), fields);
    // subscribe() leaves the text field as typed.
    QCOMPARE(dialog.emailEdit->text(), email);
}

void ShellDialogsTest::welcomeDlgRefusesEmptyEmail()
{
    OpenedUrls opened;
    WelcomeDlg dialog;
    // Shown without exec(), so the message box from subscribe() can take this dialog as its
    // parent, and the dialog's visibility can be checked afterwards.
    dialog.show();
    ModalDialogAnswerer answerer;
    // The Ok click is meant for the message box that subscribe() raises over the dialog; the
    // callback checks it is an untitled information box with one OK button.
    answerer.clickStandardButton(QDialogButtonBox::Ok, [&dialog](QWidget *shown) {
        auto *box = qobject_cast<QMessageBox *>(shown);
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), &dialog);
        QCOMPARE(box->text(), QStringLiteral("Empty email"));
        QVERIFY(box->windowTitle().isEmpty());
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    });
    dialog.subscribe();
    QVERIFY(answerer.answered());
    QVERIFY(answerer.buttonFound());
    // An empty email opens no address, keeps the dialog open and writes nothing.
    QVERIFY(opened.urls.isEmpty());
    QVERIFY(dialog.isVisible());
    QVERIFY(!QSettings().contains(QStringLiteral("Settings/ShowWelcomeScreen")));
}

void ShellDialogsTest::welcomeDlgButtonsOpenPagesAndKeepItOpen()
{
    QSettings().setValue(QStringLiteral("Settings/Locale"), QStringLiteral("it"));
    OpenedUrls opened;
    WelcomeDlg dialog;
    ModalDialogAnswerer answerer;
    // While exec() runs, the callback clicks all three buttons in turn; none of them may close the
    // dialog, and Escape then ends it as Rejected.
    answerer.pressEscape([&dialog](QWidget *shown) {
        QCOMPARE(shown, &dialog);
        dialog.emailEdit->setText(QStringLiteral("a@b.c"));
        // The addresses are expected in the order clicked: subscription, then the two social
        // pages.
        for (const char *text : {"Subscribe", "Like us on Facebook", "Follow us on Twitter"}) {
            QPushButton *button = buttonWithText(&dialog, QString::fromLatin1(text));
            QVERIFY2(button, text);
            button->click();
            QVERIFY2(dialog.isVisible(), text);
        }
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    const QList<QUrl> expected{
        QUrl("https://www.fillora.example/subscribe.php?product=fillora&platform=win&locale=it&email=a%40b.c"),
        QUrl(facebookAddress), QUrl(twitterAddress)};
    QCOMPARE(opened.urls, expected);
}

void ShellDialogsTest::welcomeDlgLooksAsIntended()
{
    WelcomeDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Welcome"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QVERIFY(dialog.emailEdit->text().isEmpty());
    QCOMPARE(dialog.showOnStartupBox->text(), QStringLiteral("Show this on startup"));
    for (const char *text : {"Subscribe", "OK"})
        QVERIFY2(buttonWithText(&dialog, QString::fromLatin1(text)), text);
    // The two social buttons must also carry an icon.
    for (const char *text : {"Like us on Facebook", "Follow us on Twitter"}) {
        QPushButton *button = buttonWithText(&dialog, QString::fromLatin1(text));
        QVERIFY2(button && !button->icon().isNull(), text);
    }

    auto *group = dialog.findChild<QGroupBox *>();
    QVERIFY(group);
    // The group has no title of its own; its labels and the email field form the newsletter block.
    QVERIFY(group->title().isEmpty());
    QVERIFY(group->isAncestorOf(dialog.emailEdit));
    QStringList captions;
    for (QLabel *label : group->findChildren<QLabel *>()) {
        // The long invitation label must wrap its text; the captions are sorted before comparing,
        // so their layout order does not matter.
        captions.append(label->text());
        if (label->text().startsWith(QLatin1String("Join")))
            QVERIFY(label->wordWrap());
    }
    captions.sort();
    QCOMPARE(captions, QStringList({"Join our newsletter to stay tuned about news, discounts and freebies.",
                                    "Your Email:"}));
}

void ShellDialogsTest::aboutDlgShowsProductAndLink()
{
    AboutDlg dialog;
    // The product label is rich text starting with the bold name and version, followed by a line
    // break.
    QCOMPARE(dialog.productLabel->textFormat(), Qt::RichText);
    QVERIFY(dialog.productLabel->text().startsWith(QLatin1String("<b>Fillora 7.2</b><br>")));
    const auto product = documentOf(dialog.productLabel);
    const QStringList lines = product->toRawText().split(QChar::LineSeparator);
    QCOMPARE(lines.size(), 3); // name and version, then two lines of copyright
    QCOMPARE(lines.first(), QStringLiteral("Fillora 7.2"));
    QVERIFY(lines.at(1).contains(QChar(0x00A9)));
    QVERIFY(!lines.at(2).isEmpty());

    QCOMPARE(dialog.webLabel->textFormat(), Qt::RichText);
    QCOMPARE(dialog.webLabel->textInteractionFlags(), Qt::TextBrowserInteraction);
    QVERIFY(dialog.webLabel->openExternalLinks());
    const auto web = documentOf(dialog.webLabel);
    // The visible text shows "Web:", six non-breaking spaces and the site address, while the
    // link's target below is the home page address, which differs from it.
    QCOMPARE(web->toRawText(), "Web:" + QString(6, QChar::Nbsp) + siteAddress);
    const QTextFragment link = firstAnchor(*web);
    QVERIFY(link.isValid());
    QCOMPARE(link.text(), siteAddress);
    QCOMPARE(link.charFormat().anchorHref(), homePageAddress);
    // The link colour is fixed rather than taken from the style's link colour.
    QCOMPARE(link.charFormat().foreground().color(), QColor(0x30, 0x7A, 0xD3));
}

void ShellDialogsTest::aboutDlgLinkOpensInBrowser()
{
    OpenedUrls opened;
    AboutDlg dialog;
    dialog.show();
    // Waiting for the window to be exposed lets the key presses reach a shown, focusable label.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Focus starts on the label itself, so the first Tab moves into its link.
    dialog.webLabel->setFocus();
    // Tab moves to the link inside the label, Return activates it.
    QTest::keyClick(dialog.webLabel, Qt::Key_Tab);
    QTest::keyClick(dialog.webLabel, Qt::Key_Return);
    // The label's link opens exactly one address and leaves the dialog open.
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(homePageAddress)});
    QVERIFY(dialog.isVisible());
}

void ShellDialogsTest::aboutDlgLooksAsIntended()
{
    AboutDlg dialog;
    QVERIFY(dialog.windowTitle().isEmpty());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    // The icon is returned by value and must be a 128 x 128 pixmap.
    const QPixmap icon = dialog.iconLabel->pixmap(Qt::ReturnByValue);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(128, 128));
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));

    // The icon stands left of the texts, the button below both, 50 pixels clear of the link.
    dialog.layout()->activate();
    // The geometry is checked after layout()->activate(), which places the widgets without showing
    // the dialog.
    QVERIFY(dialog.iconLabel->geometry().right() < dialog.productLabel->x());
    QVERIFY(dialog.productLabel->geometry().bottom() < dialog.webLabel->y());
    // The button row sits at least 50 pixels below the web label's bottom edge and also below the
    // icon.
    QVERIFY(buttons->y() >= dialog.webLabel->geometry().bottom() + 50);
    QVERIFY(buttons->y() > dialog.iconLabel->geometry().bottom());

    // One answerer serves both runs: OK gives Accepted, then Escape on the same dialog gives
    // Rejected.
    ModalDialogAnswerer answerer;
    answerer.clickStandardButton(QDialogButtonBox::Ok);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answerer.buttonFound());
    answerer.pressEscape();
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void ShellDialogsTest::webAddressesAreFixed()
{
    const QList<QPair<QUrl, QString>> pages{
        {WebAddresses::homePage(), homePageAddress},
        {WebAddresses::tutorialsPage(), QStringLiteral("https://www.fillora.example/tutorials.html?app=fillora&v=7")},
        {WebAddresses::facebookPage(), facebookAddress},
        {WebAddresses::twitterPage(), twitterAddress},
    };
    // Each page must be a valid URL whose fully encoded form equals the expected string exactly,
    // query included.
    for (const auto &page : pages) {
        QVERIFY2(page.first.isValid(), qPrintable(page.second));
        QCOMPARE(page.first.toString(QUrl::FullyEncoded), page.second);
    }
}

// QTEST_MAIN builds the application and runs each private slot, with init() and cleanup() around
// each test.
QTEST_MAIN(ShellDialogsTest)
#include "shell_dialogs_test.moc"
