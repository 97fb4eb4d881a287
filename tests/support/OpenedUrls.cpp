/*
 * Registers this object as the http and https handler on construction and removes both on
 * destruction; QDesktopServices calls the slot named "open", which appends each address to urls.
 */
#include "tests/support/OpenedUrls.h"

#include <QDesktopServices>
#include <QString>

namespace {

const QString schemes[] = {QStringLiteral("http"), QStringLiteral("https")};

} // namespace

OpenedUrls::OpenedUrls(QObject *parent)
    : QObject(parent)
{
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

OpenedUrls::~OpenedUrls()
{
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void OpenedUrls::open(const QUrl &url)
{
    urls.append(url);
}
