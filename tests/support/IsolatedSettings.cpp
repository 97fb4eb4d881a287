/*
 * Redirects the process-wide settings store into the object's temporary folder: the names and the
 * INI default first, then the user and system paths for both formats.
 */
#include "tests/support/IsolatedSettings.h"

#include <QCoreApplication>
#include <QSettings>

IsolatedSettings::IsolatedSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Sumbrek"));
    QCoreApplication::setApplicationName(QStringLiteral("Fillora7"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // The system scope too: reads of missing keys fall back to it.
    for (const auto format : {QSettings::IniFormat, QSettings::NativeFormat}) {
        // Separate subfolders keep user-scope writes apart from the system-scope fallbacks.
        QSettings::setPath(format, QSettings::UserScope, folder.path() + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, folder.path() + QStringLiteral("/system"));
    }
}

