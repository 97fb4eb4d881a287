#pragma once

#include <QString>
#include <QUrl>

// The maker's pages that the program opens in the browser. They are constants
// compiled in, not keys of the settings store: nobody has a reason to change
// them, and a stored copy would outlive a move of the site. Everything that
// opens one of them (menu actions, the Welcome and About dialogs) takes the
// address from here, so a page is always the same wherever it is opened from.
// The site uses the reserved ".example" domain on purpose until a real one is
// registered: no stray request can reach somebody else's server.
namespace WebAddresses {

inline const QString site = QStringLiteral("https://www.fillora.example");
inline const QString homePagePath = QStringLiteral("/");
inline const QString tutorialsPagePath = QStringLiteral("/tutorials.html");
inline const QString newsletterPagePath = QStringLiteral("/subscribe.php");
// Tells the site which program and major version the visitor comes from.
inline const QString appQuery = QStringLiteral("app=fillora&v=7");
inline const QString facebookAddress = QStringLiteral("https://www.facebook.com/filloraapp");
inline const QString twitterAddress = QStringLiteral("https://twitter.com/filloraapp");

// The newsletter's fixed query values; the subscriber's locale and e-mail follow them.
inline const QString newsletterProduct = QStringLiteral("fillora");
inline const QString newsletterPlatform = QStringLiteral("win");

QUrl homePage();
QUrl tutorialsPage();
QUrl facebookPage();
QUrl twitterPage();

// The subscription request: the query keys product, platform, locale and email
// in that order, each value percent-encoded whole, so that "+", "&", "=", "#",
// "%" and non-ASCII characters reach the server as typed.
QUrl newsletterPage(const QString &locale, const QString &email);

} // namespace WebAddresses
