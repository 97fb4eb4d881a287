#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// The one place where settings keys and their defaults are written down.
// Every access builds a fresh QSettings with the application's names and
// destroys it again; a default applies only to a missing key.
namespace Settings {

inline QVariant value(const QString &key, const QVariant &defaultValue)
{
    return QSettings().value(key, defaultValue);
}

inline void setValue(const QString &key, const QVariant &value)
{
    QSettings().setValue(key, value);
}

inline const QString magicWandToleranceKey = QStringLiteral("Settings/MagicWandTolerance");
constexpr int defaultMagicWandTolerance = 30;

inline int magicWandTolerance()
{
    return value(magicWandToleranceKey, defaultMagicWandTolerance).toInt();
}

} // namespace Settings
