#include "app/SettingsDlg.h"

#include "document/Settings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>

namespace {

// "fillora_pt_BR.qm" holds the catalogue of "pt_BR": the part after the first
// "_", without the extension.
QString localeCodeOf(const QString &catalogueName)
{
    const QString base = catalogueName.left(catalogueName.lastIndexOf(QLatin1Char('.')));
    return base.mid(base.indexOf(QLatin1Char('_')) + 1);
}

// The locale database's English name, written as one word ("NorwegianBokmal"):
// older databases spell the names so and newer ones put spaces in, and the
// list should read the same whichever Qt the program is built with.
QString languageNameOf(const QString &code)
{
    return QLocale::languageToString(QLocale(code).language()).remove(QLatin1Char(' '));
}

} // namespace

SettingsDlg::SettingsDlg(QWidget *parent)
    : QDialog(parent)
{
    languageBox = new QComboBox(this);

    auto *form = new QFormLayout;
    form->addRow(tr("Application Language"), languageBox);

    // English is the language of the sources and needs no catalogue.
    languageBox->addItem(QStringLiteral("English"), QStringLiteral("en"));
    addLanguages();
    widenListToNames();
    selectLocale(Settings::locale());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDlg::accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDlg::reject);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));

    auto *layout = new QVBoxLayout;
    layout->addLayout(form);
    layout->addWidget(buttons);
    setLayout(layout);

    setWindowTitle(tr("Preferences"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString SettingsDlg::selectedLocale() const
{
    return languageBox->currentData(Qt::UserRole).toString();
}

void SettingsDlg::accepted()
{
    Settings::setLocale(selectedLocale());
    accept();
}

// The list follows the catalogue files, so every code offered has its catalogue.
// The names are English in every interface language, so that a user who opened
// a foreign one by mistake can still find their own.
void SettingsDlg::addLanguages()
{
    QDir catalogues(QStringLiteral(":/translations"));
    const QStringList names = catalogues.entryList({QStringLiteral("fillora*.qm")});
    for (const QString &name : names) {
        const QString code = localeCodeOf(name);
        languageBox->addItem(languageNameOf(code), code);
    }
}

// A code without an entry of its own (a stored "de_DE", say) leaves English current.
void SettingsDlg::selectLocale(const QString &code)
{
    const int index = languageBox->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        languageBox->setCurrentIndex(index);
}

// The list drops down as wide as the closed box, but under the style sheet an
// entry needs more room than the box's own text, which cut long names off.
void SettingsDlg::widenListToNames()
{
    QAbstractItemView *list = languageBox->view();
    int widest = 0;
    for (int i = 0; i < languageBox->count(); ++i) {
        QStyleOptionMenuItem entry;
        entry.initFrom(list);
        entry.text = languageBox->itemText(i);
        entry.menuItemType = QStyleOptionMenuItem::Normal;
        entry.checkType = QStyleOptionMenuItem::NonExclusive;
        entry.menuHasCheckableItems = true;
        const QSize textSize = list->fontMetrics().size(Qt::TextSingleLine, entry.text);
        const QSize entrySize = languageBox->style()->sizeFromContents(QStyle::CT_MenuItem, &entry, textSize, languageBox);
        widest = qMax(widest, entrySize.width());
    }
    list->setMinimumWidth(widest + 2 * list->frameWidth());
}
