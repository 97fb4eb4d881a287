#pragma once

#include <QByteArray>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

// The one place where settings keys and their defaults are written down.
// Every access builds a fresh QSettings with the application's names and
// destroys it again, so nothing is cached; a default applies only to a
// missing key. Values are converted without validation, except where a value
// serves as an index or a size: there a stored value outside the range the
// program writes falls back to the default instead of reaching the code.
namespace Settings {

inline QVariant value(const QString &key, const QVariant &defaultValue)
{
    return QSettings().value(key, defaultValue);
}

inline void setValue(const QString &key, const QVariant &value)
{
    QSettings().setValue(key, value);
}

// An int that must lie within first..last; anything else reads as the default.
inline int intInRange(const QString &key, int defaultValue, int first, int last)
{
    const int stored = value(key, defaultValue).toInt();
    return stored >= first && stored <= last ? stored : defaultValue;
}

// Interface language: "en" or the code of a catalogue ("pt_BR"); read at start-up.
inline const QString localeKey = QStringLiteral("Settings/Locale");

inline QString defaultLocale()
{
    return QLocale::system().name();
}

inline QString locale()
{
    return value(localeKey, defaultLocale()).toString();
}

inline void setLocale(const QString &code)
{
    setValue(localeKey, code);
}

// Main window geometry, stored with the group opened first.
inline const QString settingsGroup = QStringLiteral("Settings");
inline const QString mainWindowGeometryKey = QStringLiteral("MainWindowGeometry");

inline QByteArray mainWindowGeometry()
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    return settings.value(mainWindowGeometryKey).toByteArray();
}

inline void setMainWindowGeometry(const QByteArray &geometry)
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    settings.setValue(mainWindowGeometryKey, geometry);
}

// Marker size in image pixels; it sizes the brush, so a stored value the
// program never writes would make the tool paint absurd or negative circles.
inline const QString markerSizeKey = QStringLiteral("Settings/MarkerSize");
constexpr int defaultMarkerSize = 40;
constexpr int minMarkerSize = 1;
constexpr int maxMarkerSize = 500;

inline int markerSize()
{
    return intInRange(markerSizeKey, defaultMarkerSize, minMarkerSize, maxMarkerSize);
}

inline void setMarkerSize(int size)
{
    setValue(markerSizeKey, size);
}

// Magic-wand colour tolerance; read unclamped, the tolerance control clamps it.
inline const QString magicWandToleranceKey = QStringLiteral("Settings/MagicWandTolerance");
constexpr int defaultMagicWandTolerance = 30;
constexpr int minMagicWandTolerance = 0;
constexpr int maxMagicWandTolerance = 255;

inline int magicWandTolerance()
{
    return value(magicWandToleranceKey, defaultMagicWandTolerance).toInt();
}

inline void setMagicWandTolerance(int tolerance)
{
    setValue(magicWandToleranceKey, tolerance);
}

// Index of the last Save As filter: 0 JPEG, 1 BMP, 2 PNG, 3 TIFF. It picks an
// entry from the filter list, so an index outside it gives the default.
inline const QString formatIndexKey = QStringLiteral("Settings/Format");
constexpr int defaultFormatIndex = 2;
constexpr int formatCount = 4;

inline int formatIndex()
{
    return intInRange(formatIndexKey, defaultFormatIndex, 0, formatCount - 1);
}

inline void setFormatIndex(int index)
{
    setValue(formatIndexKey, index);
}

// Folder of the file last loaded or saved.
inline const QString folderKey = QStringLiteral("Settings/Folder");

inline QString picturesFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0);
}

inline QString folder()
{
    return value(folderKey, picturesFolder()).toString();
}

// Start folder of the Open dialog: the stored folder while it still exists, else the
// Pictures folder, else home. An empty name names no folder, although QDir would take
// it for the working directory.
inline QString defaultFolderFrom(const QString &stored, const QString &pictures)
{
    if (!stored.isEmpty() && QDir(stored).exists())
        return stored;
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

inline QString defaultFolder()
{
    return defaultFolderFrom(folder(), picturesFolder());
}

inline void setFolder(const QString &path)
{
    setValue(folderKey, path);
}

// JPEG quality handed to the image writer; the quality dialog clamps it on show.
inline const QString jpegQualityKey = QStringLiteral("Settings/DefaultQuality");
constexpr int defaultJpegQuality = 85;
constexpr int minJpegQuality = 10;
constexpr int maxJpegQuality = 100;

inline int jpegQuality()
{
    return value(jpegQualityKey, defaultJpegQuality).toInt();
}

inline void setJpegQuality(int quality)
{
    setValue(jpegQualityKey, quality);
}

// Whether the Welcome dialog opens after the first show.
inline const QString showWelcomeScreenKey = QStringLiteral("Settings/ShowWelcomeScreen");
constexpr bool defaultShowWelcomeScreen = true;

inline bool showWelcomeScreen()
{
    return value(showWelcomeScreenKey, defaultShowWelcomeScreen).toBool();
}

inline void setShowWelcomeScreen(bool show)
{
    setValue(showWelcomeScreenKey, show);
}

// Recent files, newest first, under "File1".."File5" of their own group.
inline const QString recentFileGroup = QStringLiteral("RecentFileList");
inline const QString recentFileKey = QStringLiteral("File%1");
constexpr int maxRecentFiles = 5;

inline QStringList readRecentFiles(QSettings &settings)
{
    QStringList files;
    settings.beginGroup(recentFileGroup);
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        files.append(settings.value(key).toString());
    settings.endGroup();
    return files;
}

inline QStringList recentFiles()
{
    QSettings settings;
    return readRecentFiles(settings);
}

// Moves (or puts) the file at the front and writes the whole list back.
inline void addRecentFile(const QString &fileName)
{
    QSettings settings;
    QStringList files = readRecentFiles(settings);
    files.removeAll(fileName);
    files.prepend(fileName);
    while (files.size() > maxRecentFiles)
        files.removeLast();
    settings.beginGroup(recentFileGroup);
    for (int i = 0; i < files.size(); ++i)
        settings.setValue(recentFileKey.arg(i + 1), files.at(i));
    settings.endGroup();
}

// Removes the whole group, keys the program never wrote included.
inline void clearRecentFiles()
{
    QSettings().remove(recentFileGroup);
}

} // namespace Settings
