/*
 * Tests the program's start-up in two ways. In-process tests build a Startup on the single
 * Application made in main, whose fixed command line is a photo and an ignored second argument,
 * then call prepare and openMainWindow, and check translations, application names, window geometry
 * and what gets opened. Child-process tests use ProgramRun to start the probe program offscreen
 * with its own config, temporary and cache folders, read the lines it prints, send it signals, and
 * check exit codes and leftover snapshot folders. Each test gets fresh isolated settings in init,
 * and cleanup tears the window, the startup and the settings down in that order.
 */
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "document/Document.h"
#include "document/SnapshotFolder.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/ThrowawayUser.h"

#include <QDir>
#include <QFileOpenEvent>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>

#include <unistd.h>

namespace {

// The program's own command line, as the application object sees it: the
// first argument names a photo, the second one is ignored.
QString commandLinePhoto()
{
    // The process id keeps concurrent runs of this test in separate folders; cleanupTestCase
    // removes the whole folder.
    return QDir::tempPath() + QStringLiteral("/fillora-startup-test-%1/first photo.png").arg(QCoreApplication::applicationPid());
}

// Creates the parent folder first, because QImage::save does not, then writes a solid 64 x 48
// image in the format given by the suffix and returns the same path so callers can use it inline.
// The save result is not checked here.
QString writePhoto(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(0xFF336699);
    photo.save(path);
    return path;
}

// Runs the program's own start-up in a child process, offscreen, with its own
// settings and temporary folder.
class ProgramRun
{
public:
    // The ini file sits where QSettings looks once XDG_CONFIG_HOME points at home/config, under
    // the Sumbrek organisation and the Fillora7 application name that namesAddressTheSettingsStore
    // checks. The store is written when it goes out of scope at the end of the constructor, before
    // any start. The tmp folder must exist because start points TMPDIR at it.
    explicit ProgramRun(const QString &locale)
    {
        QSettings stored(home.filePath(QStringLiteral("config/Sumbrek/Fillora7.conf")), QSettings::IniFormat);
        stored.setValue(QStringLiteral("Settings/Locale"), locale);
        stored.setValue(QStringLiteral("Settings/ShowWelcomeScreen"), false);
        QDir().mkpath(temporaryFolder());
        photo = writePhoto(home.filePath(QStringLiteral("photo.png")));
    }

    QString temporaryFolder() const { return home.filePath(QStringLiteral("tmp")); }
    QString cacheFolder() const { return home.filePath(QStringLiteral("cache")); }
    QString filePath(const QString &name) const { return home.filePath(name); }

    // Later starts run as user, who may start at most threadLimit threads and
    // processes; the run's folder becomes the user's.
    bool runAs(const ThrowawayUser &user, int threadLimit)
    {
        // setpriv switches the real and effective user and group ids and drops supplementary
        // groups. prlimit then sets both the soft and the hard RLIMIT_NPROC to threadLimit, and on
        // Linux that limit counts the user's threads as well as its processes. The probe's own
        // arguments follow the last "--".
        wrapper = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user.uid),
                   QStringLiteral("--regid=%1").arg(user.gid), QStringLiteral("--clear-groups"), QStringLiteral("--"),
                   QStringLiteral("prlimit"), QStringLiteral("--nproc=%1:%1").arg(threadLimit), QStringLiteral("--")};
        // Without this chown the other user could not write the settings, temporary or cache
        // folders. The method returns true only when chown exits with 0, which in practice needs
        // root.
        return QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), user.name, home.path()}) == 0;
    }

    // Starts the program on a photo (by default the run's own); probe names the
    // probe's settings (FILLORA_PROBE_...) for this start.
    QProcess *start(const QMap<QString, QString> &probe = {}, const QString &photoName = QString())
    {
        // The vector owns every started process. When the run is destroyed, QProcess's destructor
        // kills any probe still running, so a failed check leaves no child behind.
        auto *program = new QProcess;
        programs.emplace_back(program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder());
        for (auto setting = probe.begin(); setting != probe.end(); ++setting)
            environment.insert(setting.key(), setting.value());
        program->setProcessEnvironment(environment);
        // Only stdout stays readable for line(); the probe's stderr goes straight to the test's
        // own output.
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The probe's executable path comes from the build as FILLORA_STARTUP_PROBE. An empty
        // photoName falls back to the photo.png written by the constructor.
        const QStringList arguments = {QStringLiteral(FILLORA_STARTUP_PROBE),
                                       photoName.isEmpty() ? photo : photoName};
        // With a wrapper the probe runs under setpriv and prlimit, so the user and thread limit
        // from runAs apply only to starts made after that call.
        if (wrapper.isEmpty())
            program->start(arguments.first(), arguments.mid(1));
        else
            program->start(wrapper.first(), wrapper.mid(1) + arguments);
        return program;
    }

    QProcess *startWithSnapshots() { return start({{QStringLiteral("FILLORA_PROBE_SNAPSHOTS"), QStringLiteral("1")}}); }

    // The value of the next line the program prints that begins with key.
    static QString line(QProcess *program, const QString &key, int timeoutMs = 20000)
    {
        // Lines that do not begin with key are read and thrown away, so callers must ask for keys
        // in the order the probe prints them. The timeout applies to each wait, not to the whole
        // search. A probe that exits or stays silent for that long yields "(nothing)".
        for (;;) {
            while (!program->canReadLine()) {
                if (!program->waitForReadyRead(timeoutMs))
                    return QStringLiteral("(nothing)");
            }
            const QString text = QString::fromUtf8(program->readLine()).trimmed();
            if (text.startsWith(key))
                return text.mid(key.size());
        }
    }

    // What of the snapshot folders is left in their base.
    QStringList snapshotEntries() const
    {
        // Snapshot folders live under the cache's fillora folder and are matched by
        // SnapshotFolder::prefix(). Hidden entries are included so a dot-named leftover also
        // counts.
        return QDir(cacheFolder() + QStringLiteral("/fillora")).entryList({SnapshotFolder::prefix() + QLatin1Char('*')},
                                                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    // A QTemporaryDir removes itself and everything in it when the run is destroyed.
    QTemporaryDir home;
    QString photo;
    QStringList wrapper;   // runs the program as another user, when set
    std::vector<std::unique_ptr<QProcess>> programs;
};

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
    void toolkitTextsFollowTheLanguage_data();
    void toolkitTextsFollowTheLanguage();
    void startedProgramShowsItsLanguage_data();
    void startedProgramShowsItsLanguage();
    void stoppedOrKilledProgramsLeaveNoSnapshots();
    void startsWithTheThreadsItGets();
    void fillWithoutItsThreadSaysOutOfMemory();
    void stopRequestsEndEveryState_data();
    void stopRequestsEndEveryState();
    void namesAddressTheSettingsStore();
    void firstStartMaximisesThenRestoresTheGeometry();
    void commandLineOpensOnlyTheFirstArgument();
    void withoutArgumentsNothingOpens();
    void fileOpenEventLoadsIntoTheWindow();
    void fileOpenEventBeforeTheWindowIsKept();

private:
    // main constructs an Application before running the tests, so qApp always holds one here.
    Application &application() { return *static_cast<Application *>(qApp); }
    MainWindow *start(int argumentCount);

    std::unique_ptr<IsolatedSettings> settings;
    std::unique_ptr<Startup> startup;
    // The QPointer becomes null once the window is deleted, which lets
    // firstStartMaximisesThenRestoresTheGeometry wait for a closed window to go away.
    QPointer<MainWindow> window;
};

void StartupTest::initTestCase()
{
    // Resources are initialised once before any test, and the command-line photo must exist
    // because main hands its path to the Application.
    Resources::initialise();
    writePhoto(commandLinePhoto());
}

void StartupTest::init()
{
    // Each test starts with empty settings of its own, so stored geometry, locale and recent files
    // never leak from one test into the next.
    settings = std::make_unique<IsolatedSettings>();
    // With the welcome screen shown, a modal dialog would block openMainWindow.
    Settings::setShowWelcomeScreen(false);
}

void StartupTest::cleanup()
{
    // Deleting through the QPointer is harmless when the window is already gone, because it is
    // then null. Clearing mainWindow afterwards leaves the application with no pointer to the
    // deleted window before the next test starts.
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
    // The Application's argv always holds three entries. argumentCount decides how many of them
    // Startup sees: 1 gives the program name only, and 3 includes the photo and the ignored
    // argument.
    startup = std::make_unique<Startup>(application(), argumentCount);
    startup->prepare();
    window = startup->openMainWindow();
    return window;
}

void StartupTest::translationFallsBackToTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("catalogue");

    // de_AT has no catalogue of its own, so the German one is expected. English and an empty
    // stored locale install no translator at all.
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
    // A real catalogue must change an application text; a file that loads but translates nothing
    // would fail this check.
    if (!catalogue.isEmpty())
        QVERIFY(QCoreApplication::translate("QualityDlg", "Cancel") != QLatin1String("Cancel"));
}

void StartupTest::toolkitTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("saveKeys");
    QTest::addColumn<QString>("cancel");

    // The toolkit's own texts follow the language too. For de_AT, "Strg+S" and "Abbrechen" can
    // only come from a German toolkit catalogue reached by falling back from the country to the
    // language.
    QTest::newRow("country falls back to the language") << "de_AT" << "Strg+S" << "Abbrechen";
    QTest::newRow("French") << "fr_FR" << "Ctrl+S" << "Annuler";
    QTest::newRow("Chinese, a catalogue named by country") << "zh" << "Ctrl+S" << QString::fromUtf8("取消");
    QTest::newRow("English") << "en" << "Ctrl+S" << "Cancel";
}

void StartupTest::toolkitTextsFollowTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, saveKeys);
    QFETCH(QString, cancel);
    Settings::setLocale(locale);

    Startup startup(application(), 1);
    startup.prepare();
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText), saveKeys);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

void StartupTest::startedProgramShowsItsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("menus");
    QTest::addColumn<QString>("saveKeys");

    QTest::newRow("German") << "de_DE" << "Datei,Bearbeiten,Ansicht,Hilfe" << "Strg+S";
    QTest::newRow("French") << "fr" << "Fichier,Édition,Affichage,Aide" << "Ctrl+S";
}

void StartupTest::startedProgramShowsItsLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, menus);
    QFETCH(QString, saveKeys);

    // The translators must be in place before main makes the window.
    ProgramRun run(locale);
    // The probe prints the menu titles before the save shortcut, and line() drops skipped lines,
    // so the two reads must stay in this order.
    QProcess *program = run.start();
    QCOMPARE(ProgramRun::line(program, QStringLiteral("menus: ")), menus);
    QCOMPARE(ProgramRun::line(program, QStringLiteral("save: ")), saveKeys);
    QVERIFY(program->waitForFinished(20000));
    QCOMPARE(program->exitCode(), 0);
}

void StartupTest::stoppedOrKilledProgramsLeaveNoSnapshots()
{
    ProgramRun run(QStringLiteral("en"));
    const QString snapshots = QStringLiteral("snapshots: ");
    // The first probe is later killed, the second is stopped with SIGTERM, and a third, started
    // after the kill, receives SIGINT.
    QProcess *killed = run.startWithSnapshots();
    const QString killedFolder = ProgramRun::line(killed, snapshots);
    QVERIFY2(QDir(killedFolder).exists(), qPrintable(killedFolder));
    QProcess *stopped = run.startWithSnapshots();
    const QString stoppedFolder = ProgramRun::line(stopped, snapshots);
    QVERIFY(QDir(killedFolder).exists());   // a live program's snapshots stay

    killed->kill();
    QVERIFY(killed->waitForFinished(20000));
    QVERIFY(QDir(killedFolder).exists());   // nothing ran to remove them
    QProcess *interrupted = run.startWithSnapshots();
    const QString interruptedFolder = ProgramRun::line(interrupted, snapshots);
    // Starting the third probe removed the killed probe's folder, because no live program owns it
    // any longer.
    QVERIFY(!QDir(killedFolder).exists());
    // The second probe is still running, so its folder survives the third probe's start-up
    // clean-up.
    QVERIFY(QDir(stoppedFolder).exists());

    // Both stop requests end the program as Exit does, without the save question.
    stopped->terminate();
    ::kill(pid_t(interrupted->processId()), SIGINT);
    // terminate() sends SIGTERM on Unix. SIGINT has to be sent through the system call, because
    // QProcess offers no method for it.
    for (QProcess *program : {stopped, interrupted}) {
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
    }
    QVERIFY(!QDir(stoppedFolder).exists());
    QVERIFY(!QDir(interruptedFolder).exists());
    QCOMPARE(run.snapshotEntries(), QStringList());
}

// The toolkit converts a large grey photo to 32 bits on its thread pool; where
// few threads can start, start-up must not wait for one that never does.
void StartupTest::startsWithTheThreadsItGets()
{
    // ThrowawayUser can only be made with root; as any other user the thread limit would not be
    // enforced against a fresh account, so the test is skipped.
    ThrowawayUser user;
    if (!user.made)
        QSKIP("needs root to make a user whose thread limit counts");
    ProgramRun run(QStringLiteral("en"));
    const QString grey = run.filePath(QStringLiteral("grey.png"));
    // 4000 x 3000 eight-bit grey pixels, in line with the conversion described above this test.
    QImage photo(4000, 3000, QImage::Format_Grayscale8);
    photo.fill(128);
    QVERIFY(photo.save(grey));
    // With the limit at 6, few threads can start. Start-up must still reach the menus line within
    // line()'s 20-second wait.
    QVERIFY(run.runAs(user, 6));

    QProcess *program = run.start({}, grey);
    const QString menus = ProgramRun::line(program, QStringLiteral("menus: "));
    // The stuck probe is killed first, so the failing comparison below does not leave it waiting
    // out the full 20 seconds.
    if (menus == QLatin1String("(nothing)"))
        program->kill();
    QCOMPARE(menus, QStringLiteral("File,Edit,View,Help"));
    QVERIFY(program->waitForFinished(20000));
    QCOMPARE(program->exitCode(), 0);
}

// Where the system refuses even the fill's own thread, the fill must say so
// instead of never starting.
void StartupTest::fillWithoutItsThreadSaysOutOfMemory()
{
    ThrowawayUser user;
    if (!user.made)
        QSKIP("needs root to make a user whose thread limit counts");
    ProgramRun run(QStringLiteral("en"));
    QVERIFY(run.runAs(user, 2));   // the toolkit's pool takes the one thread

    // The probe starts a fill and clicks OK on the message that appears.
    QProcess *program = run.start({{QStringLiteral("FILLORA_PROBE_ACTION"), QStringLiteral("fill")},
                                   {QStringLiteral("FILLORA_PROBE_ANSWERS"), QStringLiteral("OK")}});
    const QString shown = ProgramRun::line(program, QStringLiteral("modal: "));
    // The message text should follow the modal line at once, hence the short one-second wait.
    const QString message = ProgramRun::line(program, QStringLiteral("message: "), 1000);
    // Only the printed texts are checked, so the probe is killed whatever state it is in.
    program->kill();
    program->waitForFinished(10000);
    QCOMPARE(shown, QStringLiteral("MessageDlg"));
    QCOMPARE(message, QStringLiteral("Couldn't allocate enough memory. Try to process in lower resolution."));
}

void StartupTest::stopRequestsEndEveryState_data()
{
    QTest::addColumn<QString>("action");    // what the probe does once it runs
    QTest::addColumn<QString>("answers");   // the buttons it clicks on the way
    QTest::addColumn<bool>("modified");     // with an unsaved fill and its snapshots
    QTest::addColumn<QString>("dialog");    // the modal dialog open when the signal comes
    QTest::addColumn<int>("signal");

    const QString box = QStringLiteral("MessageDlg");
    // A photo whose header claims 65000 x 65000 pixels: the message shows before the event loop runs.
    QTest::newRow("message at start-up, SIGTERM") << "start-up" << "" << false << box << SIGTERM;
    QTest::newRow("message at start-up, SIGINT") << "start-up" << "" << false << box << SIGINT;
    QTest::newRow("save question on closing, SIGTERM") << "close" << "" << true << box << SIGTERM;
    QTest::newRow("save question on closing, SIGINT") << "close" << "" << true << box << SIGINT;
    QTest::newRow("save question on opening") << "open" << "" << true << box << SIGTERM;
    // Here the save question is answered Yes, so the loop below skips the MessageDlg and waits for
    // the FileDlg that follows.
    QTest::newRow("Save As after Yes") << "close" << "Yes" << true << "FileDlg" << SIGTERM;
    QTest::newRow("open dialog") << "openDialog" << "" << true << "FileDlg" << SIGINT;
    QTest::newRow("Save As") << "saveAs" << "" << true << "FileDlg" << SIGTERM;
    QTest::newRow("error message") << "error" << "" << true << box << SIGTERM;
    QTest::newRow("About") << "about" << "" << false << "AboutDlg" << SIGTERM;
    QTest::newRow("Welcome") << "welcome" << "" << false << "WelcomeDlg" << SIGTERM;
    QTest::newRow("Preferences") << "preferences" << "" << false << "SettingsDlg" << SIGINT;
    QTest::newRow("fill in progress") << "fill" << "" << false << "QProgressDialog" << SIGTERM;
}

// A stop request of the system ends the program as Exit does, whatever dialog
// is open: the dialogs are closed, nothing is asked or written, the snapshots go.
void StartupTest::stopRequestsEndEveryState()
{
    QFETCH(QString, action);
    QFETCH(QString, answers);
    QFETCH(bool, modified);
    QFETCH(QString, dialog);
    QFETCH(int, signal);

    ProgramRun run(QStringLiteral("en"));
    QString photo;
    QMap<QString, QString> probe = {{QStringLiteral("FILLORA_PROBE_ACTION"), action},
                                    {QStringLiteral("FILLORA_PROBE_ANSWERS"), answers}};
    // A JPEG header claiming 65000 x 65000 pixels makes the message appear during start-up. The
    // action then becomes "stay", so the probe does nothing more before the signal arrives.
    if (action == QLatin1String("start-up")) {
        photo = run.filePath(QStringLiteral("huge.jpg"));
        QVERIFY(HostileFiles::writeFile(photo, HostileFiles::jpegClaiming(65000, 65000)));
        probe[QStringLiteral("FILLORA_PROBE_ACTION")] = QStringLiteral("stay");
    }
    if (action == QLatin1String("fill")) {
        // Large and varied enough that the run lasts while the signal comes.
        photo = run.filePath(QStringLiteral("large.png"));
        QImage noise(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 251, (x * 7 + y * 29) % 253));
        QVERIFY(noise.save(photo));
    }
    // Snapshots are turned on only for the rows with an unsaved fill, and only then does the probe
    // print its snapshot folder.
    if (modified)
        probe.insert(QStringLiteral("FILLORA_PROBE_SNAPSHOTS"), QStringLiteral("1"));
    // This lists only the files directly in the run's folder (the photos written so far). The
    // final comparison shows that no dialog saved anything there.
    const QStringList before = QDir(run.filePath(QString())).entryList(QDir::Files);

    QProcess *program = run.start(probe, photo);
    // The snapshot line is read before any modal line, because line() would discard it while
    // looking for "modal: ".
    const QString snapshots = modified ? ProgramRun::line(program, QStringLiteral("snapshots: ")) : QString();
    QString shown;
    // Earlier dialogs are skipped. For example, "Save As after Yes" first shows the MessageDlg and
    // then the FileDlg. The loop stops at the wanted dialog or when the probe falls silent.
    do
        shown = ProgramRun::line(program, QStringLiteral("modal: "));
    while (shown != dialog && shown != QLatin1String("(nothing)"));
    QCOMPARE(shown, dialog);
    ::kill(pid_t(program->processId()), signal);
    // A probe that ignored the signal is killed before the failure is reported.
    const bool ended = program->waitForFinished(10000);
    if (!ended)
        program->kill();
    QVERIFY(ended);
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
    if (modified)
        QVERIFY2(!QDir(snapshots).exists(), qPrintable(snapshots));
    QCOMPARE(run.snapshotEntries(), QStringList());
    QCOMPARE(QDir(run.filePath(QString())).entryList(QDir::Files), before);   // nothing written
}

void StartupTest::namesAddressTheSettingsStore()
{
    Startup startup(application(), 1);
    startup.prepare();
    // These names make up the config path that ProgramRun writes: Sumbrek/Fillora7.conf.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Fillora7"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Sumbrek"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Fillora"));
}

void StartupTest::firstStartMaximisesThenRestoresTheGeometry()
{
    MainWindow *first = start(1);
    QCOMPARE(application().mainWindow, first);
    // With no stored geometry in the fresh settings, the first start opens maximised.
    QVERIFY(first->isMaximized());
    QVERIFY(!application().styleSheet().isEmpty());

    // Leaving the maximised state first makes setGeometry take effect as the normal geometry,
    // which is the one expected to be stored.
    first->showNormal();
    first->setGeometry(100, 80, 1000, 700);
    const QRect placed = first->geometry();
    QVERIFY(first->close());
    // Closing ends with the window being deleted, which the QPointer reports, so the next start
    // builds a new window.
    QTRY_VERIFY(!window);

    // This is the same test, so the same isolated settings are still in place and hold the
    // geometry stored on closing. Only the size is compared.
    MainWindow *second = start(1);
    QVERIFY(!second->isMaximized());
    QCOMPARE(second->geometry().size(), placed.size());
}

void StartupTest::commandLineOpensOnlyTheFirstArgument()
{
    // All three arguments are visible, yet only the photo opens. The window shows the canonical
    // path, while recent files keep the path as it was given.
    MainWindow *w = start(3);
    QVERIFY(w->document);
    QCOMPARE(w->windowFilePath(), QFileInfo(commandLinePhoto()).canonicalFilePath());
    QCOMPARE(Settings::recentFiles(), QStringList{commandLinePhoto()});
}

void StartupTest::withoutArgumentsNothingOpens()
{
    // Only the program name counts here, so nothing opens even though argv still holds the photo.
    MainWindow *w = start(1);
    QVERIFY(!w->document);
    QVERIFY(Settings::recentFiles().isEmpty());
}

void StartupTest::fileOpenEventLoadsIntoTheWindow()
{
    MainWindow *w = start(1);
    const QString path = writePhoto(QFileInfo(commandLinePhoto()).path() + QStringLiteral("/opened.png"));
    QFileOpenEvent event(path);
    // sendEvent returns true only when the application handles the open event.
    QVERIFY(QCoreApplication::sendEvent(&application(), &event));
    QVERIFY(w->document);
    QCOMPARE(w->windowFilePath(), QFileInfo(path).canonicalFilePath());
}

void StartupTest::fileOpenEventBeforeTheWindowIsKept()
{
    const QString path = writePhoto(QFileInfo(commandLinePhoto()).path() + QStringLiteral("/early.png"));
    QFileOpenEvent event(path);
    QVERIFY(QCoreApplication::sendEvent(&application(), &event));   // no window yet: no crash

    // The path from the earlier event is kept and loaded once the window exists.
    MainWindow *w = start(1);
    QVERIFY(w->document);
    QCOMPARE(w->windowFilePath(), QFileInfo(path).canonicalFilePath());
}

int main(int argc, char *argv[])
{
    // The Application gets a fixed argv of its own, while the test's real arguments go to qExec.
    // The byte arrays and the count must outlive the Application, because QCoreApplication keeps a
    // reference to argc and pointers into argv.
    QByteArray photo = QFile::encodeName(commandLinePhoto());
    QByteArray ignored("second.png");
    char *programArguments[] = {argv[0], photo.data(), ignored.data(), nullptr};
    int programArgumentCount = 3;
    // The platform plugin is chosen when the Application is constructed, so this must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(programArgumentCount, programArguments);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
