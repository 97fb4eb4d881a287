#include "resources/Resources.h"

#include <QFile>

// Q_INIT_RESOURCE declares the registration functions in the enclosing
// namespace, so it has to be used outside of one.
static void registerResourceTrees()
{
    Q_INIT_RESOURCE(fillora);
    Q_INIT_RESOURCE(fillora_translations);
}

namespace Resources {

void initialise()
{
    registerResourceTrees();
}

QString desktopId()
{
    return QStringLiteral(FILLORA_DESKTOP_ID);
}

QString styleSheet()
{
    QFile file(QStringLiteral(":/style.css"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // The array is NUL-terminated, so decoding its data stops at the first NUL.
    return QString::fromUtf8(bytes.constData());
}

QIcon icon(const QString &name)
{
    return QIcon(QStringLiteral(":/img/%1.svg").arg(name));
}

QIcon iconWithDisabledTwin(const QString &name)
{
    QIcon result = icon(name);
    result.addFile(QStringLiteral(":/img/%1-disabled.svg").arg(name), QSize(), QIcon::Disabled, QIcon::Off);
    return result;
}

} // namespace Resources
