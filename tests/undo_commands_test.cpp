/*
 * Tests the undo commands for stroke layers, guide lines and photo pixels on a Document's undo
 * stack. They check that undo and redo restore lists and pixels exactly, that each stroke is
 * deleted once and only when its command goes, and that snapshot files, cached snapshot pixels and
 * file descriptors are released. CountingAction is a stroke whose constructions and destructions
 * are counted, and init() zeroes those counts. makeFill builds the before and after snapshot files
 * that the image-command tests hand to ImageChangeCommand.
 */
#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/ImageChangeCommand.h"
#include "document/ImageLayer.h"
#include "document/LassoAction.h"
#include "document/LineChangeCommand.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleClearCommand.h"
#include "document/SnapshotCache.h"
#include "document/SnapshotFile.h"
#include "document/SnapshotFolder.h"
#include "support/ImageCompare.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

namespace {

// A stroke that paints a filled rectangle and keeps count of the live ones, so that
// lost and doubly deleted strokes show.
class CountingAction : public ScribbleAction
{
public:
    // alive rises and falls with each stroke, so it is back at zero only once every stroke made
    // has been deleted; destroyed counts deletions, so a double delete shows as one too many.
    static int alive;
    static int destroyed;

    CountingAction(const QRect &rect, QRgb color) : rect(rect), color(color) { ++alive; }
    ~CountingAction() override
    {
        --alive;
        ++destroyed;
    }

    // A plain filled rectangle lets a test check a pixel inside it, such as (8, 8) for a stroke at
    // (5, 5) of size 10.
    void paint(QPainter *painter) const override { painter->fillRect(rect, QColor::fromRgba(color)); }
    QRect boundingRect() const override { return rect; }
    void read(const QJsonObject &) override {}
    void write(QJsonObject &) const override {}

    QRect rect;
    QRgb color;
};

int CountingAction::alive = 0;
int CountingAction::destroyed = 0;

// Every pixel differs from its neighbours, since red steps by 7 along x and green by 13 along y,
// so a paste at a wrong offset shows. Alpha varies only for ARGB32. For example, pixel (2, 1) gets
// red 14, green 13 and blue 3, and alpha 85 in ARGB32. The caller owns the image; the tests pass
// it to Document.
QImage *patternedPhoto(QImage::Format format, int width, int height)
{
    auto *image = new QImage(width, height, format);
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image->scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb alpha = format == QImage::Format_ARGB32 ? QRgb((x * 37 + y * 11) & 0xFF) : 0xFFu;
            row[x] = alpha << 24 | QRgb(x * 7 & 0xFF) << 16 | QRgb(y * 13 & 0xFF) << 8 | QRgb((x ^ y) & 0xFF);
        }
    }
    return image;
}

// Snapshot files of a fill that turned the rectangle into a solid colour.
struct FillSnapshots
{
    SnapshotFile *before = nullptr;
    SnapshotFile *after = nullptr;
    QImage result;
};

// The fill covers rect including its right and bottom edges, and both snapshots cover only rect.
// Either snapshot pointer is null when its save fails, which callers check.
FillSnapshots makeFill(const QImage &photo, const QRect &rect, QRgb fillValue)
{
    FillSnapshots fill;
    fill.result = photo.copy();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(fill.result.scanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x)
            row[x] = fillValue;
    }
    fill.before = saveRegionToTempFile(photo, rect);
    fill.after = saveRegionToTempFile(fill.result, rect);
    return fill;
}

// Descriptors the process has open now.
int openDescriptorCount()
{
    // Entries for pipes and sockets are broken links, which QDir lists only with QDir::System in
    // the filter.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

} // namespace

class UndoCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void strokeCommand_undoRedoKeepsSameStroke();
    void strokeCommand_pushOverUndoneDeletesStrokeOnce();
    void clearCommand_undoRestoresListAndImage();
    void clearCommand_survivesUndoneStrokeItNames();
    void clearCommand_undoRestoresAutoRectAsItWas();
    void lineCommand_emptyAfterRemovesAndRestores();
    void imageCommand_undoRedoBitExact_data();
    void imageCommand_undoRedoBitExact();
    void imageCommand_refusesWrongSnapshot();
    void imageCommand_cachedOrReadGivesSamePixels_data();
    void imageCommand_cachedOrReadGivesSamePixels();
    void snapshotCache_keepsTheMostRecentWithinBudget();
    void saveRegion_reportsFailure();
    void longSession_holdsNoDescriptorsAndLeavesNoFiles();
    void document_deletesMixedHistoryAndItsFiles();
};

// The counters are static and outlive every Document, so each test starts them from zero.
void UndoCommandsTest::init()
{
    CountingAction::alive = 0;
    CountingAction::destroyed = 0;
}

void UndoCommandsTest::strokeCommand_undoRedoKeepsSameStroke()
{
    Document doc(patternedPhoto(QImage::Format_RGB32, 50, 40));
    // Undo takes the stroke out of the list without deleting it, so redo puts back the very same
    // pointer.
    auto *stroke = new CountingAction(QRect(5, 5, 10, 10), maskColor);
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, stroke));
    QCOMPARE(doc.mask->actions, QVector<ScribbleAction *>{stroke});
    QCOMPARE(doc.mask->image->pixel(8, 8), maskColor);
    doc.undoStack.undo();
    QVERIFY(doc.mask->actions.isEmpty());
    QCOMPARE(doc.mask->image->pixel(8, 8), 0u);
    doc.undoStack.redo();
    QCOMPARE(doc.mask->actions, QVector<ScribbleAction *>{stroke});
    QCOMPARE(CountingAction::destroyed, 0);
}

void UndoCommandsTest::strokeCommand_pushOverUndoneDeletesStrokeOnce()
{
    {
        Document doc(patternedPhoto(QImage::Format_RGB32, 50, 40));
        doc.undoStack.push(new ScribbleChangeCommand(doc.mask, new CountingAction(QRect(1, 1, 5, 5), maskColor)));
        doc.undoStack.undo();
        // Pushing over the undone command makes QUndoStack delete it, and its stroke must be
        // deleted exactly once. The second stroke goes with the Document at the end of the block,
        // which brings destroyed to 2.
        doc.undoStack.push(new ScribbleChangeCommand(doc.mask, new CountingAction(QRect(9, 9, 5, 5), maskColor)));
        QCOMPARE(CountingAction::destroyed, 1);
        QCOMPARE(doc.mask->actions.size(), 1);
    }
    QCOMPARE(CountingAction::destroyed, 2);
    QCOMPARE(CountingAction::alive, 0);
}

void UndoCommandsTest::clearCommand_undoRestoresListAndImage()
{
    Document doc(patternedPhoto(QImage::Format_RGB32, 50, 40));
    auto *a = new CountingAction(QRect(0, 0, 10, 10), maskColor);
    auto *b = new CountingAction(QRect(20, 20, 10, 10), maskColor);
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, a));
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, b));
    // The mask with both strokes painted, kept for comparison once the clear is undone.
    const QImage painted = *doc.mask->image;
    doc.undoStack.push(new ScribbleClearCommand(doc.mask));
    QVERIFY(doc.mask->actions.isEmpty());
    QVERIFY(doc.mask->bounds.isNull());
    doc.undoStack.undo();
    // Undo must give back the same two pointers in their order, and neither the clear nor its undo
    // may delete a stroke.
    QCOMPARE(doc.mask->actions, (QVector<ScribbleAction *>{a, b}));
    FILLORA_COMPARE_IMAGES(*doc.mask->image, painted);
    QCOMPARE(CountingAction::destroyed, 0);
}

void UndoCommandsTest::clearCommand_survivesUndoneStrokeItNames()
{
    Document doc(patternedPhoto(QImage::Format_RGB32, 50, 40));
    auto *a = new CountingAction(QRect(0, 0, 10, 10), maskColor);
    auto *b = new CountingAction(QRect(20, 20, 10, 10), maskColor);
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, a));
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, b));
    doc.undoStack.push(new ScribbleClearCommand(doc.mask));
    doc.undoStack.undo();   // the clear
    doc.undoStack.undo();   // b
    QCOMPARE(doc.mask->actions, QVector<ScribbleAction *>{a});
    // This push deletes the undone clear and the undone command for b. The clear's saved list also
    // names b, yet b must be deleted exactly once.
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, new CountingAction(QRect(30, 0, 5, 5), maskColor)));
    QCOMPARE(doc.undoStack.count(), 2);
    QCOMPARE(CountingAction::destroyed, 1);   // b, with its command and the clear
    QCOMPARE(doc.mask->actions.first(), a);
}

void UndoCommandsTest::clearCommand_undoRestoresAutoRectAsItWas()
{
    Document doc(patternedPhoto(QImage::Format_RGB32, 1000, 800));
    QUndoStack &stack = doc.undoStack;
    stack.push(new ScribbleChangeCommand(doc.mask, new CountingAction(QRect(QPoint(100, 50), QPoint(149, 89)), maskColor)));
    stack.push(new ScribbleChangeCommand(doc.donor, new CountingAction(QRect(700, 700, 10, 10), donorColor)));
    // Two donor strokes: the rectangle stays put while the mask grows.
    stack.push(new ScribbleChangeCommand(doc.mask, new CountingAction(QRect(QPoint(500, 400), QPoint(549, 449)), maskColor)));
    // The donor's automatic stroke and image are captured as they are at the clear, for comparison
    // once the clear is undone.
    const QPolygon rectAtClear = doc.donor->autoAction->points;
    const QImage donorAtClear = *doc.donor->image;
    stack.push(new ScribbleClearCommand(doc.donor));
    // The next mask change gives the empty donor its automatic stroke again, which then
    // follows the whole mask; undoing that change leaves it following the mask as it is.
    stack.push(new ScribbleChangeCommand(doc.mask, new CountingAction(QRect(QPoint(300, 300), QPoint(319, 319)), maskColor)));
    stack.undo();
    QVERIFY(doc.donor->autoAction->points != rectAtClear);
    stack.undo();   // the clear
    // Undoing the clear restores the rectangle that was saved, not one worked out from the current
    // mask, and the list holds two strokes as before.
    QCOMPARE(doc.donor->actions.size(), 2);
    QCOMPARE(doc.donor->autoAction->points, rectAtClear);
    FILLORA_COMPARE_IMAGES(*doc.donor->image, donorAtClear);
}

void UndoCommandsTest::lineCommand_emptyAfterRemovesAndRestores()
{
    Document doc(patternedPhoto(QImage::Format_RGB32, 40, 30));
    const QVector<QLine> lines{QLine(0, 0, 39, 29), QLine(5, 0, 5, 29)};
    // An empty before list with lines after adds the lines; the second command, with the lists
    // swapped, removes them all.
    doc.undoStack.push(new LineChangeCommand(doc.guides, {}, lines));
    QCOMPARE(doc.guides->lines, lines);
    doc.undoStack.push(new LineChangeCommand(doc.guides, lines, {}));
    QVERIFY(doc.guides->lines.isEmpty());
    // With no lines the test expects opaque white here. (20, 15) lies on the diagonal from (0, 0)
    // to (39, 29), so the pixel differs once the lines are back.
    QCOMPARE(doc.guides->image->pixel(20, 15), 0xFFFFFFFFu);
    doc.undoStack.undo();
    QCOMPARE(doc.guides->lines, lines);
    QVERIFY(doc.guides->image->pixel(20, 15) != 0xFFFFFFFFu);
}

void UndoCommandsTest::imageCommand_undoRedoBitExact_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("RGB32") << QImage::Format_RGB32;
    QTest::newRow("ARGB32") << QImage::Format_ARGB32;
}

void UndoCommandsTest::imageCommand_undoRedoBitExact()
{
    QFETCH(QImage::Format, format);
    Document doc(patternedPhoto(format, 64, 48));
    const QImage original = *doc.imageLayer->image;
    const QRect rect(10, 5, 30, 20);
    FillSnapshots fill = makeFill(original, rect, 0xFF336699);
    QVERIFY(fill.before && fill.after);

    // Three rounds check that repeated undo and redo give the same pixels each time, not only the
    // first.
    auto *command = new ImageChangeCommand(doc.imageLayer, fill.before, fill.after, rect);
    doc.undoStack.push(command);
    for (int round = 0; round < 3; ++round) {
        FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, fill.result);
        doc.undoStack.undo();
        FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, original);
        doc.undoStack.redo();
    }
    // The pastes must keep the photo's format; a conversion would fail here even if the pixel
    // values stayed equal.
    QCOMPARE(doc.imageLayer->image->format(), format);
}

void UndoCommandsTest::imageCommand_refusesWrongSnapshot()
{
    Document doc(patternedPhoto(QImage::Format_RGB32, 64, 48));
    const QImage original = *doc.imageLayer->image;
    const QRect rect(10, 5, 30, 20);

    // Snapshots of a smaller rectangle than the command's.
    FillSnapshots small = makeFill(original, QRect(10, 5, 3, 3), 0xFF000000);
    // Built outside any undo stack, so apply, redo and undo can be called directly; each must
    // leave the photo unchanged when the snapshot does not fit.
    ImageChangeCommand wrongSize(doc.imageLayer, small.before, small.after, rect);
    QVERIFY(!wrongSize.apply(wrongSize.after));
    wrongSize.redo();
    wrongSize.undo();
    FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, original);

    // A file that holds no PNG, and missing files.
    QTemporaryFile garbage;
    QVERIFY(garbage.open());
    garbage.write("not an image");
    garbage.close();
    // Auto-remove is turned off, which leaves the file to the SnapshotFile made from its name.
    garbage.setAutoRemove(false);
    // There is no after snapshot, so redo has nothing to paste and must leave the photo as it is.
    ImageChangeCommand unreadable(doc.imageLayer, new SnapshotFile(garbage.fileName()), nullptr, rect);
    QVERIFY(!unreadable.apply(unreadable.before));
    unreadable.redo();
    unreadable.undo();
    FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, original);

    // A snapshot whose file went from disk behind the program's back.
    FillSnapshots removed = makeFill(original, rect, 0xFF000000);
    // Only the after file is removed; applying it must fail and change nothing.
    QVERIFY(QFile::remove(removed.after->fileName()));
    ImageChangeCommand vanished(doc.imageLayer, removed.before, removed.after, rect);
    QVERIFY(!vanished.apply(vanished.after));
    FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, original);

    // A rectangle reaching past the photo.
    const QRect outside(50, 40, 30, 20);
    // The snapshots are cut from a larger image so that they have the rectangle's full 30 x 20
    // size; only their place, from (50, 40) to (79, 59), lies outside the 64 x 48 photo.
    QImage larger(100, 100, QImage::Format_RGB32);
    larger.fill(0xFF000000);
    FillSnapshots past = makeFill(larger, outside, 0xFF000000);
    ImageChangeCommand outsidePhoto(doc.imageLayer, past.before, past.after, outside);
    QVERIFY(!outsidePhoto.apply(outsidePhoto.after));
    FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, original);
}

void UndoCommandsTest::imageCommand_cachedOrReadGivesSamePixels_data()
{
    QTest::addColumn<bool>("withCache");
    QTest::addColumn<bool>("seeded");     // the snapshots' pixels handed to the cache at push
    QTest::addColumn<bool>("dropped");    // the cache cleared after the first undo
    // The rows cover four cases: a command without a cache; pixels seeded before the push; a cache
    // filled only by reading files; and a cache emptied part-way that must fill again.
    QTest::newRow("no cache") << false << false << false;
    QTest::newRow("seeded cache") << true << true << false;
    QTest::newRow("cache filled by reading") << true << false << false;
    QTest::newRow("cache dropped") << true << true << true;
}

void UndoCommandsTest::imageCommand_cachedOrReadGivesSamePixels()
{
    QFETCH(bool, withCache);
    QFETCH(bool, seeded);
    QFETCH(bool, dropped);
    Document doc(patternedPhoto(QImage::Format_ARGB32, 64, 48));
    const QImage original = *doc.imageLayer->image;
    const QRect rect(10, 5, 30, 20);
    // The fill colour is half transparent, so the test also checks that alpha passes unchanged
    // through the snapshots.
    FillSnapshots fill = makeFill(original, rect, 0x80336699);
    QVERIFY(fill.before && fill.after);
    SnapshotCache *cache = withCache ? &doc.snapshotCache : nullptr;
    auto *command = new ImageChangeCommand(doc.imageLayer, fill.before, fill.after, rect, cache);
    if (seeded) {
        // Seeding comes before the push because push runs redo, which may already take the after
        // pixels from the cache.
        doc.snapshotCache.insert(fill.before, original.copy(rect));
        doc.snapshotCache.insert(fill.after, fill.result.copy(rect));
    }
    doc.undoStack.push(command);
    for (int round = 0; round < 3; ++round) {
        FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, fill.result);
        doc.undoStack.undo();
        FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, original);
        if (dropped && round == 0)
            doc.snapshotCache.clear();
        doc.undoStack.redo();
    }
    if (!withCache)
        return;

    // Both snapshots are held now: they paste without their files.
    QCOMPARE(doc.snapshotCache.heldBytes(), 2 * original.copy(rect).sizeInBytes());
    // With both files gone, the undo and redo below can only succeed from cached pixels.
    QVERIFY(QFile::remove(command->before->fileName()));
    QVERIFY(QFile::remove(command->after->fileName()));
    doc.undoStack.undo();
    FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, original);
    doc.undoStack.redo();
    FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, fill.result);
    // Once dropped, the files are the store again, and a lost one changes nothing.
    doc.snapshotCache.clear();
    // With the file gone and the cache empty, apply reports failure and the photo keeps the fill.
    QVERIFY(!command->apply(command->before));
    FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, fill.result);

    // A command that goes takes its pixels out of the cache.
    doc.snapshotCache.insert(command->before, original.copy(rect));
    doc.snapshotCache.insert(command->after, fill.result.copy(rect));
    doc.undoStack.undo();
    FILLORA_COMPARE_IMAGES(*doc.imageLayer->image, original);
    doc.undoStack.push(new LineChangeCommand(doc.guides, {}, {}));   // deletes the undone command
    // The undone command's destruction must have taken both of its entries out of the cache.
    QCOMPARE(doc.snapshotCache.heldBytes(), 0);
}

void UndoCommandsTest::snapshotCache_keepsTheMostRecentWithinBudget()
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(0xFF112233);
    const qint64 bytes = image.sizeInBytes();
    // These paths are never created; the cache only needs distinct SnapshotFile objects as keys.
    const SnapshotFile a(QStringLiteral("/nonexistent/a")), b(QStringLiteral("/nonexistent/b")),
        c(QStringLiteral("/nonexistent/c"));
    SnapshotCache cache;
    // The budget holds exactly two 100 x 100 ARGB32 images of 40000 bytes each, so a third insert
    // must evict the least recently used one.
    cache.setBudget(2 * bytes);
    cache.insert(&a, image);
    cache.insert(&b, image);
    QVERIFY(!cache.find(&a).isNull());   // a is now more recent than b
    cache.insert(&c, image);
    QVERIFY(cache.find(&b).isNull());
    QVERIFY(!cache.find(&a).isNull());
    QVERIFY(!cache.find(&c).isNull());
    QCOMPARE(cache.heldBytes(), 2 * bytes);

    // An image larger than the whole budget is not kept, and displaces nothing.
    cache.insert(&b, QImage(300, 100, QImage::Format_ARGB32));
    QVERIFY(cache.find(&b).isNull());
    QCOMPARE(cache.heldBytes(), 2 * bytes);

    cache.setBudget(bytes);   // the least recent (a, before c's look-up above) goes
    QVERIFY(cache.find(&a).isNull());
    QVERIFY(!cache.find(&c).isNull());
    // With a zero budget nothing is held and every insert is refused.
    cache.setBudget(0);
    QCOMPARE(cache.heldBytes(), 0);
    cache.insert(&a, image);
    QVERIFY(cache.find(&a).isNull());
}

void UndoCommandsTest::saveRegion_reportsFailure()
{
    // A cache folder that is a plain file: no file can be made in it, not even by root.
    QTemporaryFile notAFolder;
    QVERIFY(notAFolder.open());
    // The variable is saved so that it can be restored: later tests see the real cache folder
    // again, and a variable that was unset stays unset rather than becoming empty.
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(notAFolder.fileName()));
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(0xFF102030);
    QString failedName;
    std::unique_ptr<SnapshotFile> file(saveRegionToTempFile(image, QRect(0, 0, 10, 10), &failedName));
    // Read while the variable still points at the file, so it names the path that the failed save
    // reported.
    const QString failedBase = SnapshotFolder::base();
    if (saved.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", saved);
    // The checks come after the restore because a failing QVERIFY returns at once and would
    // otherwise leave the variable changed.
    QVERIFY(!file);
    QCOMPARE(failedName, failedBase);

    std::unique_ptr<SnapshotFile> good(saveRegionToTempFile(image, QRect(0, 0, 10, 10)));
    QVERIFY(good);
    // An empty rectangle, and one reaching past the 20 x 20 image to (24, 24), must each give no
    // file.
    QVERIFY(!std::unique_ptr<SnapshotFile>(saveRegionToTempFile(image, QRect())));
    QVERIFY(!std::unique_ptr<SnapshotFile>(saveRegionToTempFile(image, QRect(15, 15, 10, 10))));
    const QString goodName = good->fileName();
    QVERIFY(QFile::exists(goodName));
    good.reset();
    QVERIFY(!QFile::exists(goodName));
}

void UndoCommandsTest::longSession_holdsNoDescriptorsAndLeavesNoFiles()
{
    if (!QDir(QStringLiteral("/proc/self/fd")).exists())
        QSKIP("needs /proc/self/fd to count open descriptors");
    // With the usual limit of 1024 descriptors, a few hundred fills must not use them up.
    const int fills = 300;
    // The document is on the heap so it can be deleted part-way, before the test checks that its
    // snapshot files are gone.
    auto doc = std::make_unique<Document>(patternedPhoto(QImage::Format_RGB32, 40, 30));
    const QRect rect(4, 4, 12, 8);
    // Counted once the document exists, so only the descriptors that the fills and undos leave
    // open count.
    const int descriptorsBefore = openDescriptorCount();
    QStringList files;
    for (int i = 0; i < fills; ++i) {
        // Each fill's colour is 0xFF000000 plus i, so the top-left pixel tells which fill was
        // applied last; after 300 pushes it is 0xFF00012B.
        FillSnapshots fill = makeFill(*doc->imageLayer->image, rect, 0xFF000000u | QRgb(i));
        QVERIFY2(fill.before && fill.after, qPrintable(QStringLiteral("snapshot %1 failed").arg(i)));
        files << fill.before->fileName() << fill.after->fileName();
        doc->undoStack.push(new ImageChangeCommand(doc->imageLayer, fill.before, fill.after, rect));
    }
    QCOMPARE(doc->imageLayer->image->pixel(rect.topLeft()), 0xFF000000u | QRgb(fills - 1));
    for (int i = 0; i < fills; ++i)
        doc->undoStack.undo();   // reading every snapshot back leaves nothing open either
    // A slack of four tolerates a few unrelated descriptors, while a leak of one per fill would
    // exceed it by far.
    QVERIFY2(openDescriptorCount() <= descriptorsBefore + 4,
             qPrintable(QStringLiteral("%1 descriptors open, %2 before").arg(openDescriptorCount()).arg(descriptorsBefore)));
    // The undone commands stay on the stack, so every snapshot file must still exist until the
    // document goes.
    for (const QString &name : qAsConst(files))
        QVERIFY2(QFile::exists(name), qPrintable(name));

    doc.reset();
    for (const QString &name : qAsConst(files))
        QVERIFY2(!QFile::exists(name), qPrintable(name));
}

void UndoCommandsTest::document_deletesMixedHistoryAndItsFiles()
{
    auto doc = std::make_unique<Document>(patternedPhoto(QImage::Format_ARGB32, 80, 60));
    QUndoStack &stack = doc->undoStack;
    stack.push(new ScribbleChangeCommand(doc->mask, new CountingAction(QRect(10, 10, 10, 10), maskColor)));
    stack.push(new ScribbleChangeCommand(doc->donor, new CountingAction(QRect(40, 10, 10, 10), donorColor)));
    stack.push(new LineChangeCommand(doc->guides, {}, {QLine(0, 0, 79, 59)}));
    FillSnapshots fill = makeFill(*doc->imageLayer->image, QRect(10, 10, 10, 10), 0xFF00FF00);
    const QStringList files{fill.before->fileName(), fill.after->fileName()};
    // The fill and the three clears form one macro, so a single undo reverses them together.
    stack.beginMacro(QString());
    stack.push(new ImageChangeCommand(doc->imageLayer, fill.before, fill.after, QRect(10, 10, 10, 10)));
    stack.push(new ScribbleClearCommand(doc->mask));
    stack.push(new ScribbleClearCommand(doc->donor));
    // Passing the current lines as before and none as after removes the guide line inside the
    // macro.
    stack.push(new LineChangeCommand(doc->guides, doc->guides->lines, {}));
    stack.endMacro();
    stack.push(new ScribbleChangeCommand(doc->mask, new CountingAction(QRect(0, 0, 5, 5), maskColor)));
    // This undoes the last mask stroke; its command stays on the stack as undone, so its stroke
    // lives until the document goes.
    stack.undo();
    stack.undo();   // the fill macro: the clears put their lists back
    QCOMPARE(doc->mask->actions.size(), 1);
    for (const QString &name : files)
        QVERIFY(QFile::exists(name));

    doc.reset();
    // Three counted strokes were made, two on the mask and one on the donor. Deleting the
    // document, whose stack holds both done and undone commands, must delete each stroke exactly
    // once and remove both snapshot files.
    QCOMPARE(CountingAction::destroyed, 3);
    QCOMPARE(CountingAction::alive, 0);
    for (const QString &name : files)
        QVERIFY2(!QFile::exists(name), qPrintable(name));
}

QTEST_MAIN(UndoCommandsTest)
#include "undo_commands_test.moc"
