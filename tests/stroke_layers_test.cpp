/*
 * Tests how a Document's layers work together. A Document made from a photo owns an image layer
 * plus mask, donor and guide layers of the same size, and strokes reach the layers through
 * undo-stack commands. The donor follows every mask change with an automatic rectangle
 * (autoAction) until the user adds a donor stroke of their own, and it clears its pixels wherever
 * the mask has exactly the mask colour. Scribble emits changed on each render, add, remove and
 * clear, and a view attached to a layer repaints either the stroke's rectangle or the whole view.
 * Layers whose image cannot be allocated throw std::bad_alloc.
 */
#include "support/RepaintRecorder.h"
#include "support/ViewFixture.h"

#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"
#include "document/LassoAction.h"
#include "document/MarkerAction.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleClearCommand.h"
#include "document/ScribbleImageAction.h"
#include "view/MainView.h"

#include <QPaintEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <new>

namespace {

QImage *photo(int width, int height)
{
    // The grey image is handed to Document as a raw pointer.
    auto *image = new QImage(width, height, QImage::Format_RGB32);
    image->fill(0xFF808080);
    return image;
}

// A stroke whose bounding rectangle is exactly the given one.
LassoAction *rectStroke(const QRect &r, QRgb color)
{
    auto *stroke = new LassoAction(color);
    // QRect's topRight and bottomRight are inclusive, at left + width - 1, so the points' bounding
    // rectangle is exactly r. For example, QRect(40, 40, 10, 10) gives corners from (40,40) to
    // (49,49).
    stroke->points << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
    return stroke;
}

QPolygon corners(const QRect &r)
{
    // The corners are in the same order as rectStroke's, so an autoAction's points can be compared
    // to them directly.
    return QPolygon(QVector<QPoint>{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

int countPixels(const QImage &image, QRgb value)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Rows are read as QRgb, so this only holds for 32-bit formats such as the RGB32 and
        // ARGB32 used here. Pixels are compared as raw values, alpha included.
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += row[x] == value;
    }
    return count;
}

class RecordingView : public MainView
{
public:
    QRegion painted;

protected:
    // Records the repainted region without drawing anything, so a test can check how far each
    // update reached.
    void paintEvent(QPaintEvent *event) override { painted += event->region(); }
};

} // namespace

class StrokeLayersTest : public QObject
{
    Q_OBJECT

private slots:
    void document_startsEmptyWithDonorHidden();
    void document_donorFollowsBeforeOtherListeners();
    void autoRect_data();
    void autoRect();
    void autoRect_stopsFollowingAfterSecondDonorStroke();
    void autoRect_donorStrokeBeforeMaskShowsNoRect();
    void autoRect_undoOnlyMaskStrokeEmptiesDonor();
    void donorPixelsClearedUnderExactRedOnly();
    void render_emitsChangedEveryTime();
    void removeAction_unknownStrokeChangesNothing();
    void bounds_strokeOutsideImageIsInvalid();
    void repaints_coverStrokeOrWholeView();
    void repaints_wholeViewForRebuildsGuidesAndUndoneClear();
    void unallocatableLayerThrows();
};

void StrokeLayersTest::document_startsEmptyWithDonorHidden()
{
    Document doc(photo(40, 30));
    QCOMPARE(doc.imageLayer->image->size(), QSize(40, 30));
    QCOMPARE(doc.imageLayer->opacity, 100);
    for (Layer *layer : {static_cast<Layer *>(doc.mask), static_cast<Layer *>(doc.donor),
                         static_cast<Layer *>(doc.guides)}) {
        QCOMPARE(layer->image->size(), QSize(40, 30));
        QCOMPARE(layer->image->format(), QImage::Format_ARGB32);
        // A null bounds means no stroke has been drawn yet.
        QVERIFY(layer->bounds.isNull());
        QVERIFY(!layer->view);
    }
    QCOMPARE(doc.mask->opacity, 50);
    QCOMPARE(doc.donor->opacity, 50);
    QCOMPARE(doc.guides->opacity, 20);
    QVERIFY(doc.mask->visible);
    QVERIFY(!doc.donor->visible);
    QVERIFY(doc.donor->actions.isEmpty());
    QVERIFY(doc.donor->autoAction->points.isEmpty());
    QCOMPARE(doc.donor->autoAction->color, donorColor);
    QCOMPARE(doc.donor->mask, doc.mask);
    QVERIFY(doc.guides->lines.isEmpty());
    QCOMPARE(doc.undoStack.count(), 0);
    // A mask that is all 0 is fully transparent.
    QCOMPARE(countPixels(*doc.mask->image, 0), 40 * 30);
}

void StrokeLayersTest::document_donorFollowsBeforeOtherListeners()
{
    Document doc(photo(100, 100));
    QPolygon seen;
    // Connected after the Document was built, this listener already sees the updated rectangle,
    // because Qt calls slots in connection order and the donor connected first. The expected value
    // follows the width horizontally and a tenth of the height vertically: the 10 x 10 stroke
    // gives margins of 10 and 1.
    connect(doc.mask, &Scribble::changed, this, [&] { seen = doc.donor->autoAction->points; });
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(QRect(40, 40, 10, 10), maskColor)));
    QCOMPARE(seen, corners(QRect(QPoint(30, 39), QPoint(59, 50))));
}

void StrokeLayersTest::autoRect_data()
{
    QTest::addColumn<QRect>("maskBounds");
    QTest::addColumn<QRect>("expected");
    // Mask (100,50)-(149,89) is 50 wide and 40 high, so the margins are 50 sideways and 4 up and
    // down, giving (50,46)-(199,93).
    QTest::newRow("inside") << QRect(QPoint(100, 50), QPoint(149, 89))
                            << QRect(QPoint(50, 46), QPoint(199, 93));
    QTest::newRow("cut at left") << QRect(QPoint(10, 5), QPoint(59, 14))
                                 << QRect(QPoint(0, 4), QPoint(109, 15));
    QTest::newRow("cut at right and bottom") << QRect(QPoint(900, 700), QPoint(999, 799))
                                             << QRect(QPoint(800, 690), QPoint(999, 799));
    // A height of 9 gives 9 / 10 = 0 in integer division, so there is no vertical margin.
    QTest::newRow("lower than 10") << QRect(QPoint(100, 50), QPoint(149, 58))
                                   << QRect(QPoint(50, 50), QPoint(199, 58));
}

void StrokeLayersTest::autoRect()
{
    QFETCH(QRect, maskBounds);
    QFETCH(QRect, expected);
    Document doc(photo(1000, 800));
    QSignalSpy donorChanged(doc.donor, &Layer::changed);
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(maskBounds, maskColor)));
    QCOMPARE(doc.mask->bounds, maskBounds);
    QCOMPARE(doc.donor->actions, QVector<ScribbleAction *>{doc.donor->autoAction});
    QCOMPARE(doc.donor->autoAction->points, corners(expected));
    QCOMPARE(doc.donor->bounds, expected);
    QVERIFY(donorChanged.count() >= 1);
    // Green around the mask, nothing under it and nothing outside the rectangle.
    QCOMPARE(doc.donor->image->pixel(expected.left() + 1, expected.top() + 1), donorColor);
    // The donor stays transparent under the mask's own pixels.
    QCOMPARE(doc.donor->image->pixel(maskBounds.center()), 0u);
    if (expected.right() < 999)
        QCOMPARE(doc.donor->image->pixel(expected.right() + 1, expected.center().y()), 0u);
}

void StrokeLayersTest::autoRect_stopsFollowingAfterSecondDonorStroke()
{
    Document doc(photo(1000, 800));
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(QRect(QPoint(100, 50), QPoint(149, 89)), maskColor)));
    doc.undoStack.push(new ScribbleChangeCommand(doc.donor, rectStroke(QRect(600, 600, 20, 20), donorColor)));
    const QPolygon before = doc.donor->autoAction->points;
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(QRect(400, 300, 50, 50), maskColor)));
    QCOMPARE(doc.donor->autoAction->points, before);
    // The list holds two actions here: the automatic rectangle and the user's stroke.
    QCOMPARE(doc.donor->actions.size(), 2);

    // With the second donor stroke undone the rectangle follows the next mask change again.
    doc.undoStack.undo();   // the second mask stroke
    doc.undoStack.undo();   // the donor stroke
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(QRect(QPoint(400, 300), QPoint(449, 349)), maskColor)));
    // Mask bounds (100, 50) to (449, 349): w = 350, g = 30.
    QCOMPARE(doc.donor->autoAction->points, corners(QRect(QPoint(0, 20), QPoint(799, 379))));
}

void StrokeLayersTest::autoRect_donorStrokeBeforeMaskShowsNoRect()
{
    Document doc(photo(1000, 800));
    auto *own = rectStroke(QRect(800, 600, 20, 20), donorColor);
    doc.undoStack.push(new ScribbleChangeCommand(doc.donor, own));
    QSignalSpy donorChanged(doc.donor, &Layer::changed);
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(QRect(100, 50, 50, 40), maskColor)));
    QCOMPARE(doc.donor->actions, QVector<ScribbleAction *>{own});
    // The mask change re-renders the donor once, but its own stroke still leads the list, so no
    // rectangle is added.
    QCOMPARE(donorChanged.count(), 1);   // re-rendered, but the rectangle is not in the list
    QCOMPARE(doc.donor->bounds, own->boundingRect());
    // (60, 60) lies inside where the rectangle would be, yet it stays transparent.
    QCOMPARE(doc.donor->image->pixel(60, 60), 0u);
}

void StrokeLayersTest::autoRect_undoOnlyMaskStrokeEmptiesDonor()
{
    Document doc(photo(200, 100));
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(QRect(50, 20, 30, 30), maskColor)));
    QVERIFY(!doc.donor->bounds.isNull());
    doc.undoStack.undo();
    QVERIFY(doc.mask->actions.isEmpty());
    QCOMPARE(doc.donor->actions, QVector<ScribbleAction *>{doc.donor->autoAction});
    QVERIFY(doc.donor->autoAction->points.isEmpty());
    QVERIFY(doc.donor->bounds.isNull());
    QCOMPARE(countPixels(*doc.donor->image, 0), 200 * 100);
    doc.undoStack.redo();
    // Redo restores the stroke (50,20)-(79,49), 30 x 30, giving margins of 30 and 3:
    // (20,17)-(109,52).
    QCOMPARE(doc.donor->autoAction->points, corners(QRect(QPoint(20, 17), QPoint(109, 52))));
}

void StrokeLayersTest::donorPixelsClearedUnderExactRedOnly()
{
    Document doc(photo(60, 20));
    // The user's donor stroke covers everything, so it is the donor's only stroke.
    doc.undoStack.push(new ScribbleChangeCommand(doc.donor, rectStroke(QRect(0, 0, 60, 20), donorColor)));
    QImage bitmap(30, 20, QImage::Format_ARGB32);
    bitmap.fill(maskColor);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 30; ++x)
            bitmap.setPixel(x, y, 0xFFFE0000);   // nearly red: not the mask colour
    // Columns 20 to 29 are nearly red rather than the mask colour, and only exact mask-coloured
    // pixels clear the donor.
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, new ScribbleImageAction(bitmap, bitmap.rect())));
    auto *eraser = new MarkerAction(4, eraserColor);
    eraser->points << QPoint(5, 10) << QPoint(12, 10);
    // An eraser stroke 4 wide along y = 10 from x = 5 to 12 turns those mask pixels transparent,
    // so the donor keeps its pixels there.
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, eraser));

    QCOMPARE(doc.mask->image->pixel(8, 10), 0u);   // erased to transparent
    QCOMPARE(doc.donor->image->pixel(8, 10), donorColor);
    QCOMPARE(doc.donor->image->pixel(15, 3), 0u);             // under exact red
    QCOMPARE(doc.donor->image->pixel(25, 3), donorColor);     // under nearly red
    QCOMPARE(doc.donor->image->pixel(45, 3), donorColor);     // beside the mask
    QCOMPARE(doc.donor->bounds, QRect(0, 0, 60, 20));         // not recomputed after clearing
}

void StrokeLayersTest::render_emitsChangedEveryTime()
{
    Scribble layer(QSize(20, 20));
    QSignalSpy spy(&layer, &Layer::changed);
    layer.render(true);
    layer.render(true);
    QCOMPARE(spy.count(), 2);
    MarkerAction stroke(2, maskColor);
    stroke.points << QPoint(1, 1) << QPoint(9, 9);
    layer.addAction(&stroke);
    layer.removeAction(&stroke);
    layer.clear();
    // The two renders plus the add, the remove and the clear make five signals. Adding a null
    // action emits nothing.
    QCOMPARE(spy.count(), 5);
    layer.addAction(nullptr);
    QCOMPARE(spy.count(), 5);
}

void StrokeLayersTest::removeAction_unknownStrokeChangesNothing()
{
    Scribble layer(QSize(20, 20));
    MarkerAction listed(2, maskColor);
    listed.points << QPoint(1, 1) << QPoint(9, 9);
    MarkerAction other(2, maskColor);
    layer.addAction(&listed);
    const QImage before = *layer.image;
    QSignalSpy spy(&layer, &Layer::changed);
    layer.removeAction(&other);
    layer.removeAction(nullptr);
    // Removing an action that is not listed, or null, emits nothing and leaves the image
    // untouched.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(layer.actions, QVector<ScribbleAction *>{&listed});
    QCOMPARE(*layer.image, before);
    layer.removeAction(&listed);
    layer.removeAction(&listed);   // no longer listed
    // Only the first removal of the listed stroke counts.
    QCOMPARE(spy.count(), 1);
}

void StrokeLayersTest::bounds_strokeOutsideImageIsInvalid()
{
    Document doc(photo(100, 100));
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(QRect(200, 20, 10, 10), maskColor)));
    // A stroke lying wholly outside the image leaves the bounds invalid and the donor with no
    // rectangle.
    QVERIFY(!doc.mask->bounds.isValid());
    QVERIFY(doc.donor->autoAction->points.isEmpty());
    QCOMPARE(countPixels(*doc.donor->image, 0), 100 * 100);

    // Partly outside: clamped to the image.
    doc.undoStack.push(new ScribbleChangeCommand(doc.mask, rectStroke(QRect(QPoint(-10, 90), QPoint(20, 120)), maskColor)));
    // The bounds are the union of every stroke's rectangle clipped to the image: (200,20)-(209,29)
    // joined with (-10,90)-(20,120) gives (-10,20)-(209,120), which clips to (0,20)-(99,99).
    QCOMPARE(doc.mask->bounds, QRect(QPoint(0, 20), QPoint(99, 99)));
}

void StrokeLayersTest::repaints_coverStrokeOrWholeView()
{
    RecordingView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    // The repaint from showing the view is discarded, so only the layer's own updates are
    // recorded.
    view.painted = QRegion();

    Scribble layer(QSize(300, 200));
    layer.view = &view;
    MarkerAction stroke(6, maskColor);
    stroke.points << QPoint(50, 50) << QPoint(60, 70);
    layer.addAction(&stroke);
    QTRY_VERIFY(!view.painted.isEmpty());
    QCOMPARE(view.painted.boundingRect(), stroke.boundingRect());

    view.painted = QRegion();
    layer.clear();
    QTRY_VERIFY(!view.painted.isEmpty());
    // A clear can change pixels anywhere, so it repaints the whole view.
    QCOMPARE(view.painted.boundingRect(), view.rect());
    // The layer is detached before the locals go out of scope.
    layer.view = nullptr;
}

// The donor's rebuild, new guide lines and an undone clear change pixels anywhere.
void StrokeLayersTest::repaints_wholeViewForRebuildsGuidesAndUndoneClear()
{
    ViewFixture f;
    Document *d = f.document.get();
    RepaintRecorder repaints(f.view.get());
    QVERIFY(repaints.exposed);
    const QRegion whole(f.view->rect());

    // A mask stroke itself repaints only its rectangle; the donor's automatic
    // rectangle follows (the second stroke moves it, the first one adds it).
    d->undoStack.push(new ScribbleChangeCommand(d->mask, rectStroke(QRect(20, 20, 10, 10), maskColor)));
    repaints.take();
    d->undoStack.push(new ScribbleChangeCommand(d->mask, rectStroke(QRect(60, 50, 10, 10), maskColor)));
    // Moving the donor's rectangle rebuilds the donor, so the whole view is repainted, not only
    // the mask stroke's rectangle.
    QCOMPARE(repaints.take(), whole);
    d->guides->setLines({QLine(0, 0, 10, 10)});
    QCOMPARE(repaints.take(), whole);
    // The donor's clear touches nothing else, so the whole repaint of its undo is its own.
    d->undoStack.push(new ScribbleClearCommand(d->donor));
    repaints.take();
    d->undoStack.undo();
    QVERIFY(!d->donor->actions.isEmpty());
    QCOMPARE(repaints.take(), whole);
}

void StrokeLayersTest::unallocatableLayerThrows()
{
    // A row this wide overflows QImage's limits, which it reports as a null image.
    QVERIFY_EXCEPTION_THROWN(Scribble(QSize(600000000, 1)), std::bad_alloc);
    QVERIFY_EXCEPTION_THROWN(GuideLayer(QSize(600000000, 1)), std::bad_alloc);

    // A one-bit photo of a width whose ARGB32 layers cannot exist: the document throws
    // and frees the photo and every layer made so far (the sanitizer run checks that).
    auto *wide = new QImage(70000000, 1, QImage::Format_Mono);
    QVERIFY(!wide->isNull());
    // Document is constructed with the photo pointer from above.
    QVERIFY_EXCEPTION_THROWN(Document{wide}, std::bad_alloc);
}

QTEST_MAIN(StrokeLayersTest)
#include "stroke_layers_test.moc"
