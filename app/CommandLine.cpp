#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace CommandLine {

#ifdef Q_OS_WIN

QString argument(int index)
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return QString();
    QString result;
    if (index >= 0 && index < count)
        result = QString::fromWCharArray(arguments[index]);
    LocalFree(arguments);
    return result;
}

#else

// Elsewhere the arguments arrive in the locale's encoding, which the toolkit decodes.
QString argument(int index)
{
    return QCoreApplication::arguments().value(index);
}

#endif

} // namespace CommandLine
