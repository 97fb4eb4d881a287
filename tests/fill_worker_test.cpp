/*
 * Tests the fill worker, which fills the hole marked on a Document's mask layer and leaves its
 * result, snapshots and progress for the window to apply, together with the free function
 * maskToMat. Each run goes one of two ways: doWork() called directly on the test thread, or, as
 * the window does it, through ThreadedRun, which moves the worker to a QThread and queues
 * doWork(). SignalLog records the started, error and finished signals in order for either way.
 * ProbeWorker injects one failure into the engine call or the result allocation.
 * EngineAllocatorEverywhere routes every cv::Mat through the huge-page allocator, so that
 * limitHugePageAllocations can make any chosen allocation fail.
 */
#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/HugePages.h"
#include "document/ImageLayer.h"
#include "document/LassoAction.h"
#include "document/LayerColors.h"
#include "document/Scribble.h"
#include "document/SnapshotFolder.h"
#include "document/ScribbleChangeCommand.h"
#include "engine/EngineMask.h"
#include "engine/FilloraWorker.h"
#include "engine/LevelMats.h"
#include "engine/LevelProgress.h"
#include "tests/support/ThrowawayUser.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <opencv2/core.hpp>

#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

// The exact text of the error signal for every kind of memory or thread exhaustion. The tests
// compare it verbatim, so any change to the worker's message must be made here too.
const QString outOfMemoryText =
    QStringLiteral("Couldn't allocate enough memory.\nTry to process in lower resolution.");

// Records the worker's signals as they arrive, queued, on the test's thread.
class SignalLog : public QObject
{
public:
    // The connections use Qt's automatic type. When the worker runs on another thread, the lambdas
    // are queued and the lists change only while the test thread spins its event loop. When
    // doWork() is called directly on the test thread, they run at once during the call.
    explicit SignalLog(FilloraWorker *worker)
    {
        connect(worker, &FilloraWorker::started, this, [this] { events << "started"; });
        connect(worker, &FilloraWorker::error, this,
                [this](const QString &text) { events << "error"; errors << text; });
        connect(worker, &FilloraWorker::finished, this, [this] { events << "finished"; });
    }
    // waitFinished polls this. Every test expects "finished" as the last event, whether the run
    // succeeded, failed or was cancelled.
    bool hasFinished() const { return events.contains("finished"); }

    // Signal names in arrival order. errors holds one text for each "error" entry here.
    QStringList events;
    QStringList errors;
};

// A worker whose engine call or result allocation can be made to fail, and which
// remembers what the engine was given.
class ProbeWorker : public FilloraWorker
{
public:
    using FilloraWorker::FilloraWorker;

    // Each value other than None picks one exception thrown from runEngine, or a null image from
    // allocateResult. The data tables carry it as an int and cast it back.
    enum class Failure { None, BadAlloc, OpenCvNoMemory, OpenCvOther, Other, NullResult, ThreadRefused,
                         PoolThreadRefused };
    Failure failure = Failure::None;
    bool engineHadGuide = false;

protected:
    // The guide is recorded before any failure is thrown, so engineHadGuide is valid on failing
    // runs too. With None, the real engine runs.
    bool runEngine(const LevelMats &input) override
    {
        engineHadGuide = input.guide != nullptr;
        if (failure == Failure::BadAlloc)
            throw std::bad_alloc();
        // CV_Error throws cv::Exception. The data table expects StsNoMem to be reported as
        // outOfMemoryText and StsBadArg as "Unknown Error!", so the worker must tell them apart by
        // the error code.
        if (failure == Failure::OpenCvNoMemory)
            CV_Error(cv::Error::StsNoMem, "Failed to allocate 1234567 bytes");
        if (failure == Failure::OpenCvOther)
            CV_Error(cv::Error::StsBadArg, "engine failed");
        if (failure == Failure::Other)
            throw std::runtime_error("engine failed");
        // std::thread throws this system_error when the system refuses a new thread. The test
        // expects it to read as out of memory.
        if (failure == Failure::ThreadRefused)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        // This is a runtime_error, like the Other case, yet it must give outOfMemoryText instead
        // of "Unknown Error!". The worker can therefore tell the two apart only by the message
        // text.
        if (failure == Failure::PoolThreadRefused)
            throw std::runtime_error("pthread_create has failed: Resource temporarily unavailable");
        return FilloraWorker::runEngine(input);
    }
    // A null QImage here stands for a failed result allocation. The "null result image" row
    // expects it to be reported as out of memory.
    QImage allocateResult(const QSize &size) const override
    {
        return failure == Failure::NullResult ? QImage() : FilloraWorker::allocateResult(size);
    }
};

// A photo of two flat halves, so that a filled hole shows where its colours came from.
QImage *newPhoto(const QSize &size, QImage::Format format = QImage::Format_RGB32)
{
    // The photo is filled with a single colour. Tests that need a difference paint further areas
    // over it.
    auto *photo = new QImage(size, format);
    photo->fill(QColor(40, 90, 160));
    return photo;
}

// QUndoStack::push runs the command's redo(), so the stroke is already on the layer, and in its
// bounds, when this returns.
void addStroke(Scribble *layer, QUndoStack &stack, const QRect &rect, QRgb color)
{
    auto *stroke = new LassoAction(color);
    // The second argument closes the polygon, so the lasso outlines the whole rectangle, corners
    // included.
    stroke->points = QPolygon(rect, true);
    stack.push(new ScribbleChangeCommand(layer, stroke));
}

// Runs the worker the way the window does: moved to a thread, doWork() queued.
class ThreadedRun
{
public:
    // The log is built from the worker before the move, so its connections are made while both
    // objects still share the test thread.
    explicit ThreadedRun(FilloraWorker *worker)
        : worker(worker)
        , log(worker)
    {
        thread.start();
        worker->moveToThread(&thread);
    }
    // quit() ends the thread's event loop and wait() joins it. Qt aborts if a QThread is destroyed
    // while still running.
    ~ThreadedRun()
    {
        thread.quit();
        thread.wait();
    }
    // The slot is invoked by name, so doWork must stay a slot or be Q_INVOKABLE. The queued call
    // makes it run from the worker thread's event loop.
    void queue() { QMetaObject::invokeMethod(worker, "doWork", Qt::QueuedConnection); }
    // qWaitFor spins the test thread's event loop, and that loop is what delivers the queued
    // signals to the log. The default wait is 60 s.
    bool waitFinished(int ms = 60000)
    {
        return QTest::qWaitFor([this] { return log.hasFinished(); }, ms);
    }

    // The worker is not owned here: each test deletes it itself.
    FilloraWorker *worker;
    SignalLog log;
    QThread thread;
};

// Every matrix of the test, OpenCV's own included, on the engine's allocator, so
// that a limit on its allocations reaches every buffer of a run.
class EngineAllocatorEverywhere
{
public:
    // The current default allocator is saved so that the destructor can put it back.
    EngineAllocatorEverywhere()
        : previous(cv::Mat::getDefaultAllocator())
    {
        cv::Mat::setDefaultAllocator(hugePageAllocator());
    }
    ~EngineAllocatorEverywhere()
    {
        // The limit is lifted first, so a limit set inside the scope never reaches later tests or
        // the test's own matrices.
        limitHugePageAllocations(-1);
        cv::Mat::setDefaultAllocator(previous);
    }

private:
    cv::MatAllocator *previous;
};

// Hidden files are included, so a dot-named file the worker leaves behind also shows up in the
// before-and-after comparison.
QStringList snapshotFiles()
{
    return QDir(SnapshotFolder::path()).entryList(QDir::Files | QDir::Hidden);
}

// The format is named explicitly, so the file is decoded as PNG whatever its suffix says.
QImage readPng(const QString &fileName)
{
    return QImageReader(fileName, "PNG").read();
}

// Two levels, a guide and a hole: every kind of buffer a run makes.
std::unique_ptr<Document> documentForAllocations()
{
    // The photo is 240x180 with its left half painted over. The hole runs from x 100 to 140,
    // across that edge at x 120, and a guide line crosses the photo at y 90. A run therefore
    // builds every level of photo, mask and guide.
    auto document = std::make_unique<Document>(newPhoto(QSize(240, 180)));
    QPainter(document->imageLayer->image).fillRect(QRect(0, 0, 120, 180), QColor(200, 40, 10));
    addStroke(document->mask, document->undoStack, QRect(100, 70, 40, 30), maskColor);
    document->guides->setLines({QLine(0, 90, 239, 90)});
    return document;
}

} // namespace

class FillWorkerTest : public QObject
{
    Q_OBJECT

private slots:
    void maskToMat_codesStrokeColours_data();
    void maskToMat_codesStrokeColours();
    void maskToMat_reusesMatchingMatrix();
    void run_completesAndFillsFromDonor();
    void run_keepsPhotoAlphaOutsideHole();
    void run_leavesSnapshotsOfTheMaskRectangle();
    void run_withoutLinesIgnoresGuideImage();
    void run_cancelledBeforeStartEmitsOnlyFinished();
    void run_cancelledWhileRunningStopsEarly();
    void run_failuresReportTheirText_data();
    void run_failuresReportTheirText();
    void run_survivesDocumentDeletedAfterQueue();
    void run_underAThreadLimitEndsCleanly_data();
    void run_underAThreadLimitEndsCleanly();
    void run_everyAllocationFailureReportsOutOfMemory_data();
    void run_everyAllocationFailureReportsOutOfMemory();

private:
    // One LevelProgress is handed to every worker, so it holds whatever the last run wrote.
    // run_cancelledWhileRunningStopsEarly reads its level fields.
    LevelProgress progress;
};

// maskToMat codes a pixel 255 for a hole, 128 for a donor source and 0 otherwise. A hole stroke
// wins over a donor stroke at the same place. Only exact opaque colours count, and only on their
// own layer: the translucent red 0x80FF0000 and the green off by one in its green channel both
// give 0, and so does the donor colour on the mask layer.
void FillWorkerTest::maskToMat_codesStrokeColours_data()
{
    QTest::addColumn<QRgb>("maskPixel");
    QTest::addColumn<QRgb>("donorPixel");
    QTest::addColumn<int>("expected");
    QTest::newRow("red over green is hole") << maskColor << donorColor << 255;
    QTest::newRow("red alone is hole") << maskColor << QRgb(0) << 255;
    QTest::newRow("green alone is source") << QRgb(0) << donorColor << 128;
    QTest::newRow("transparent is neither") << QRgb(0) << QRgb(0) << 0;
    QTest::newRow("translucent red is neither") << QRgb(0x80FF0000) << QRgb(0) << 0;
    QTest::newRow("other green is neither") << QRgb(0) << QRgb(0xFF00FE00) << 0;
    QTest::newRow("green on the mask layer is neither") << donorColor << QRgb(0) << 0;
}

void FillWorkerTest::maskToMat_codesStrokeColours()
{
    QFETCH(QRgb, maskPixel);
    QFETCH(QRgb, donorPixel);
    QFETCH(int, expected);
    // The images are 3 wide and 2 high, with the marked pixel at (2, 1). This checks that the
    // matrix is rows by columns: at(1, 2) is row 1, column 2.
    QImage maskImage(3, 2, QImage::Format_ARGB32);
    QImage donorImage(3, 2, QImage::Format_ARGB32);
    maskImage.fill(0);
    donorImage.fill(0);
    maskImage.setPixel(2, 1, maskPixel);
    donorImage.setPixel(2, 1, donorPixel);
    cv::Mat mask;
    maskToMat(maskImage, donorImage, mask);
    QCOMPARE(mask.type(), CV_8UC1);
    QCOMPARE(mask.rows, 2);
    QCOMPARE(mask.cols, 3);
    QCOMPARE(int(mask.at<uchar>(1, 2)), expected);
    // The count shows that every other element was written as 0, not just the marked one.
    QCOMPARE(cv::countNonZero(mask), expected ? 1 : 0);
}

void FillWorkerTest::maskToMat_reusesMatchingMatrix()
{
    QImage empty(4, 4, QImage::Format_ARGB32);
    empty.fill(0);
    // The matrix is prefilled with 7, so a reused buffer must be overwritten, not left as it was.
    cv::Mat mask(4, 4, CV_8UC1, cv::Scalar(7));
    const uchar *buffer = mask.data;
    maskToMat(empty, empty, mask);
    // A matrix of the same size and of type CV_8UC1 keeps its buffer, and the zero count proves
    // that the 7s were replaced.
    QCOMPARE(mask.data, buffer);
    QCOMPARE(cv::countNonZero(mask), 0);

    // A CV_8UC3 matrix of the right size is reallocated as CV_8UC1.
    cv::Mat wrongType(4, 4, CV_8UC3);
    maskToMat(empty, empty, wrongType);
    QCOMPARE(wrongType.type(), CV_8UC1);
}

void FillWorkerTest::run_completesAndFillsFromDonor()
{
    Document document(newPhoto(QSize(120, 90)));
    QImage *photo = document.imageLayer->image;
    // The only colour outside the magenta block is the photo's flat fill, so every filled pixel
    // must match donorColour exactly.
    const QRect hole(50, 35, 12, 10);
    QPainter(photo).fillRect(hole, Qt::magenta);   // the object to remove
    const QImage before = *photo;
    addStroke(document.mask, document.undoStack, hole, maskColor);

    auto *worker = new FilloraWorker(&document, &progress);
    ThreadedRun run(worker);
    run.queue();
    QVERIFY(run.waitFinished());
    // No "error" event comes between started and finished.
    QCOMPARE(run.log.events, QStringList({"started", "finished"}));

    const QImage result = worker->result;
    QCOMPARE(result.size(), before.size());
    // The result is ARGB32 even though the photo is RGB32.
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    const QRgb donorColour = before.pixel(0, 0);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            // The hole's outline belongs to the stroke too, hence the inclusive test.
            const bool inHole = x >= hole.left() && x <= hole.right() + 1 && y >= hole.top()
                                && y <= hole.bottom() + 1;
            // QRect::right() is left + width - 1. For the hole at x 50 with width 12, right() is
            // 61, so inHole runs up to x 62: the stroke covers 13 x 11 pixels.
            const QRgb expected = inHole ? donorColour : before.pixel(x, y);
            if (result.pixel(x, y) != expected)
                QFAIL(qPrintable(QString("pixel (%1, %2) is %3").arg(x).arg(y).arg(result.pixel(x, y), 8, 16)));
        }
    }
    QCOMPARE(*photo, before);   // the document is changed only when the window applies it
    delete worker;
}

void FillWorkerTest::run_keepsPhotoAlphaOutsideHole()
{
    // The photo is ARGB32 so that its alpha can be checked. The two strokes make mask bounds from
    // (15, 15) to the second hole, and (35, 30) lies inside those bounds but in neither stroke.
    Document document(newPhoto(QSize(80, 60), QImage::Format_ARGB32));
    QImage *photo = document.imageLayer->image;
    photo->setPixel(5, 5, 0x00123456);      // transparent, far from the marks
    photo->setPixel(35, 30, 0x40ABCDEF);    // translucent, between the marks
    const QRect hole(50, 40, 10, 10);
    addStroke(document.mask, document.undoStack, QRect(15, 15, 10, 10), maskColor);
    addStroke(document.mask, document.undoStack, hole, maskColor);
    QVERIFY(document.mask->bounds.contains(35, 30));

    ProbeWorker worker(&document, &progress);
    // With Failure::None, ProbeWorker behaves as the plain worker. doWork() runs synchronously on
    // the test thread, with no event loop needed.
    worker.doWork();
    const QImage &result = worker.result;
    QVERIFY(!result.isNull());
    QCOMPARE(result.pixel(5, 5), QRgb(0x00123456));
    QCOMPARE(result.pixel(35, 30), QRgb(0x40ABCDEF));
    // QRect::center() of (50, 40, 10, 10) is (54, 44). A filled pixel comes out opaque.
    QCOMPARE(qAlpha(result.pixel(hole.center().x(), hole.center().y())), 255);
}

void FillWorkerTest::run_leavesSnapshotsOfTheMaskRectangle()
{
    Document document(newPhoto(QSize(120, 90), QImage::Format_ARGB32));
    QImage *photo = document.imageLayer->image;
    // The left half is made translucent, with alpha 0x90, so the snapshot comparisons also cover
    // alpha.
    QPainter(photo).fillRect(QRect(0, 0, 60, 90), QColor(0x80, 0x20, 0x10, 0x90));
    addStroke(document.mask, document.undoStack, QRect(50, 35, 12, 10), maskColor);
    addStroke(document.mask, document.undoStack, QRect(20, 60, 6, 6), maskColor);
    // These are the bounds of both strokes. The worker's snapshotRect must equal them.
    const QRect rect = document.mask->bounds;
    // copy() takes a deep copy, so `before` shares no pixels with the photo, and isDetached()
    // below reflects only what the run did.
    const QImage before = photo->copy();
    const QStringList filesBefore = snapshotFiles();

    auto *worker = new FilloraWorker(&document, &progress);
    {
        ThreadedRun run(worker);
        run.queue();
        QVERIFY(run.waitFinished());
    }
    QCOMPARE(worker->snapshotRect, rect);
    // Both snapshots must be complete. Their pixels, both in memory and as read back from their
    // PNG files, must match the rectangle cut from the photo before the run and from the result.
    QVERIFY(worker->beforeSnapshot.isComplete() && worker->afterSnapshot.isComplete());
    QCOMPARE(worker->beforeSnapshot.pixels, before.copy(rect));
    QCOMPARE(worker->afterSnapshot.pixels, worker->result.copy(rect));
    QCOMPARE(readPng(worker->beforeSnapshot.file->fileName()), before.copy(rect));
    QCOMPARE(readPng(worker->afterSnapshot.file->fileName()), worker->result.copy(rect));
    // The run no longer shares the photo's pixels: pasting into it copies nothing.
    QVERIFY(photo->isDetached());
    delete worker;   // its snapshots, never taken, go with it
    // No snapshot file remains once the worker is gone.
    QCOMPARE(snapshotFiles(), filesBefore);
}

void FillWorkerTest::run_withoutLinesIgnoresGuideImage()
{
    Document document(newPhoto(QSize(60, 40)));
    addStroke(document.mask, document.undoStack, QRect(20, 15, 8, 8), maskColor);
    // With lines present, the engine is given a guide.
    document.guides->setLines({QLine(0, 0, 59, 39)});
    ProbeWorker withLines(&document, &progress);
    withLines.doWork();
    QVERIFY(withLines.engineHadGuide);

    // The lines are now empty but the guide image is painted over. The worker must decide from the
    // lines, not from what the picture holds.
    document.guides->setLines({});
    QPainter(document.guides->image).fillRect(0, 0, 60, 40, Qt::blue);   // stale picture
    ProbeWorker withoutLines(&document, &progress);
    withoutLines.doWork();
    QVERIFY(!withoutLines.engineHadGuide);
    QVERIFY(!withoutLines.result.isNull());
}

void FillWorkerTest::run_cancelledBeforeStartEmitsOnlyFinished()
{
    Document document(newPhoto(QSize(40, 30)));
    addStroke(document.mask, document.undoStack, QRect(10, 10, 5, 5), maskColor);
    auto *worker = new FilloraWorker(&document, &progress);
    ThreadedRun run(worker);
    // The flag is set before doWork is queued, so the run stops before emitting started and leaves
    // the result null.
    worker->cancelled = true;
    run.queue();
    QVERIFY(run.waitFinished());
    QCOMPARE(run.log.events, QStringList({"finished"}));
    QVERIFY(worker->result.isNull());
    delete worker;
}

void FillWorkerTest::run_cancelledWhileRunningStopsEarly()
{
    // Large enough that the exhaustive coarsest level takes a while.
    Document document(newPhoto(QSize(800, 600)));
    // The hole is 300x200 in an 800x600 photo.
    addStroke(document.mask, document.undoStack, QRect(250, 200, 300, 200), maskColor);
    const QStringList filesBefore = snapshotFiles();
    auto *worker = new FilloraWorker(&document, &progress);
    ThreadedRun run(worker);
    run.queue();
    // QTRY_VERIFY spins the event loop until started arrives, so the cancellation lands while the
    // engine runs, not before.
    QTRY_VERIFY(run.log.events.contains("started"));
    worker->cancelled = true;   // from the test's thread, while the engine runs
    QVERIFY(run.waitFinished());
    QCOMPARE(run.log.events, QStringList({"started", "finished"}));
    QVERIFY(worker->result.isNull());
    // The progress must show several levels and a last level reached below the finest. With 5
    // levels, for example, the level must be at most 3.
    QVERIFY(progress.levelCount > 1);
    QVERIFY(progress.level < progress.levelCount - 1);   // the finest level never began
    // The "before" snapshot made beside the engine went with the run.
    QVERIFY(!worker->beforeSnapshot.file && !worker->afterSnapshot.file);
    // Cancelling removes the snapshot file made beside the engine.
    QCOMPARE(snapshotFiles(), filesBefore);
    delete worker;
}

void FillWorkerTest::run_failuresReportTheirText_data()
{
    // QTest columns need a registered type, and an int avoids declaring one for the enum.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("out of memory") << int(ProbeWorker::Failure::BadAlloc) << outOfMemoryText;
    QTest::newRow("null result image") << int(ProbeWorker::Failure::NullResult) << outOfMemoryText;
    QTest::newRow("OpenCV out of memory") << int(ProbeWorker::Failure::OpenCvNoMemory) << outOfMemoryText;
    // Any failure not recognised as memory or thread exhaustion reports this generic text.
    QTest::newRow("other OpenCV error") << int(ProbeWorker::Failure::OpenCvOther) << QStringLiteral("Unknown Error!");
    QTest::newRow("other exception") << int(ProbeWorker::Failure::Other) << QStringLiteral("Unknown Error!");
    QTest::newRow("thread refused") << int(ProbeWorker::Failure::ThreadRefused) << outOfMemoryText;
    QTest::newRow("pool thread refused") << int(ProbeWorker::Failure::PoolThreadRefused) << outOfMemoryText;
}

// The system refusing threads must neither end the program nor spoil the run:
// OpenCV's pool then works on the run's own thread and the search goes on with
// the helpers it gets. Root ignores the limit, so the run is a throwaway user's.
void FillWorkerTest::run_underAThreadLimitEndsCleanly_data()
{
    // The value becomes both the soft and the hard RLIMIT_NPROC given to prlimit. That limit
    // counts threads as well as processes for the user.
    QTest::addColumn<int>("threadLimit");
    QTest::newRow("no thread besides the run's") << 1;
    QTest::newRow("two threads besides the run's") << 3;
}

void FillWorkerTest::run_underAThreadLimitEndsCleanly()
{
    QFETCH(int, threadLimit);
    // The user is made only when the test runs as root. Otherwise `made` is false and the test is
    // skipped.
    ThrowawayUser user;
    if (!user.made)
        QSKIP("needs root to make a user whose thread limit counts");
    QProcess probe;
    // The probe's stderr goes straight to the test's output. Only stdout is captured and compared.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The leak check at exit needs a thread of its own, which the limit refuses.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // detect_leaks=0 is appended after a ':' separator, so any sanitizer options already set are
    // kept.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer.isEmpty() ? QStringLiteral("detect_leaks=0")
                                                                       : sanitizer + QStringLiteral(":detect_leaks=0"));
    probe.setProcessEnvironment(environment);
    // setpriv switches the real and effective uid and gid to the throwaway user and clears its
    // supplementary groups. prlimit then sets --nproc to threadLimit, as soft and hard limits,
    // before running the probe binary named by FILLORA_FILL_PROBE.
    probe.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(user.uid), QStringLiteral("--regid=%1").arg(user.gid),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), QStringLiteral("prlimit"),
                 QStringLiteral("--nproc=%1:%1").arg(threadLimit), QStringLiteral("--"),
                 QStringLiteral(FILLORA_FILL_PROBE)});
    // The wait allows 120 s, since under the limit the run may have few or no helper threads.
    QVERIFY(probe.waitForFinished(120000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    // The probe prints one line per signal and then the result size. SkipEmptyParts drops the
    // empty piece after the final newline, and 1600x1200 shows that a full result was made.
    QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList({"started", "finished", "result: 1600x1200"}));
}

void FillWorkerTest::run_failuresReportTheirText()
{
    QFETCH(int, failure);
    QFETCH(QString, text);
    Document document(newPhoto(QSize(40, 30)));
    addStroke(document.mask, document.undoStack, QRect(10, 10, 5, 5), maskColor);
    // ThreadedRun is used so that the exception is raised and handled on the worker's own thread.
    auto *worker = new ProbeWorker(&document, &progress);
    worker->failure = ProbeWorker::Failure(failure);
    ThreadedRun run(worker);
    run.queue();
    QVERIFY(run.waitFinished());
    // Exactly one error text is sent, between started and finished, and no result is kept.
    QCOMPARE(run.log.events, QStringList({"started", "error", "finished"}));
    QCOMPARE(run.log.errors, QStringList({text}));
    QVERIFY(worker->result.isNull());
    delete worker;
}

void FillWorkerTest::run_survivesDocumentDeletedAfterQueue()
{
    // The document is deleted right after doWork is queued, possibly before the run starts. The
    // run must still finish with the photo's size, so the worker must not need the document once
    // it is queued.
    auto document = std::make_unique<Document>(newPhoto(QSize(200, 150)));
    addStroke(document->mask, document->undoStack, QRect(80, 60, 30, 20), maskColor);
    auto *worker = new FilloraWorker(document.get(), &progress);
    ThreadedRun run(worker);
    run.queue();
    document.reset();   // the image is closed while the run is under way
    QVERIFY(run.waitFinished());
    QCOMPARE(run.log.events, QStringList({"started", "finished"}));
    QCOMPARE(worker->result.size(), QSize(200, 150));
    delete worker;
}

void FillWorkerTest::run_everyAllocationFailureReportsOutOfMemory_data()
{
    // `allowed` is how many huge-page allocations may succeed before one fails.
    QTest::addColumn<long>("allowed");
    const auto document = documentForAllocations();
    EngineAllocatorEverywhere allocator;
    const long before = hugePageAllocationCount();
    // A complete run counts every allocation. The rows then allow 0 up to count - 1 successes:
    // with a count of 12, "allocation 1 of 12 fails" allows 0 and "allocation 12 of 12 fails"
    // allows 11.
    FilloraWorker complete(document.get(), &progress);
    complete.doWork();
    QVERIFY(!complete.result.isNull());
    const long count = hugePageAllocationCount() - before;
    QVERIFY(count >= 10);   // photo, mask, guide, their coarser levels, fields, packed copies, result
    for (long allowed = 0; allowed < count; ++allowed)
        QTest::addRow("allocation %ld of %ld fails", allowed + 1, count) << allowed;
}

void FillWorkerTest::run_everyAllocationFailureReportsOutOfMemory()
{
    QFETCH(long, allowed);
    const auto document = documentForAllocations();
    const QImage photoBefore = *document->imageLayer->image;
    FilloraWorker worker(document.get(), &progress);
    // The log lives on the same thread as the worker, so its connections are direct and the events
    // are recorded during doWork() itself.
    SignalLog log(&worker);
    {
        EngineAllocatorEverywhere allocator;
        limitHugePageAllocations(allowed);
        worker.doWork();
    }
    QCOMPARE(log.events, QStringList({"started", "error", "finished"}));
    QCOMPARE(log.errors, QStringList({outOfMemoryText}));
    QVERIFY(worker.result.isNull());
    // Whichever allocation fails, the document's photo is left exactly as it was.
    QCOMPARE(*document->imageLayer->image, photoBefore);
}

QTEST_MAIN(FillWorkerTest)
#include "fill_worker_test.moc"
