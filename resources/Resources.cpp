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

QString styleSheet()
{
    QFile file(QStringLiteral(":/style.css"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // The array is NUL-terminated, so decoding its data stops at the first NUL.
    return QString::fromUtf8(bytes.constData());
}

} // namespace Resources
