#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "document/Document.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "tests/support/IsolatedSettings.h"

#include <QDir>
#include <QFileOpenEvent>
#include <QImage>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// The program's own command line, as the application object sees it: the
// first argument names a photo, the second one is ignored.
QString commandLinePhoto()
{
    return QDir::tempPath() + QStringLiteral("/fillora-startup-test-%1/first photo.png").arg(QCoreApplication::applicationPid());
}

QString writePhoto(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(0xFF336699);
    photo.save(path);
    return path;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void translationFallsBackToTheLanguage_data();
    void translationFallsBackToTheLanguage();
    void namesAddressTheSettingsStore();
    void firstStartMaximisesThenRestoresTheGeometry();
    void commandLineOpensOnlyTheFirstArgument();
    void withoutArgumentsNothingOpens();
    void fileOpenEventLoadsIntoTheWindow();
    void fileOpenEventBeforeTheWindowIsKept();

private:
    Application &application() { return *static_cast<Application *>(qApp); }
    MainWindow *start(int argumentCount);

    std::unique_ptr<IsolatedSettings> settings;
    std::unique_ptr<Startup> startup;
    QPointer<MainWindow> window;
};

void StartupTest::initTestCase()
{
    Resources::initialise();
    writePhoto(commandLinePhoto());
}

void StartupTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
    Settings::setShowWelcomeScreen(false);
}

void StartupTest::cleanup()
{
    delete window;
    application().mainWindow = nullptr;
    startup.reset();
    settings.reset();
}

void StartupTest::cleanupTestCase()
{
    QDir(QFileInfo(commandLinePhoto()).path()).removeRecursively();
}

MainWindow *StartupTest::start(int argumentCount)
{
    startup = std::make_unique<Startup>(application(), argumentCount);
    startup->prepare();
    window = startup->openMainWindow();
    return window;
}

void StartupTest::translationFallsBackToTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("catalogue");

    QTest::newRow("language and country") << "pt_BR" << ":/translations/fillora_pt_BR.qm";
    QTest::newRow("country without a catalogue") << "de_AT" << ":/translations/fillora_de.qm";
    QTest::newRow("language alone") << "ja" << ":/translations/fillora_ja.qm";
    QTest::newRow("English has none") << "en" << "";
    QTest::newRow("stored empty") << "" << "";
}

void StartupTest::translationFallsBackToTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, catalogue);
    Settings::setLocale(locale);

    Startup startup(application(), 1);
    startup.prepare();
    QCOMPARE(startup.translationInstalled(), !catalogue.isEmpty());
    QCOMPARE(startup.translator.filePath(), catalogue);
    if (!catalogue.isEmpty())
        QVERIFY(QCoreApplication::translate("QualityDlg", "Cancel") != QLatin1String("Cancel"));
}

void StartupTest::namesAddressTheSettingsStore()
{
    Startup startup(application(), 1);
    startup.prepare();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Fillora7"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Sumbrek"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Fillora"));
}

void StartupTest::firstStartMaximisesThenRestoresTheGeometry()
{
    MainWindow *first = start(1);
    QCOMPARE(application().mainWindow, first);
    QVERIFY(first->isMaximized());
    QVERIFY(!application().styleSheet().isEmpty());

    first->showNormal();
    first->setGeometry(100, 80, 1000, 700);
    const QRect placed = first->geometry();
    QVERIFY(first->close());
    QTRY_VERIFY(!window);

    MainWindow *second = start(1);
    QVERIFY(!second->isMaximized());
    QCOMPARE(second->geometry().size(), placed.size());
}

void StartupTest::commandLineOpensOnlyTheFirstArgument()
{
    MainWindow *w = start(3);
    QVERIFY(w->document);
    QCOMPARE(w->windowFilePath(), QFileInfo(commandLinePhoto()).canonicalFilePath());
    QCOMPARE(Settings::recentFiles(), QStringList{commandLinePhoto()});
}

void StartupTest::withoutArgumentsNothingOpens()
{
    MainWindow *w = start(1);
    QVERIFY(!w->document);
    QVERIFY(Settings::recentFiles().isEmpty());
}

void StartupTest::fileOpenEventLoadsIntoTheWindow()
{
    MainWindow *w = start(1);
    const QString path = writePhoto(QFileInfo(commandLinePhoto()).path() + QStringLiteral("/opened.png"));
    QFileOpenEvent event(path);
    QVERIFY(QCoreApplication::sendEvent(&application(), &event));
    QVERIFY(w->document);
    QCOMPARE(w->windowFilePath(), QFileInfo(path).canonicalFilePath());
}

void StartupTest::fileOpenEventBeforeTheWindowIsKept()
{
    const QString path = writePhoto(QFileInfo(commandLinePhoto()).path() + QStringLiteral("/early.png"));
    QFileOpenEvent event(path);
    QVERIFY(QCoreApplication::sendEvent(&application(), &event));   // no window yet: no crash

    MainWindow *w = start(1);
    QVERIFY(w->document);
    QCOMPARE(w->windowFilePath(), QFileInfo(path).canonicalFilePath());
}

int main(int argc, char *argv[])
{
    QByteArray photo = QFile::encodeName(commandLinePhoto());
    QByteArray ignored("second.png");
    char *programArguments[] = {argv[0], photo.data(), ignored.data(), nullptr};
    int programArgumentCount = 3;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(programArgumentCount, programArguments);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
