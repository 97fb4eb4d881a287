/*
 * Builds the welcome dialog and wires each button to one slot. The check box starts from the
 * stored setting and is written back only in accepted, so ticking it alone stores nothing.
 * Subscribe takes the locale from Settings and the address from the e-mail field and opens the
 * newsletter request in the browser. Facebook and Twitter open their fixed pages and leave the
 * dialog open.
 */
#include "app/WelcomeDlg.h"

#include "app/WebAddresses.h"
#include "document/Settings.h"
#include "resources/Resources.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

WelcomeDlg::WelcomeDlg(QWidget *parent)
    : QDialog(parent)
{
    emailEdit = new QLineEdit(this);
    showOnStartupBox = new QCheckBox(tr("Show this on startup"), this);
    // Starts from the stored value, which is the value showOnStartup reports.
    showOnStartupBox->setChecked(showOnStartup());

    auto *subscribeButton = new QPushButton(tr("Subscribe"), this);
    connect(subscribeButton, &QPushButton::clicked, this, &WelcomeDlg::subscribe);

    auto *newsletterLabel = new QLabel(tr("Join our newsletter to stay tuned about news, discounts and freebies."), this);
    newsletterLabel->setWordWrap(true);

    // The group box takes ownership of newsletterLayout through its constructor, and emailRow is
    // nested inside that layout.
    auto *newsletter = new QGroupBox(this);
    auto *emailRow = new QHBoxLayout;
    emailRow->addWidget(new QLabel(tr("Your Email:"), this));
    emailRow->addWidget(emailEdit);
    emailRow->addWidget(subscribeButton);
    auto *newsletterLayout = new QVBoxLayout(newsletter);
    newsletterLayout->addWidget(newsletterLabel);
    newsletterLayout->addLayout(emailRow);

    auto *facebookButton = new QPushButton(Resources::icon(QStringLiteral("facebook")), tr("Like us on Facebook"), this);
    auto *twitterButton = new QPushButton(Resources::icon(QStringLiteral("twitter")), tr("Follow us on Twitter"), this);
    connect(facebookButton, &QPushButton::clicked, this, &WelcomeDlg::facebook);
    connect(twitterButton, &QPushButton::clicked, this, &WelcomeDlg::twitter);

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    // OK goes through accepted rather than straight to accept, so the check box is saved before
    // the dialog closes.
    connect(okButton, &QPushButton::clicked, this, &WelcomeDlg::accepted);

    auto *column = new QVBoxLayout;
    column->addWidget(newsletter);
    column->addWidget(facebookButton);
    column->addWidget(twitterButton);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(showOnStartupBox);
    bottomRow->addStretch();
    bottomRow->addWidget(okButton);
    auto *layout = new QVBoxLayout;
    layout->addLayout(column);
    layout->addLayout(bottomRow);
    // setLayout reparents every widget in the layouts to this dialog.
    setLayout(layout);

    // Tab through the controls as they are seen, top to bottom.
    setTabOrder(emailEdit, subscribeButton);
    setTabOrder(subscribeButton, facebookButton);
    setTabOrder(facebookButton, twitterButton);
    setTabOrder(twitterButton, showOnStartupBox);
    setTabOrder(showOnStartupBox, okButton);

    setWindowTitle(tr("Welcome"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The dialog keeps the size of its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool WelcomeDlg::showOnStartup()
{
    return Settings::showWelcomeScreen();
}

// Only an empty field is refused: the site checks the address itself.
void WelcomeDlg::subscribe()
{
    const QString locale = Settings::locale();
    const QString email = emailEdit->text();
    // isEmpty does not trim, so an address of only spaces still opens the request.
    if (email.isEmpty()) {
        QMessageBox::information(this, QString(), tr("Empty email"));
        return;
    }
    // The dialog stays open after this, so the user can go on to the other buttons.
    QDesktopServices::openUrl(WebAddresses::newsletterPage(locale, email));
}

void WelcomeDlg::facebook()
{
    QDesktopServices::openUrl(WebAddresses::facebookPage());
}

void WelcomeDlg::twitter()
{
    QDesktopServices::openUrl(WebAddresses::twitterPage());
}

void WelcomeDlg::accepted()
{
    // The setting is stored before accept, so anything that reacts to the dialog closing already
    // reads the new value.
    Settings::setShowWelcomeScreen(showOnStartupBox->isChecked());
    accept();
}

void WelcomeDlg::setShowOnStartup(bool show)
{
    // This moves only the box; nothing is stored until accepted runs.
    showOnStartupBox->setChecked(show);
}
