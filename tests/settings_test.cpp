/*
 * Checks each Settings getter and setter against the raw QSettings store. init() creates a fresh
 * IsolatedSettings before every test and cleanup() drops it, so each test starts with an empty
 * store. Most tests either write through a setter and read the raw key, or write a raw value and
 * read it through a getter. Together they cover defaults, the absence of caching, range fallbacks,
 * the folder fallbacks and the recent-file list.
 */
#include "document/Settings.h"
#include "tests/support/IsolatedSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartGivesDefaults();
    void valuesRoundTripThroughTheirKeys();
    void nothingIsCached();
    void indexAndSizeOutsideWrittenRangeFallBack_data();
    void indexAndSizeOutsideWrittenRangeFallBack();
    void toleranceAndQualityAreReadUnclamped();
    void emptyLocaleStaysEmpty();
    void deletedFolderGivesPicturesLocation();
    void emptyFolderGivesPicturesLocation();
    void startFolderFallsBackToHome_data();
    void startFolderFallsBackToHome();
    void geometryLivesInSettingsGroup();
    void recentFilesKeepFiveNewestFirst();
    void recentFileAddedAgainMovesToFront();
    void clearingRecentFilesRemovesWholeGroup();

private:
    // Created in init() and released in cleanup(), so no value written by one test is seen by the
    // next; firstStartGivesDefaults() depends on this when it expects no keys at all.
    std::unique_ptr<IsolatedSettings> settings;
};

void SettingsTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
}

void SettingsTest::cleanup()
{
    settings.reset();
}

void SettingsTest::firstStartGivesDefaults()
{
    // With nothing stored, each getter returns its default, the locale being the system locale's
    // name and the folder the first pictures location.
    QCOMPARE(Settings::locale(), QLocale::system().name());
    QVERIFY(Settings::mainWindowGeometry().isEmpty());
    QCOMPARE(Settings::markerSize(), 40);
    QCOMPARE(Settings::magicWandTolerance(), 30);
    QCOMPARE(Settings::formatIndex(), 2);
    QCOMPARE(Settings::folder(),
             QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0));
    QCOMPARE(Settings::jpegQuality(), 85);
    QCOMPARE(Settings::showWelcomeScreen(), true);
    QVERIFY(Settings::recentFiles().isEmpty());
    // Reading never writes.
    QVERIFY(QSettings().allKeys().isEmpty());
}

void SettingsTest::valuesRoundTripThroughTheirKeys()
{
    Settings::setLocale(QStringLiteral("pt_BR"));
    Settings::setMarkerSize(120);
    Settings::setMagicWandTolerance(7);
    Settings::setFormatIndex(0);
    Settings::setFolder(settings->path());
    Settings::setJpegQuality(55);
    Settings::setShowWelcomeScreen(false);

    // Read back through a plain QSettings: every value sits under the Settings group with these
    // key names, so the JPEG quality, for example, is stored as DefaultQuality rather than under
    // its getter's name.
    const QSettings store;
    QCOMPARE(store.value("Settings/Locale").toString(), QStringLiteral("pt_BR"));
    QCOMPARE(store.value("Settings/MarkerSize").toInt(), 120);
    QCOMPARE(store.value("Settings/MagicWandTolerance").toInt(), 7);
    QCOMPARE(store.value("Settings/Format").toInt(), 0);
    QCOMPARE(store.value("Settings/Folder").toString(), settings->path());
    QCOMPARE(store.value("Settings/DefaultQuality").toInt(), 55);
    QCOMPARE(store.value("Settings/ShowWelcomeScreen").toBool(), false);

    QCOMPARE(Settings::locale(), QStringLiteral("pt_BR"));
    QCOMPARE(Settings::markerSize(), 120);
    QCOMPARE(Settings::magicWandTolerance(), 7);
    QCOMPARE(Settings::formatIndex(), 0);
    // The stored folder exists during this test, so defaultFolder() returns it unchanged rather
    // than a fallback.
    QCOMPARE(Settings::defaultFolder(), settings->path());
    QCOMPARE(Settings::jpegQuality(), 55);
    QCOMPARE(Settings::showWelcomeScreen(), false);
}

void SettingsTest::nothingIsCached()
{
    // Each getter reads the store every time it is called: a raw write of 77 shows at once, and
    // removing the key brings back the default 40.
    QCOMPARE(Settings::markerSize(), 40);
    QSettings().setValue("Settings/MarkerSize", 77);
    QCOMPARE(Settings::markerSize(), 77);
    QSettings().remove("Settings/MarkerSize");
    QCOMPARE(Settings::markerSize(), 40);
}

void SettingsTest::indexAndSizeOutsideWrittenRangeFallBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("read");
    QTest::newRow("marker size 1") << "Settings/MarkerSize" << QVariant(1) << 1;
    QTest::newRow("marker size 500") << "Settings/MarkerSize" << QVariant(500) << 500;
    // Marker size is accepted only from 1 to 500 and format index only from 0 to 3; anything else,
    // such as 0, 501, -3 or 2000000000, reads as the defaults 40 and 2. Text converts to 0, so
    // "big" falls back to 40.
    QTest::newRow("marker size 0") << "Settings/MarkerSize" << QVariant(0) << 40;
    QTest::newRow("marker size 501") << "Settings/MarkerSize" << QVariant(501) << 40;
    QTest::newRow("marker size negative") << "Settings/MarkerSize" << QVariant(-3) << 40;
    QTest::newRow("marker size huge") << "Settings/MarkerSize" << QVariant(2000000000) << 40;
    QTest::newRow("marker size text") << "Settings/MarkerSize" << QVariant("big") << 40;
    QTest::newRow("format 0") << "Settings/Format" << QVariant(0) << 0;
    QTest::newRow("format 3") << "Settings/Format" << QVariant(3) << 3;
    QTest::newRow("format 4") << "Settings/Format" << QVariant(4) << 2;
    QTest::newRow("format negative") << "Settings/Format" << QVariant(-1) << 2;
    // Text converts to 0, a valid index: the JPEG filter.
    QTest::newRow("format text") << "Settings/Format" << QVariant("png") << 0;
}

void SettingsTest::indexAndSizeOutsideWrittenRangeFallBack()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(int, read);
    QSettings().setValue(key, stored);
    // The marker rows reach markerSize() only because markerSizeKey equals "Settings/MarkerSize";
    // every other row goes to formatIndex().
    const int value = key == Settings::markerSizeKey ? Settings::markerSize() : Settings::formatIndex();
    QCOMPARE(value, read);
    // The stored value stays until the program writes a new one.
    QCOMPARE(QSettings().value(key).toString(), stored.toString());
}

// Unlike marker size and format, these two values have no range check: 300 and 150 come back as
// stored, and text that is not a number reads as 0.
void SettingsTest::toleranceAndQualityAreReadUnclamped()
{
    QSettings().setValue("Settings/MagicWandTolerance", 300);
    QSettings().setValue("Settings/DefaultQuality", 150);
    QCOMPARE(Settings::magicWandTolerance(), 300);
    QCOMPARE(Settings::jpegQuality(), 150);
    QSettings().setValue("Settings/MagicWandTolerance", "loose");
    QCOMPARE(Settings::magicWandTolerance(), 0);
}

void SettingsTest::emptyLocaleStaysEmpty()
{
    // An empty locale is returned as empty and is not replaced by the system name, which is used
    // only when the key is absent.
    Settings::setLocale(QString());
    QCOMPARE(Settings::locale(), QString());
}

void SettingsTest::deletedFolderGivesPicturesLocation()
{
    const QString pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0);
    QString gone;
    {
        // While the temporary folder exists it is the default folder. Leaving the block deletes
        // it, after which defaultFolder() gives the pictures location, yet folder() still returns
        // the stored path.
        QTemporaryDir folder;
        gone = folder.path();
        Settings::setFolder(gone);
        QCOMPARE(Settings::defaultFolder(), gone);
    }
    QCOMPARE(Settings::defaultFolder(), pictures);
    QCOMPARE(Settings::folder(), gone);
}

void SettingsTest::emptyFolderGivesPicturesLocation()
{
    Settings::setFolder(QString());
    QCOMPARE(Settings::defaultFolder(),
             QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0));
}

void SettingsTest::startFolderFallsBackToHome_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("start");
    // The test binary's own folder, which exists for as long as the test runs.
    const QString existing = QCoreApplication::applicationDirPath();
    const QString gone = existing + QStringLiteral("/no-such-folder");
    // The rows show that /photos is returned as given even though it need not exist: only the
    // stored folder is checked. The order is the stored folder if it exists, else pictures if not
    // empty, else the home folder.
    const QString pictures = QStringLiteral("/photos");
    QTest::newRow("existing") << existing << QString() << existing;
    QTest::newRow("empty, pictures") << QString() << pictures << pictures;
    QTest::newRow("gone, pictures") << gone << pictures << pictures;
    QTest::newRow("empty, no pictures") << QString() << QString() << QDir::homePath();
    QTest::newRow("gone, no pictures") << gone << QString() << QDir::homePath();
}

void SettingsTest::startFolderFallsBackToHome()
{
    QFETCH(QString, stored);
    QFETCH(QString, pictures);
    QFETCH(QString, start);
    QCOMPARE(Settings::defaultFolderFrom(stored, pictures), start);
}

void SettingsTest::geometryLivesInSettingsGroup()
{
    // Arbitrary bytes that include a zero byte, so the length is passed explicitly and the value
    // is compared byte for byte.
    const QByteArray geometry("\x01\xd9\xd0\xcb\x00\x03", 6);
    Settings::setMainWindowGeometry(geometry);
    QCOMPARE(QSettings().value("Settings/MainWindowGeometry").toByteArray(), geometry);
    QCOMPARE(Settings::mainWindowGeometry(), geometry);
}

void SettingsTest::recentFilesKeepFiveNewestFirst()
{
    // Six adds with a limit of five: /photos/1.jpg drops off, and the rest are stored as File1
    // (newest) to File5.
    for (int i = 1; i <= 6; ++i)
        Settings::addRecentFile(QStringLiteral("/photos/%1.jpg").arg(i));
    const QStringList expected{"/photos/6.jpg", "/photos/5.jpg", "/photos/4.jpg",
                               "/photos/3.jpg", "/photos/2.jpg"};
    QCOMPARE(Settings::recentFiles(), expected);
    QSettings store;
    store.beginGroup("RecentFileList");
    QCOMPARE(store.childKeys(), (QStringList{"File1", "File2", "File3", "File4", "File5"}));
    QCOMPARE(store.value("File1").toString(), QStringLiteral("/photos/6.jpg"));
}

void SettingsTest::recentFileAddedAgainMovesToFront()
{
    Settings::addRecentFile("/a.png");
    Settings::addRecentFile("/b.png");
    Settings::addRecentFile("/c.png");
    // Adding /a.png again moves it to the front without making a second entry, so three entries
    // remain.
    Settings::addRecentFile("/a.png");
    QCOMPARE(Settings::recentFiles(), (QStringList{"/a.png", "/c.png", "/b.png"}));
    // Exact strings: another spelling of the same file is another entry.
    Settings::addRecentFile("/A.png");
    QCOMPARE(Settings::recentFiles(), (QStringList{"/A.png", "/a.png", "/c.png", "/b.png"}));
}

void SettingsTest::clearingRecentFilesRemovesWholeGroup()
{
    Settings::addRecentFile("/a.png");
    // A key the program never writes is removed along with the group, while the marker size,
    // outside that group, stays at 12.
    QSettings().setValue("RecentFileList/Stranger", "/x.png");
    Settings::setMarkerSize(12);
    Settings::clearRecentFiles();
    QVERIFY(Settings::recentFiles().isEmpty());
    QVERIFY(!QSettings().childGroups().contains("RecentFileList"));
    QCOMPARE(Settings::markerSize(), 12);
}

// QTEST_MAIN builds the application object and runs each private slot in turn, with init() before
// it and cleanup() after it.
QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
