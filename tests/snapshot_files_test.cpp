/*
 * Tests the private folder and files that hold image snapshots. Each test points the cache and
 * temporary variables at a fresh temporary home, then plants links, pipes, entries owned by
 * another user and forged PNGs where the snapshot code will look. SnapshotFolder supplies the
 * base, the per-process folder name and the sweep of orphans; saveRegionToTempFile writes a region
 * to a SnapshotFile, and an ImageChangeCommand pastes one back. Each test checks that the planted
 * photos stay as they were, and a watchdog thread turns a blocked open on a pipe into a failure
 * instead of a hang.
 */
#include "document/Document.h"
#include "document/ImageChangeCommand.h"
#include "document/ImageLayer.h"
#include "document/SnapshotFile.h"
#include "document/SnapshotFolder.h"
#include "tests/support/HostileFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An owner no one runs as: root's chown makes planted entries another user's.
constexpr uid_t strangerId = 54321;

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

mode_t modeOf(const QString &path)
{
    // lstat reports a link's own mode, not its target's. Masking with 07777 keeps the permission,
    // setuid, setgid and sticky bits and drops the file type. If lstat fails, the zeroed status
    // gives 0.
    struct stat status{};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

bool makeLink(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

bool giveToStranger(const QString &path)
{
    // lchown changes a link itself rather than its target. Giving a file away needs privilege,
    // which is why tests using this check runsAsRoot first.
    return ::lchown(QFile::encodeName(path).constData(), strangerId, strangerId) == 0;
}

QStringList entriesOf(const QString &folder)
{
    // System and Hidden also list dot files, dangling links and pipes, so a leftover entry of any
    // kind shows up. Sorting by name lets tests compare against a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A folder of "photos" that nothing may touch.
QString plantPhotos(const QString &folder)
{
    QDir().mkpath(folder);
    HostileFiles::writeFile(folder + QStringLiteral("/holiday.jpg"), "precious");
    HostileFiles::writeFile(folder + QStringLiteral("/family.png"), "precious too");
    return folder;
}

QImage photoOf(const QSize &size, QRgb color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Sets an environment variable for as long as it lives.
class ScopedVariable
{
public:
    // Records whether the variable existed, and its value, before overwriting it, so the
    // destructor can restore a variable that was set to an empty value instead of removing it.
    ScopedVariable(const char *name, const QByteArray &value)
        : name(name)
        , saved(qgetenv(name))
        , wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (wasSet)
            qputenv(name, saved);
        else
            qunsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char *name;
    QByteArray saved;
    bool wasSet;
};

// Opens a pipe's writing end whenever a reader waits on it after a while, so
// that a test of code that blocks on the pipe fails instead of hanging.
class PipeWatchdog
{
public:
    // thread is declared after path and done, so both are initialised before watch() starts
    // reading them.
    explicit PipeWatchdog(const QString &pipe)
        : path(QFile::encodeName(pipe))
        , thread([this] { watch(); })
    {
    }
    ~PipeWatchdog()
    {
        // The loop sees done within one 10 ms tick and ends, so join returns promptly.
        done = true;
        thread.join();
    }

    std::atomic<bool> released{false};

private:
    void watch()
    {
        // Polls every 10 ms but does nothing for the first 5000 ms, so only a reader that has been
        // blocked for more than about five seconds gets released.
        for (int waited = 0; !done; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waited < 5000)
                continue;
            // Succeeds only while a reader has the pipe open.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                // Opening for writing lets the blocked reader's open return; once the writer
                // closes, that reader sees end of file.
                released = true;
                ::close(fd);
            }
        }
    }

    QByteArray path;
    std::atomic<bool> done{false};
    std::thread thread;
};

} // namespace

class SnapshotFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderAndFilesArePrivateUnderAnyUmask_data();
    void folderAndFilesArePrivateUnderAnyUmask();
    void takenFolderNameIsNeverUsed_data();
    void takenFolderNameIsNeverUsed();
    void unsafeBaseIsRefused_data();
    void unsafeBaseIsRefused();
    void replacedSnapshotIsNotPasted_data();
    void replacedSnapshotIsNotPasted();
    void sweepRemovesOnlyOwnOrphans();

private:
    // Per-test objects, so that init and cleanup give each test a new home directory and restore
    // the environment afterwards.
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<ScopedVariable> cache;
    std::unique_ptr<ScopedVariable> temporary;
};

void SnapshotFilesTest::init()
{
    // Each test has a base of its own, so that the process's folder is made anew.
    home = std::make_unique<QTemporaryDir>();
    // XDG_CACHE_HOME and TMPDIR are redirected into the home, so that the cache folder holding the
    // base and QDir::tempPath both fall inside it. The tmp folder is made first because TMPDIR
    // must name an existing folder.
    cache = std::make_unique<ScopedVariable>("XDG_CACHE_HOME", QFile::encodeName(home->filePath(QStringLiteral("cache"))));
    QDir().mkpath(home->filePath(QStringLiteral("tmp")));
    temporary = std::make_unique<ScopedVariable>("TMPDIR", QFile::encodeName(home->filePath(QStringLiteral("tmp"))));
}

void SnapshotFilesTest::cleanup()
{
    // Reset in reverse order of init: the variables are restored before the folder they point into
    // is deleted.
    temporary.reset();
    cache.reset();
    home.reset();
}

void SnapshotFilesTest::folderAndFilesArePrivateUnderAnyUmask_data()
{
    // Masks range from none to one that removes even the owner's write bit, and each must still
    // give 0700 folders and 0600 files.
    QTest::addColumn<int>("mask");
    QTest::newRow("000") << 0000;
    QTest::newRow("002") << 0002;
    QTest::newRow("022") << 0022;
    QTest::newRow("277: not even the owner's writing") << 0277;
}

void SnapshotFilesTest::folderAndFilesArePrivateUnderAnyUmask()
{
    QFETCH(int, mask);
    // The user's cache folder is there already, as it usually is.
    QVERIFY(QDir().mkpath(QFileInfo(SnapshotFolder::base()).path()));
    // The umask covers only creating the folder and saving, and it is restored before any check,
    // so a failing comparison cannot leave it set.
    const mode_t saved = ::umask(mode_t(mask));
    const QString folder = SnapshotFolder::path();
    std::unique_ptr<SnapshotFile> snapshot(saveRegionToTempFile(photoOf(QSize(8, 8), 0xFF112233), QRect(0, 0, 8, 8)));
    ::umask(saved);

    QVERIFY(!folder.isEmpty());
    QVERIFY(snapshot);
    QCOMPARE(QFileInfo(folder).path(), SnapshotFolder::base());
    QCOMPARE(QFileInfo(snapshot->fileName()).path(), folder);
    // Exact modes are required. Under 0277 a default folder would be 0777 & ~0277 = 0500, which
    // the owner cannot write; under 000 it would be 0777.
    QCOMPARE(modeOf(SnapshotFolder::base()), mode_t(0700));
    QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(modeOf(folder + QStringLiteral(".lock")), mode_t(0600));
    QCOMPARE(modeOf(snapshot->fileName()), mode_t(0600));
    // Reading back pixel (3,3) shows the file was really written despite the mask.
    QCOMPARE(snapshot->read(QSize(8, 8)).pixel(3, 3), 0xFF112233u);
}

void SnapshotFilesTest::takenFolderNameIsNeverUsed_data()
{
    QTest::addColumn<bool>("asLink");   // else another user's folder
    QTest::newRow("a link to the user's photos") << true;
    QTest::newRow("another user's folder") << false;
}

void SnapshotFilesTest::takenFolderNameIsNeverUsed()
{
    QFETCH(bool, asLink);
    if (!asLink && !runsAsRoot())
        QSKIP("making a folder another user's needs root");
    const QString photos = plantPhotos(home->filePath(QStringLiteral("photos")));
    const QString base = SnapshotFolder::base();
    QVERIFY(QDir().mkpath(base));
    // Every name the folder could get in the next seconds is taken before it is made.
    const QString stem = base + QLatin1Char('/') + SnapshotFolder::prefix()
                         + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // One entry for each millisecond stamp from 10 ms before now to 3 s after, which is about 3010
    // planted names.
    for (qint64 ms = now - 10; ms < now + 3000; ++ms) {
        const QString name = stem + QString::number(ms);
        if (asLink)
            QVERIFY(makeLink(photos, name));
        else
            QVERIFY(QDir().mkdir(name) && giveToStranger(name));
    }
    const QString folder = SnapshotFolder::path();
    // If making the folder ran past the planted window, a free name could have been found and the
    // test would prove nothing.
    QVERIFY(QDateTime::currentMSecsSinceEpoch() < now + 3000);
    std::unique_ptr<SnapshotFile> snapshot(saveRegionToTempFile(photoOf(QSize(8, 8), 0xFF112233), QRect(0, 0, 8, 8)));

    QVERIFY(!folder.isEmpty());
    QVERIFY2(!QFileInfo(folder).isSymLink() && QFileInfo(folder).isDir(), qPrintable(folder));
    // The result must be a real folder, not a link, and owned by this user, so none of the planted
    // names was taken over.
    QCOMPARE(QFileInfo(folder).ownerId(), uint(::geteuid()));
    QVERIFY(snapshot);
    QVERIFY(snapshot->fileName().startsWith(folder + QLatin1Char('/')));
    QCOMPARE(entriesOf(photos), (QStringList{QStringLiteral("family.png"), QStringLiteral("holiday.jpg")}));
}

void SnapshotFilesTest::unsafeBaseIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to the user's photos") << QStringLiteral("link");
    QTest::newRow("another user's folder") << QStringLiteral("stranger");
    QTest::newRow("a plain file") << QStringLiteral("file");
}

void SnapshotFilesTest::unsafeBaseIsRefused()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("stranger") && !runsAsRoot())
        QSKIP("making a folder another user's needs root");
    const QString photos = plantPhotos(home->filePath(QStringLiteral("photos")));
    const QString base = SnapshotFolder::base();
    // Only the base's parent is made, so the planted entry occupies the base's own name.
    QVERIFY(QDir().mkpath(QFileInfo(base).path()));
    if (kind == QLatin1String("link"))
        QVERIFY(makeLink(photos, base));
    else if (kind == QLatin1String("stranger"))
        QVERIFY(QDir().mkdir(base) && giveToStranger(base));
    else
        QVERIFY(HostileFiles::writeFile(base, "not a folder"));

    QString failedName;
    // The save must fail, and the name it reports as failing must be the base itself.
    QVERIFY(!saveRegionToTempFile(photoOf(QSize(8, 8), 0xFF112233), QRect(0, 0, 8, 8), &failedName));
    QCOMPARE(failedName, base);
    QCOMPARE(entriesOf(photos), (QStringList{QStringLiteral("family.png"), QStringLiteral("holiday.jpg")}));
    // Another user's folder must not gain any entry.
    if (kind == QLatin1String("stranger"))
        QCOMPARE(entriesOf(base), QStringList());
}

void SnapshotFilesTest::replacedSnapshotIsNotPasted_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::newRow("a link to a PNG of the right size") << QStringLiteral("link");
    QTest::newRow("a pipe") << QStringLiteral("pipe");
    QTest::newRow("another user's PNG") << QStringLiteral("stranger");
    QTest::newRow("a header claiming 10^12 pixels") << QStringLiteral("huge");
    QTest::newRow("a header of another size") << QStringLiteral("resized");
}

void SnapshotFilesTest::replacedSnapshotIsNotPasted()
{
    QFETCH(QString, replacement);
    if (replacement == QLatin1String("stranger") && !runsAsRoot())
        QSKIP("making a file another user's needs root");
    // A 16x12 region at (4,4) of a 32x24 grey image, so the "resized" row's 16x13 PNG is off by
    // one row.
    const QRect rect(4, 4, 16, 12);
    Document doc(new QImage(photoOf(QSize(32, 24), 0xFF808080)));
    const QImage original = *doc.imageLayer->image;
    const QImage foreignPhoto = photoOf(rect.size(), 0xFFFF00FF);
    const QString foreign = home->filePath(QStringLiteral("foreign.png"));
    QVERIFY(foreignPhoto.save(foreign));

    QImage filled = original;
    filled.fill(0xFF000000);
    // before holds the grey region and after holds the black one. Pushing the command applies it,
    // and afterFill records the layer in that state.
    auto *command = new ImageChangeCommand(doc.imageLayer, saveRegionToTempFile(original, rect),
                                           saveRegionToTempFile(filled, rect), rect);
    QVERIFY(command->before && command->after);
    doc.undoStack.push(command);
    const QImage afterFill = *doc.imageLayer->image;
    const QString name = command->before->fileName();
    // The real before-snapshot is deleted and its name reused for each replacement, so applying
    // before reads the planted entry.
    QVERIFY(QFile::remove(name));

    std::unique_ptr<PipeWatchdog> watchdog;
    if (replacement == QLatin1String("link")) {
        QVERIFY(makeLink(foreign, name));
    } else if (replacement == QLatin1String("pipe")) {
        QVERIFY(HostileFiles::makeFifo(name));
        watchdog = std::make_unique<PipeWatchdog>(name);
    } else if (replacement == QLatin1String("stranger")) {
        QVERIFY(QFile::copy(foreign, name) && giveToStranger(name));
    } else if (replacement == QLatin1String("huge")) {
        // A header of 1000000 by 1000000, which is 10^12 pixels, must be refused.
        QVERIFY(HostileFiles::writeFile(name, HostileFiles::pngClaiming(1000000, 1000000)));
    } else {
        // A valid PNG in the foreign colour, one row taller than the 16x12 region.
        QVERIFY(HostileFiles::writeFile(name, HostileFiles::encodedAs(photoOf(QSize(16, 13), 0xFFFF00FF), "png")));
    }

    // Applying the planted snapshot must fail, and for the pipe, no reader may have stayed blocked
    // long enough for the watchdog to release it.
    QVERIFY(!command->apply(command->before));
    if (watchdog)
        QVERIFY2(!watchdog->released, "the pipe was waited on");
    // A failed apply must leave every pixel as it was after the fill, and the foreign file behind
    // the link must still exist.
    QCOMPARE(*doc.imageLayer->image, afterFill);
    QVERIFY(QFileInfo(foreign).exists());
}

void SnapshotFilesTest::sweepRemovesOnlyOwnOrphans()
{
    const QString photos = plantPhotos(home->filePath(QStringLiteral("photos")));
    const QString live = SnapshotFolder::path();   // this process's own: it stays
    QVERIFY(!live.isEmpty());
    const QString prefix = SnapshotFolder::prefix();
    // The base, and the temporary folder earlier versions kept their snapshots in.
    for (const QString &base : {SnapshotFolder::base(), QDir::tempPath()}) {
        // A top-level link with the prefix, pointing at the photos, must survive and not be
        // followed.
        QVERIFY(makeLink(photos, base + QLatin1Char('/') + prefix + QStringLiteral("link")));
        // An orphan of ours, with a link inside that leads out of it.
        const QString orphan = base + QLatin1Char('/') + prefix + QStringLiteral("orphan");
        QVERIFY(QDir().mkpath(orphan + QStringLiteral("/inner")));
        QVERIFY(HostileFiles::writeFile(orphan + QStringLiteral("/snapshot-a.png"), "old"));
        QVERIFY(makeLink(photos, orphan + QStringLiteral("/out")));
        QVERIFY(makeLink(photos, orphan + QStringLiteral("/inner/out")));
        // A lock that is a pipe would have the start wait for good.
        const QString piped = base + QLatin1Char('/') + prefix + QStringLiteral("piped");
        QVERIFY(QDir().mkdir(piped));
        QVERIFY(HostileFiles::makeFifo(piped + QStringLiteral(".lock")));
        // Only root can plant a folder and file owned by another user, and both must survive the
        // sweep.
        if (runsAsRoot()) {
            const QString stranger = base + QLatin1Char('/') + prefix + QStringLiteral("stranger");
            QVERIFY(QDir().mkdir(stranger));
            QVERIFY(HostileFiles::writeFile(stranger + QStringLiteral("/theirs.png"), "theirs"));
            QVERIFY(giveToStranger(stranger + QStringLiteral("/theirs.png")) && giveToStranger(stranger));
        }
    }
    bool waited = false;
    {
        // One watchdog per piped lock; released means the sweep blocked on that pipe for more than
        // five seconds.
        const PipeWatchdog base(SnapshotFolder::base() + QLatin1Char('/') + prefix + QStringLiteral("piped.lock"));
        const PipeWatchdog temporary(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("piped.lock"));
        SnapshotFolder::removeOrphans();
        // Read inside the block, before the destructors stop the watchdog threads.
        waited = base.released || temporary.released;
    }

    QCOMPARE(entriesOf(photos), (QStringList{QStringLiteral("family.png"), QStringLiteral("holiday.jpg")}));
    QVERIFY2(!waited, "a piped lock was waited on");
    QVERIFY(QFileInfo(live).isDir());
    for (const QString &base : {SnapshotFolder::base(), QDir::tempPath()}) {
        // Expected survivors are the top-level link, the folder whose lock is a pipe, and that
        // pipe; in the base, also the live folder and its lock. The orphan and everything in it
        // are gone, while the photos its links led to stay.
        QStringList left{prefix + QStringLiteral("link"), prefix + QStringLiteral("piped"),
                         prefix + QStringLiteral("piped.lock")};
        if (runsAsRoot())
            left << prefix + QStringLiteral("stranger");
        if (base == SnapshotFolder::base())
            left << QFileInfo(live).fileName() << QFileInfo(live).fileName() + QStringLiteral(".lock");
        left.sort();
        QCOMPARE(entriesOf(base), left);
        // The other user's file must still be inside their folder.
        if (runsAsRoot())
            QCOMPARE(entriesOf(base + QLatin1Char('/') + prefix + QStringLiteral("stranger")),
                     QStringList{QStringLiteral("theirs.png")});
    }
}

QTEST_GUILESS_MAIN(SnapshotFilesTest)
#include "snapshot_files_test.moc"
