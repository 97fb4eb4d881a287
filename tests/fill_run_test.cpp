/*
 * Drives whole fill runs through MainWindow: starting a run on a marked photo, its progress
 * dialog, cancelling, replacing a run with a newer one, failure messages, and the undo step that a
 * finished run leaves. The test windows override makeWorker to return workers whose runEngine
 * throws, waits to be cancelled, reports paced progress or paints a known pattern, so that each
 * outcome can be checked exactly. init gives each test isolated settings and a fresh temporary
 * folder. cleanup deletes the window through a QPointer, which is already null if the test deleted
 * the window itself.
 */
#include "app/MainWindow.h"
#include "document/Document.h"
#include "document/Donor.h"
#include "document/ImageChangeCommand.h"
#include "document/SnapshotCache.h"
#include "document/SnapshotFile.h"
#include "document/SnapshotFolder.h"
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"
#include "document/RegionSnapshot.h"
#include "document/Scribble.h"
#include "document/Settings.h"
#include "engine/FilloraWorker.h"
#include "engine/LevelMats.h"
#include "resources/Resources.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/InputEvents.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/ModalDialogAnswerer.h"
#include "view/MainView.h"
#include "widgets/SliderSpinBox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUndoStack>

#include <opencv2/core.hpp>

#include <memory>
#include <stdexcept>

#include <csignal>

#include <sys/resource.h>

namespace {

// A photo with a plain background and one dark square to remove.
QString writePhoto(const QTemporaryDir &dir, const QSize &size)
{
    // The background changes with position, so a fill visibly changes pixels: red runs through
    // 120..159 as (x·7 + y·3) % 40, and blue runs through 90..119 as (x·y) % 30.
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            row[x] = qRgb(120 + (x * 7 + y * 3) % 40, 150, 90 + (x * y) % 30);
    }
    // A 12×12 square centred on the photo. For 64×48 it spans x 26..37 and y 18..29.
    QPainter(&photo).fillRect(QRect(size.width() / 2 - 6, size.height() / 2 - 6, 12, 12), Qt::black);
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    photo.save(path);
    return path;
}

// A worker whose engine fails, the way a broken run reports.
class FailingWorker : public FilloraWorker
{
public:
    using FilloraWorker::FilloraWorker;

protected:
    // Throws on every run. failedRunShowsItsMessageAndChangesNothing expects this to end in a
    // message box reading "Unknown Error!" and a document left as it was.
    bool runEngine(const LevelMats &) override { throw std::runtime_error("broken"); }
};

class FailingRunWindow : public MainWindow
{
protected:
    // The worker gets the window's document and the window's progress record, which
    // filloraProgress reads.
    FilloraWorker *makeWorker() override { return new FailingWorker(document, &progress); }
};

// A worker whose run lasts until it is cancelled.
class HeldWorker : public FilloraWorker
{
public:
    using FilloraWorker::FilloraWorker;

protected:
    bool runEngine(const LevelMats &) override
    {
        // Polls the cancelled flag every millisecond, so the run stays in progress and keeps its
        // dialog up until the window cancels it.
        while (!cancelled)
            QThread::msleep(1);
        return false;
    }
};

class HeldRunWindow : public MainWindow
{
protected:
    FilloraWorker *makeWorker() override { return new HeldWorker(document, &progress); }
};

// A run of three levels that reports its progress as an engine does, in steps
// of a tenth of a level every 50 ms, and leaves the photo as it was.
class PacedWorker : public FilloraWorker
{
public:
    using FilloraWorker::FilloraWorker;

protected:
    bool runEngine(const LevelMats &) override
    {
        // Three levels of ten 50 ms steps, about 1.5 s in all. On each level percent goes 0, 10,
        // …, 90 and never reaches 100.
        progress->levelCount = 3;
        for (int level = 0; level < 3; ++level) {
            progress->level = level;
            for (int percent = 0; percent < 100; percent += 10) {
                progress->percent = percent;
                QThread::msleep(50);
            }
        }
        // Reports success without touching the input, so the run commits while the photo keeps its
        // pixels.
        return true;
    }
};

class PacedRunWindow : public MainWindow
{
protected:
    FilloraWorker *makeWorker() override { return new PacedWorker(document, &progress); }
};

// A run whose engine paints every pixel of the photo, inside the hole and out,
// with a pattern of its position.
class PaintingWorker : public FilloraWorker
{
public:
    using FilloraWorker::FilloraWorker;

    // The colour depends only on position, so a test can compute the expected photo. The & 0xFF
    // masks wrap each channel at 256. For example, (3, 4) gives red 15, green 28 and blue 3 ^ 4 =
    // 7.
    static QRgb painted(int x, int y) { return qRgb(x * 5 & 0xFF, y * 7 & 0xFF, (x ^ y) & 0xFF); }

protected:
    bool runEngine(const LevelMats &input) override
    {
        for (int y = 0; y < input.image->rows; ++y) {
            auto *row = input.image->ptr<cv::Vec3b>(y);
            for (int x = 0; x < input.image->cols; ++x) {
                const QRgb colour = painted(x, y);
                // The channels are stored blue, green, red, which is OpenCV's order for
                // three-channel images.
                row[x] = cv::Vec3b(uchar(qBlue(colour)), uchar(qGreen(colour)), uchar(qRed(colour)));
            }
        }
        return true;
    }
};

// Remembers the files of the snapshots its run made on the worker thread.
class PaintingRunWindow : public MainWindow
{
public:
    QStringList workerSnapshots;

protected:
    FilloraWorker *makeWorker() override
    {
        auto *run = new PaintingWorker(document, &progress);
        // A direct connection runs the lambda on the thread that emits finished, so it reads the
        // snapshot files the worker itself made. fillUndoRedoGiveBackTheExactPhoto compares these
        // with the files held by the undo step. An empty name is recorded for a missing file.
        connect(run, &FilloraWorker::finished, run, [this, run] {
            for (const RegionSnapshot *snapshot : {&run->beforeSnapshot, &run->afterSnapshot})
                workerSnapshots << (snapshot->file ? snapshot->file->fileName() : QString());
        }, Qt::DirectConnection);
        return run;
    }
};

} // namespace

class FillRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void progressShowsEachLevelAsAnEqualShare_data();
    void progressShowsEachLevelAsAnEqualShare();
    void progressBarMovesWhileARunGoes();
    void completedRunIsOneUndoStep();
    void fillUndoRedoGiveBackTheExactPhoto_data();
    void fillUndoRedoGiveBackTheExactPhoto();
    void cancelledBeforeItStartsAddsNothing();
    void cancelFromTheDialogAddsNothing();
    void onlyTheNewerRunCommits();
    void failedRunShowsItsMessageAndChangesNothing();
    void unwritableSnapshotsChangeNothing_data();
    void unwritableSnapshotsChangeNothing();
    void cancelledRunsTicksShowNothing();
    void canvasTakesTheFocusWhenARunEnds();
    void unreadableSnapshotKeepsTheStep_data();
    void unreadableSnapshotKeepsTheStep();
    void closingTheImageDropsARunningResult();
    void windowGoesWhileARunIsInProgress();

private:
    MainWindow *windowWithMarkedPhoto(MainWindow *w, const QSize &size = QSize(64, 48));
    // A run is over when the window holds no worker and the progress dialog is hidden.
    static bool idle(const MainWindow *w) { return !w->worker && !w->progressDialog->isVisible(); }
    void failingFill(MainWindow *w);
    // failingFill sets these three fields, and the calling test checks them afterwards.
    QString shown;            // the message the failing fill showed
    QStringList shownButtons; // with its buttons
    bool unchanged = false;   // and whether it left everything as it was

    std::unique_ptr<IsolatedSettings> settings;
    std::unique_ptr<QTemporaryDir> files;
    // A QPointer, so cleanup's delete does nothing once a test has deleted the window itself.
    QPointer<MainWindow> window;
};

void FillRunTest::initTestCase()
{
    Resources::initialise();
}

void FillRunTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
    files = std::make_unique<QTemporaryDir>();
}

void FillRunTest::cleanup()
{
    delete window;
    files.reset();
    settings.reset();
}

MainWindow *FillRunTest::windowWithMarkedPhoto(MainWindow *w, const QSize &size)
{
    window = w;
    // Zoom 1 and a zero offset make widget coordinates equal image pixels, so the drag below lands
    // where the code expects.
    w->loadFile(writePhoto(*files, size));
    w->view->zoom = 1.0f;
    w->view->offset = QPointF();
    const QPointF centre(size.width() / 2, size.height() / 2);
    // An 8-pixel horizontal stroke through the centre, over the dark square. For 64×48 it runs
    // from (28, 24) to (36, 24).
    InputEvents::drag(w->view, {centre - QPointF(4, 0), centre + QPointF(4, 0)});
    // One corner-to-corner guide line. A completed run clears it, and undoing the run brings back
    // exactly one line.
    w->document->guides->setLines({QLine(0, 0, size.width() - 1, size.height() - 1)});
    return w;
}

void FillRunTest::progressShowsEachLevelAsAnEqualShare_data()
{
    QTest::addColumn<int>("levelCount");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("shown");

    QTest::newRow("before the engine writes") << 1 << 0 << 0 << 0;
    // The rows expect each level to take an equal share of 100: (level·100 + percent) /
    // levelCount, cut down to a whole number. For example, (2·100 + 50) / 4 = 62.5 gives 62, and
    // (3·100 + 10) / 7 gives 44.
    QTest::newRow("half of the third of four") << 4 << 2 << 50 << 62;
    // (2·100 + 99) / 3 = 99.67 gives 99, so the last level shows at most 99.
    QTest::newRow("never 100") << 3 << 2 << 99 << 99;
    QTest::newRow("one level") << 1 << 0 << 37 << 37;
    QTest::newRow("sevenths") << 7 << 3 << 10 << 44;
}

void FillRunTest::progressShowsEachLevelAsAnEqualShare()
{
    QFETCH(int, levelCount);
    QFETCH(int, level);
    QFETCH(int, percent);
    QFETCH(int, shown);

    window = new MainWindow;
    window->loadFile(writePhoto(*files, QSize(8, 8)));
    // The current run, never started: only the record moves.
    FilloraWorker run(window->document, &window->progress);
    // A worker that is never started, made current only so that filloraProgress treats the record
    // as the running fill's. The pointer is cleared again before the stack object goes out of
    // scope.
    window->worker = &run;
    window->progress.levelCount = levelCount;
    window->progress.level = level;
    window->progress.percent = percent;
    window->filloraProgress();
    window->worker = nullptr;
    QCOMPARE(window->progressDialog->value(), shown);
    // Hides the dialog that filloraProgress may have opened.
    window->progressDialog->reset();
}

void FillRunTest::progressBarMovesWhileARunGoes()
{
    MainWindow *w = windowWithMarkedPhoto(new PacedRunWindow);
    auto *bar = w->progressDialog->findChild<QProgressBar *>();
    QVERIFY(bar);
    QList<int> shown;
    // Counts only the values set while the dialog is visible, that is, the ticks a user sees.
    connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        if (w->progressDialog->isVisible())
            shown << value;
    });
    w->fillora();
    // The generous timeout lets a slow machine finish the 1.5 s run. After the run, the progress
    // timer must have stopped and the window must count as modified.
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), 20000);
    QVERIFY(!w->progressTimer.isActive());
    QVERIFY(w->isWindowModified());

    // About a tick every 200 ms of the 1.5 s run, each further than the one before.
    QVERIFY2(shown.size() >= 3, qPrintable(QStringLiteral("%1 values").arg(shown.size())));
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY(shown.at(i) > shown.at(i - 1));
    // The first visible tick is already past 0. The last stays below 100 because PacedWorker never
    // reports 100.
    QVERIFY(shown.first() > 0 && shown.last() < 100);
}

void FillRunTest::completedRunIsOneUndoStep()
{
    MainWindow *w = windowWithMarkedPhoto(new MainWindow);
    Document *doc = w->document;
    // Deep copies, because the layers' images are later compared after they have changed.
    const QImage before = doc->imageLayer->image->copy();
    const QImage maskBefore = doc->mask->image->copy();
    const QImage donorBefore = doc->donor->image->copy();
    const int steps = doc->undoStack.count();
    QVERIFY(w->filloraAct->isEnabled());

    w->filloraAct->trigger();
    QTRY_VERIFY(idle(w));
    // The whole run adds exactly one step. Afterwards mask, donor and guides are empty, so filling
    // is disabled.
    QCOMPARE(doc->undoStack.count(), steps + 1);
    QVERIFY(w->isWindowModified());
    QVERIFY(*doc->imageLayer->image != before);
    QVERIFY(!doc->mask->bounds.isValid());
    QVERIFY(!doc->donor->bounds.isValid());
    QVERIFY(doc->guides->lines.isEmpty());
    QVERIFY(!w->filloraAct->isEnabled());
    const QImage filled = doc->imageLayer->image->copy();
    // Only the mask's rectangle changed: the black square's corner far from the
    // stroke is outside it.
    QCOMPARE(filled.pixel(0, 0), before.pixel(0, 0));

    // Undo brings back the photo, mask, donor and the guide line exactly.
    doc->undoStack.undo();
    QCOMPARE(*doc->imageLayer->image, before);
    QCOMPARE(*doc->mask->image, maskBefore);
    QCOMPARE(*doc->donor->image, donorBefore);
    QCOMPARE(doc->guides->lines.size(), 1);
    QVERIFY(w->isWindowModified());   // undo leaves the flag alone

    doc->undoStack.redo();
    QCOMPARE(*doc->imageLayer->image, filled);
    QVERIFY(!doc->mask->bounds.isValid());
    QVERIFY(doc->guides->lines.isEmpty());

    // The step's snapshots live on disk until the window goes with its document.
    const QUndoCommand *step = doc->undoStack.command(doc->undoStack.count() - 1);
    // The undo step is a compound, and its first child holds the before and after snapshots of the
    // image.
    const auto *change = dynamic_cast<const ImageChangeCommand *>(step->child(0));
    QVERIFY(change);
    const QStringList snapshots = {change->before->fileName(), change->after->fileName()};
    QVERIFY(QFile::exists(snapshots[0]) && QFile::exists(snapshots[1]));
    // Deleting the window, and with it the document, removes both snapshot files.
    delete w;
    QVERIFY(!QFile::exists(snapshots[0]) && !QFile::exists(snapshots[1]));
}

void FillRunTest::fillUndoRedoGiveBackTheExactPhoto_data()
{
    QTest::addColumn<bool>("cached");    // the cache may hold the snapshots
    QTest::addColumn<bool>("dropped");   // and lets go of them after the commit
    QTest::newRow("from the cache") << true << false;
    QTest::newRow("without the cache") << false << false;
    QTest::newRow("cache dropped") << true << true;
}

void FillRunTest::fillUndoRedoGiveBackTheExactPhoto()
{
    QFETCH(bool, cached);
    QFETCH(bool, dropped);
    auto *painting = new PaintingRunWindow;
    MainWindow *w = windowWithMarkedPhoto(painting, QSize(90, 70));
    Document *doc = w->document;
    // A zero budget means the cache holds nothing, so undo and redo must decode the files.
    if (!cached)
        doc->snapshotCache.setBudget(0);
    const QImage original = doc->imageLayer->image->copy();
    const QRect rect = doc->mask->bounds;
    // The mask's rectangle must be a proper part of the photo, so that any painting outside it
    // would show.
    QVERIFY(rect.isValid() && rect != original.rect());
    // The engine painted everywhere, but only the mask's rectangle may reach the photo.
    QImage filled = original.copy();
    // QRect's right and bottom are inclusive. The expected photo has the pattern inside the
    // rectangle and the original pixels outside it.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            filled.setPixel(x, y, PaintingWorker::painted(x, y));
    }

    w->filloraAct->trigger();
    QTRY_VERIFY(idle(w));
    FILLORA_COMPARE_IMAGES(*doc->imageLayer->image, filled);
    // The cache holds bytes exactly when its budget allows it.
    QCOMPARE(doc->snapshotCache.heldBytes() > 0, cached);
    // The step holds the snapshots the worker made: the window encoded nothing itself.
    const auto *change = dynamic_cast<const ImageChangeCommand *>(doc->undoStack.command(doc->undoStack.count() - 1)->child(0));
    QVERIFY(change);
    QCOMPARE(QStringList({change->before->fileName(), change->after->fileName()}), painting->workerSnapshots);
    // Emptying the cache after the commit forces undo and redo to read the snapshot files back.
    if (dropped)
        doc->snapshotCache.clear();
    // Two rounds, so that switching back and forth repeatedly still gives exact pixels.
    for (int round = 0; round < 2; ++round) {
        w->undoAct->trigger();
        FILLORA_COMPARE_IMAGES(*doc->imageLayer->image, original);
        w->redoAct->trigger();
        FILLORA_COMPARE_IMAGES(*doc->imageLayer->image, filled);
    }
}

void FillRunTest::cancelledBeforeItStartsAddsNothing()
{
    MainWindow *w = windowWithMarkedPhoto(new MainWindow);
    const int steps = w->document->undoStack.count();
    w->fillora();
    const QPointer<FilloraWorker> run = w->worker;
    // Cancelling right after starting drops the worker at once. The worker object itself goes
    // later, which the QPointer reports.
    w->cancel();
    QVERIFY(!w->worker);
    QTRY_VERIFY(!run);
    QVERIFY(idle(w));
    QCOMPARE(w->document->undoStack.count(), steps);
    QVERIFY(!w->isWindowModified());
    // The mark and the guide line survive, so the same fill can be started again.
    QVERIFY(w->document->mask->bounds.isValid());
    QCOMPARE(w->document->guides->lines.size(), 1);
}

void FillRunTest::cancelFromTheDialogAddsNothing()
{
    // Big enough that the run is still going when the dialog shows.
    MainWindow *w = windowWithMarkedPhoto(new MainWindow, QSize(1200, 900));
    // A large stroke makes a large mask, so the run is long enough for the dialog to appear.
    InputEvents::drag(w->view, {QPointF(100, 100), QPointF(1100, 800)});
    const QImage before = w->document->imageLayer->image->copy();
    const int steps = w->document->undoStack.count();

    ModalDialogAnswerer answerer;
    // Only the progress dialog is answered, by pressing its Cancel button.
    answerer.onlyFor("QProgressDialog");
    answerer.clickButton(QStringLiteral("Cancel"));
    w->fillora();
    const QPointer<FilloraWorker> run = w->worker;
    QTRY_VERIFY(answerer.answered());
    QTRY_VERIFY_WITH_TIMEOUT(!run, 20000);   // its finished() was handled
    QVERIFY(idle(w));
    QCOMPARE(w->document->undoStack.count(), steps);
    QCOMPARE(*w->document->imageLayer->image, before);
    QVERIFY(!w->isWindowModified());
    QVERIFY(!w->progressDialog->wasCanceled());   // reset for the next run
}

void FillRunTest::onlyTheNewerRunCommits()
{
    MainWindow *w = windowWithMarkedPhoto(new MainWindow);
    const int steps = w->document->undoStack.count();
    // Starting a second run while one is going sets the first one's cancelled flag. Both workers
    // are freed, yet only one undo step is added.
    w->fillora();
    const QPointer<FilloraWorker> first = w->worker;
    w->fillora();
    const QPointer<FilloraWorker> second = w->worker;
    QVERIFY(second != first);
    QVERIFY(first->cancelled);
    QTRY_VERIFY(!first && !second);
    QVERIFY(idle(w));
    QCOMPARE(w->document->undoStack.count(), steps + 1);
    QVERIFY(w->isWindowModified());
}

// Runs a fill that ends in a message box, answers it and checks that the run
// left the document, its history and the modified flag as they were.
void FillRunTest::failingFill(MainWindow *w)
{
    const QImage before = w->document->imageLayer->image->copy();
    const int steps = w->document->undoStack.count();
    ModalDialogAnswerer answerer;
    MessageAnswer reported;
    reported.arm(answerer, QStringLiteral("OK"));
    w->fillora();
    QTRY_VERIFY(answerer.answered());
    // The message box is answered before the run counts as over, so the document is checked only
    // after both have happened.
    QTRY_VERIFY(idle(w));
    shown = reported.text;
    shownButtons = reported.buttons;
    // Unchanged means no new step, the same photo, a mark still present and the window not
    // modified.
    unchanged = w->document->undoStack.count() == steps && *w->document->imageLayer->image == before
                && w->document->mask->bounds.isValid() && !w->isWindowModified();
}

void FillRunTest::failedRunShowsItsMessageAndChangesNothing()
{
    MainWindow *w = windowWithMarkedPhoto(new FailingRunWindow);
    failingFill(w);
    QCOMPARE(shown, QStringLiteral("Unknown Error!"));
    // One "OK", untranslated, with the accepting role.
    QCOMPARE(shownButtons, QStringList{QStringLiteral("OK:%1").arg(int(QDialogButtonBox::AcceptRole))});
    QVERIFY(unchanged);
}

void FillRunTest::unwritableSnapshotsChangeNothing_data()
{
    QTest::addColumn<bool>("diskFull");   // else no snapshot folder can be made
    QTest::newRow("no folder") << false;
    QTest::newRow("disk full") << true;
}

void FillRunTest::unwritableSnapshotsChangeNothing()
{
    QFETCH(bool, diskFull);
    MainWindow *w = windowWithMarkedPhoto(new MainWindow);
    QString unwritable;
    if (diskFull) {
        // Files may not grow past a few bytes: the snapshot file is made, its writing fails.
        unwritable = SnapshotFolder::path();
        QVERIFY(!unwritable.isEmpty());
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit tiny = saved;
        tiny.rlim_cur = 64;
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
        // makes the write fail with an error instead. The old limit and handler are restored after
        // the run.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &tiny) == 0);
        failingFill(w);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    } else {
        // A folder where not even root can create files.
        if (!QFileInfo(QStringLiteral("/proc/self")).isDir())
            QSKIP("needs /proc");
        const QByteArray cacheFolder = qgetenv("XDG_CACHE_HOME");
        // No folder can be created under /proc. base() is read while the variable points there, so
        // the prefix names the place the run tried.
        qputenv("XDG_CACHE_HOME", "/proc");
        unwritable = SnapshotFolder::base();
        failingFill(w);
        qputenv("XDG_CACHE_HOME", cacheFolder);
        // qgetenv returns empty for an unset variable, so an empty saved value is restored by
        // unsetting it.
        if (cacheFolder.isEmpty())
            qunsetenv("XDG_CACHE_HOME");
    }
    QVERIFY(unchanged);

    // The message names the file that could not be written, or the folder it
    // could not be made in; nothing of it is left.
    const QString prefix = QStringLiteral("Cannot write file ") + QDir::toNativeSeparators(unwritable);
    QVERIFY2(shown.startsWith(prefix), qPrintable(shown));
    if (diskFull) {
        // Strips the fixed prefix, leaving the file's path followed by the sentence's full stop.
        // chopped(1) removes that full stop before the existence check.
        const QString named = shown.mid(int(qstrlen("Cannot write file ")));
        QVERIFY2(named.startsWith(QDir::toNativeSeparators(unwritable + QStringLiteral("/snapshot-")))
                     && named.endsWith(QStringLiteral(".png.")),
                 qPrintable(shown));
        QVERIFY(!QFileInfo::exists(named.chopped(1)));
        // The failed snapshot leaves no file behind in the folder.
        QCOMPARE(QDir(unwritable).entryList(QDir::Files), QStringList());
    } else {
        // When the folder cannot be made, the message is just the folder's name and a full stop.
        QCOMPARE(shown, prefix + QLatin1Char('.'));
    }
}

void FillRunTest::cancelledRunsTicksShowNothing()
{
    MainWindow *w = windowWithMarkedPhoto(new HeldRunWindow);
    w->fillora();
    QTRY_VERIFY(w->progressDialog->isVisible());
    const QPointer<FilloraWorker> run = w->worker;
    // Clicking the dialog's button drops the worker and hides the dialog at once, before the held
    // run has actually ended.
    w->progressDialog->findChild<QPushButton *>()->click();
    QVERIFY(!w->worker);
    QVERIFY(!w->progressDialog->isVisible());

    // A tick of the cancelled run before its finished() arrives.
    w->progressDialog->setMinimumDuration(0);
    w->progress.percent = 60;
    w->filloraProgress();
    QVERIFY(!w->progressDialog->isVisible());
    QTRY_VERIFY(!run);
    QVERIFY(idle(w));
}

void FillRunTest::canvasTakesTheFocusWhenARunEnds()
{
    // With the welcome screen off, the loaded photo's canvas is what the window shows.
    Settings::setShowWelcomeScreen(false);
    MainWindow *w = windowWithMarkedPhoto(new MainWindow);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Focus is first moved elsewhere, so that focus on the canvas afterwards can only come from
    // the end of the run.
    w->markerSizeBox->spinBox->setFocus();
    w->fillora();
    QTRY_VERIFY(idle(w));
    QTRY_VERIFY(w->view->hasFocus());
}

void FillRunTest::unreadableSnapshotKeepsTheStep_data()
{
    QTest::addColumn<bool>("onUndo");   // else on redo
    QTest::newRow("undo") << true;
    QTest::newRow("redo") << false;
}

void FillRunTest::unreadableSnapshotKeepsTheStep()
{
    QFETCH(bool, onUndo);
    MainWindow *w = windowWithMarkedPhoto(new MainWindow);
    Document *doc = w->document;
    w->fillora();
    QTRY_VERIFY(idle(w));
    // In the redo case the fill is undone first, so that the step's next move is a redo.
    if (!onUndo)
        doc->undoStack.undo();
    const QUndoCommand *step = doc->undoStack.command(doc->undoStack.count() - 1);
    const auto *change = dynamic_cast<const ImageChangeCommand *>(step->child(0));
    QVERIFY(change);
    const QString lost = onUndo ? change->before->fileName() : change->after->fileName();
    QVERIFY(QFile::remove(lost));
    // With the cache emptied, the removed file was the only copy of that snapshot, so the move
    // must read the file and fail.
    doc->snapshotCache.clear();   // the file is the only copy left
    const QImage photo = doc->imageLayer->image->copy();
    const QImage mask = doc->mask->image->copy();
    const int lines = doc->guides->lines.size();
    const int index = doc->undoStack.index();

    ModalDialogAnswerer answerer;
    MessageAnswer reported;
    reported.arm(answerer, QStringLiteral("OK"));
    if (onUndo)
        w->undoAct->trigger();
    else
        w->redoAct->trigger();
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(reported.text, QStringLiteral("Cannot read file %1.").arg(QDir::toNativeSeparators(lost)));
    // The failed move leaves the stack index, photo, mask and guide lines as they were.
    QCOMPARE(doc->undoStack.index(), index);
    QCOMPARE(*doc->imageLayer->image, photo);
    QCOMPARE(*doc->mask->image, mask);
    QCOMPARE(doc->guides->lines.size(), lines);

    // The readable direction still works.
    if (onUndo)
        doc->undoStack.redo();
    else
        doc->undoStack.undo();
    // The other direction still moves the stack. In the undo case the index stays at the fill
    // step. In the redo case an undo goes one step further back.
    QCOMPARE(doc->undoStack.index(), onUndo ? index : index - 1);
}

void FillRunTest::closingTheImageDropsARunningResult()
{
    MainWindow *w = windowWithMarkedPhoto(new MainWindow, QSize(400, 300));
    w->fillora();
    const QPointer<FilloraWorker> run = w->worker;
    // Closing the image drops the running worker at once. The document goes, and the window no
    // longer counts as modified.
    QVERIFY(w->closeImage());
    QVERIFY(!w->worker);
    QTRY_VERIFY(!run);
    QVERIFY(idle(w));
    QVERIFY(!w->document);
    QVERIFY(!w->isWindowModified());
}

void FillRunTest::windowGoesWhileARunIsInProgress()
{
    MainWindow *w = windowWithMarkedPhoto(new MainWindow, QSize(400, 300));
    w->fillora();
    delete w;   // cancels, waits for the thread, frees the worker
    // The window's deletion cleared the QPointer, so cleanup has nothing left to delete.
    QVERIFY(!window);
}

QTEST_MAIN(FillRunTest)
#include "fill_run_test.moc"
