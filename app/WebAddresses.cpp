#include "app/WebAddresses.h"

#include <QPair>
#include <QStringList>
#include <QVector>

namespace WebAddresses {

namespace {

QUrl parsed(const QString &address)
{
    return QUrl(address, QUrl::TolerantMode);
}

// A form handler turns a raw "+" into a space and would split at a raw "&",
// "=" or "#", so every character outside the unreserved set is encoded.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QUrl homePage()
{
    return parsed(site + homePagePath + QLatin1Char('?') + appQuery);
}

QUrl tutorialsPage()
{
    return parsed(site + tutorialsPagePath + QLatin1Char('?') + appQuery);
}

QUrl facebookPage()
{
    return parsed(facebookAddress);
}

QUrl twitterPage()
{
    return parsed(twitterAddress);
}

QUrl newsletterPage(const QString &locale, const QString &email)
{
    const QVector<QPair<QString, QString>> items{
        {QStringLiteral("product"), newsletterProduct},
        {QStringLiteral("platform"), newsletterPlatform},
        {QStringLiteral("locale"), locale},
        {QStringLiteral("email"), email},
    };
    QStringList pairs;
    for (const auto &item : items)
        pairs.append(item.first + QLatin1Char('=') + queryValue(item.second));

    QUrl url = parsed(site + newsletterPagePath);
    // The query is encoded already; strict mode keeps QUrl from reinterpreting it.
    url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

} // namespace WebAddresses
