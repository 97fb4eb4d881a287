/*
 * Drives the freehand lasso and the click-by-click polygonal lasso through simulated mouse and key
 * events on a ViewFixture. The tests check what reaches the document's undo stack, the polygon
 * actions recorded on a layer, the mask image's pixels, the view's painted overlay and the regions
 * it repaints. Each test builds its own fixture and installs a tool with setTool. Most then call
 * place to set a zoom and offset before sending events. The tool's in-progress polygon (current)
 * and its rubberBand are read directly to see the state between events.
 */
#include "support/InputEvents.h"
#include "support/LayerChecks.h"
#include "support/RepaintRecorder.h"
#include "support/ViewFixture.h"

#include "document/LassoAction.h"
#include "tools/LassoTool.h"
#include "tools/PolygonalLassoTool.h"

#include <QtTest>

using namespace InputEvents;

namespace {

// dynamic_cast on a pointer yields null when the action at that index is not a LassoAction.
const LassoAction *polygonAt(const Scribble *layer, int index)
{
    return dynamic_cast<const LassoAction *>(layer->actions.at(index));
}

// Builds a QPolygon so expected corners compare directly against a recorded polygon's points.
QPolygon points(const QVector<QPoint> &list)
{
    return QPolygon(list);
}

} // namespace

class LassoToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void lasso_pushesOnRelease();
    void lasso_clickRecordsOnePointPolygon();
    void lasso_overlayNeedsTwoPoints();
    void lasso_spaceMidDrag_recordsAndHoverAddsNothing();
    void lasso_lostReleaseStopsGrowth();
    void lasso_documentChangeDropsPolygon();
    void polygon_closesInsideHandleOnly_data();
    void polygon_closesInsideHandleOnly();
    void polygon_escapeDrops();
    void polygon_doubleClickStartsAndCloses();
    void polygon_recordedOnLayerItWasStartedOn();
    void polygon_survivesToolChange();
    void polygon_droppedWhenDocumentChanges();
    void polygon_overlayShowsHandleAndRubberBand();
    void overlays_repaintWhatTheyChange();
};

// At zoom 2 from offset (0, 0), widget points halve: (20, 20), (120, 20) and (120, 120) become
// image points (10, 10), (60, 10) and (60, 60). The release position (20, 120) is not among the
// expected points, so releasing ends the stroke without adding a corner. Image pixel (50, 20) lies
// inside that triangle, which shows the fill reached the mask.
void LassoToolsTest::lasso_pushesOnRelease()
{
    ViewFixture f;
    LassoTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(2.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(20, 20));
    move(f.view.get(), QPointF(120, 20));
    move(f.view.get(), QPointF(120, 120));
    QCOMPARE(f.document->undoStack.count(), 0);
    QCOMPARE(paintedPixels(*f.document->mask->image), 0);   // only the overlay shows it
    release(f.view.get(), QPointF(20, 120), Qt::RightButton);   // any button ends it

    QCOMPARE(f.document->undoStack.count(), 1);
    const LassoAction *polygon = polygonAt(f.document->mask, 0);
    QCOMPARE(polygon->points, points({QPoint(10, 10), QPoint(60, 10), QPoint(60, 60)}));
    QCOMPARE(polygon->color, maskColor);
    QCOMPARE(f.document->mask->image->pixel(50, 20), maskColor);
    QVERIFY(!tool.current);
}

// A press and release on one spot still pushes an action, holding a single point.
void LassoToolsTest::lasso_clickRecordsOnePointPolygon()
{
    ViewFixture f;
    LassoTool tool(f.view.get());
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(30, 30));
    release(f.view.get(), QPointF(30, 30));
    QCOMPARE(f.document->undoStack.count(), 1);
    QCOMPARE(polygonAt(f.document->mask, 0)->points.size(), 1);
}

// White 100x100 view at zoom 1. OR-ing in 0xFF000000 ignores alpha, so a single point must leave
// the pixel under it white. The scan covers a range of x because the outline is dashed and any one
// pixel may fall in a gap.
void LassoToolsTest::lasso_overlayNeedsTwoPoints()
{
    ViewFixture f(QSize(100, 100), QSize(100, 100), 0xFFFFFFFF);
    LassoTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(10, 50));
    QCOMPARE(f.view->grab().toImage().pixel(10, 50) | 0xFF000000u, 0xFFFFFFFFu);
    move(f.view.get(), QPointF(90, 50));
    const QImage shot = f.view->grab().toImage();
    bool dark = false;
    for (int x = 12; x < 40; ++x)
        dark |= qGray(shot.pixel(x, 50)) < 60;
    QVERIFY(dark);   // the dashed black outline
}

// Space during a drag pushes the three points so far at once and clears current. The later release
// and a buttonless hover must not start or extend anything, and a fresh drag then pushes a second
// action.
void LassoToolsTest::lasso_spaceMidDrag_recordsAndHoverAddsNothing()
{
    ViewFixture f;
    LassoTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(50, 10));
    move(f.view.get(), QPointF(50, 50));
    keyPress(f.view.get(), Qt::Key_Space);
    QVERIFY(!tool.current);
    QCOMPARE(f.document->undoStack.count(), 1);
    release(f.view.get(), QPointF(60, 60));
    keyRelease(f.view.get(), Qt::Key_Space);
    move(f.view.get(), QPointF(90, 90), Qt::NoButton);
    QVERIFY(!tool.current);
    QCOMPARE(polygonAt(f.document->mask, 0)->points.size(), 3);
    drag(f.view.get(), {QPointF(100, 10), QPointF(150, 10), QPointF(150, 50)});
    QCOMPARE(f.document->undoStack.count(), 2);
}

// A move with no button held ends the drag: the two corners so far are pushed, and the second
// buttonless move adds nothing.
void LassoToolsTest::lasso_lostReleaseStopsGrowth()
{
    ViewFixture f;
    LassoTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(50, 10));
    move(f.view.get(), QPointF(70, 70), Qt::NoButton);
    move(f.view.get(), QPointF(90, 70), Qt::NoButton);
    QCOMPARE(f.document->undoStack.count(), 1);
    QCOMPARE(polygonAt(f.document->mask, 0)->points.size(), 2);
}

// Clearing the view's document in the middle of a drag drops the stroke; nothing is pushed to the
// old document's stack.
void LassoToolsTest::lasso_documentChangeDropsPolygon()
{
    ViewFixture f;
    LassoTool tool(f.view.get());
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(50, 10));
    f.view->setDocument(nullptr);
    QVERIFY(!tool.current);
    QCOMPARE(f.document->undoStack.count(), 0);
}

// Rows 1000 and 1001 are markers, because the handle size is only known from a live view; the test
// turns them into handleSize() / 2 and one more.
void LassoToolsTest::polygon_closesInsideHandleOnly_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("closes");
    // The closing handle reaches handleSize / 2 image pixels from the first corner.
    QTest::newRow("on the first corner") << 0 << true;
    QTest::newRow("on the handle's edge") << 1000 << true;
    QTest::newRow("just outside") << 1001 << false;
}

void LassoToolsTest::polygon_closesInsideHandleOnly()
{
    QFETCH(int, distance);
    QFETCH(bool, closes);
    ViewFixture f;
    PolygonalLassoTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    const int h = f.view->handleSize() / 2;
    const int d = distance == 1000 ? h : distance == 1001 ? h + 1 : distance;

    // The first corner is placed by a press and release on one spot; unlike the freehand lasso,
    // this release does not finish the polygon.
    press(f.view.get(), QPointF(50, 50));
    release(f.view.get(), QPointF(50, 50));
    press(f.view.get(), QPointF(120, 50));
    press(f.view.get(), QPointF(120, 90));
    QCOMPARE(f.document->undoStack.count(), 0);
    // The offset is applied to both x and y. The "edge" row still closes at (h, h) from the first
    // corner, so the closing area reaches h along each axis rather than h in straight-line
    // distance.
    press(f.view.get(), QPointF(50 + d, 50 + d));
    QCOMPARE(f.document->undoStack.count(), closes ? 1 : 0);
    QCOMPARE(!tool.current, closes);
    if (closes) {
        // The closing click is the polygon's last corner.
        QCOMPARE(polygonAt(f.document->mask, 0)->points,
                 points({QPoint(50, 50), QPoint(120, 50), QPoint(120, 90), QPoint(50 + d, 50 + d)}));
        // (110, 60) lies inside the closed quadrilateral.
        QCOMPARE(f.document->mask->image->pixel(110, 60), maskColor);
    }
}

// No place call here: the fixture's default mapping keeps widget and image coordinates equal, as
// the expected (10, 10) below shows.
void LassoToolsTest::polygon_escapeDrops()
{
    ViewFixture f;
    PolygonalLassoTool tool(f.view.get());
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(50, 50));
    press(f.view.get(), QPointF(120, 50));
    keyPress(f.view.get(), Qt::Key_Escape);
    QVERIFY(!tool.current);
    QCOMPARE(f.document->undoStack.count(), 0);
    QCOMPARE(paintedPixels(*f.document->mask->image), 0);
    // The next click starts afresh.
    press(f.view.get(), QPointF(10, 10));
    QCOMPARE(tool.current->points, points({QPoint(10, 10)}));
}

// The press starts the polygon and the double click at the same spot closes it, appending its own
// position, which gives two identical corners.
void LassoToolsTest::polygon_doubleClickStartsAndCloses()
{
    ViewFixture f;
    PolygonalLassoTool tool(f.view.get());
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(30, 30));
    mouse(f.view.get(), QEvent::MouseButtonDblClick, QPointF(30, 30), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(f.document->undoStack.count(), 1);
    QCOMPARE(polygonAt(f.document->mask, 0)->points, points({QPoint(30, 30), QPoint(30, 30)}));
}

// The polygon keeps the layer and colour it started with: switching to the donor layer and the
// donor colour mid-polygon still closes it onto the mask in maskColor, with no copy on the donor.
void LassoToolsTest::polygon_recordedOnLayerItWasStartedOn()
{
    ViewFixture f;
    PolygonalLassoTool tool(f.view.get());
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(50, 50));
    press(f.view.get(), QPointF(120, 50));
    press(f.view.get(), QPointF(120, 90));
    // Donor mode in the middle of the polygon: the tool gets green, the polygon stays red.
    f.view->setCurrentLayer(f.document->donor);
    tool.setColor(donorColor);
    press(f.view.get(), QPointF(50, 50));

    QCOMPARE(f.document->undoStack.count(), 1);
    QCOMPARE(f.document->mask->actions.size(), 1);
    QVERIFY(f.document->donor->actions.size() <= 1);   // at most the automatic rectangle
    QVERIFY(!f.document->donor->actions.contains(f.document->mask->actions[0]));
    QCOMPARE(polygonAt(f.document->mask, 0)->color, maskColor);

    // The next polygon starts on the donor, in green.
    press(f.view.get(), QPointF(10, 10));
    press(f.view.get(), QPointF(40, 10));
    press(f.view.get(), QPointF(40, 40));
    f.view->setCurrentLayer(f.document->mask);
    // Switching back to the mask before closing does not move the donor polygon; the mask keeps
    // its single action.
    press(f.view.get(), QPointF(10, 10));
    QCOMPARE(f.document->mask->actions.size(), 1);
    QCOMPARE(polygonAt(f.document->donor, f.document->donor->actions.size() - 1)->color, donorColor);
}

// Switching to another tool, even with a Space press that ends a freehand stroke, leaves the
// polygon's two corners in place. After switching back, the closing press on (50, 50) is appended
// as well, giving four points.
void LassoToolsTest::polygon_survivesToolChange()
{
    ViewFixture f;
    PolygonalLassoTool tool(f.view.get());
    LassoTool other(f.view.get());
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(50, 50));
    press(f.view.get(), QPointF(120, 50));
    f.view->setTool(&other);
    keyPress(f.view.get(), Qt::Key_Space);
    keyRelease(f.view.get(), Qt::Key_Space);
    f.view->setTool(&tool);
    QCOMPARE(tool.current->points.size(), 2);
    press(f.view.get(), QPointF(120, 90));
    press(f.view.get(), QPointF(50, 50));
    QCOMPARE(f.document->undoStack.count(), 1);
    QCOMPARE(polygonAt(f.document->mask, 0)->points.size(), 4);
}

// Without the drop, the press on (50, 50) would land in the old first corner's handle and close
// the polygon. Instead it becomes the second corner of a new one.
void LassoToolsTest::polygon_droppedWhenDocumentChanges()
{
    ViewFixture f;
    PolygonalLassoTool tool(f.view.get());
    LassoTool other(f.view.get());
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(50, 50));
    press(f.view.get(), QPointF(120, 50));
    // The polygon's tool is not even current while the document changes.
    f.view->setTool(&other);
    f.view->setDocument(nullptr);
    auto *photo = new QImage(200, 100, QImage::Format_RGB32);
    photo->fill(0xFF000000);
    Document next(photo);
    f.view->setDocument(&next);
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(120, 90));
    press(f.view.get(), QPointF(50, 50));
    QCOMPARE(f.document->undoStack.count(), 0);
    QCOMPARE(next.undoStack.count(), 0);   // the old corners are gone; these two start a new polygon
    QCOMPARE(tool.current->points, points({QPoint(120, 90), QPoint(50, 50)}));
    f.view->setDocument(nullptr);
}

// On a grey view at zoom 1, a buttonless move sets rubberBand to the pointer's image position.
void LassoToolsTest::polygon_overlayShowsHandleAndRubberBand()
{
    ViewFixture f(QSize(200, 100), QSize(200, 100), 0xFF808080);
    PolygonalLassoTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(50, 50));
    move(f.view.get(), QPointF(150, 50), Qt::NoButton);
    QCOMPARE(tool.rubberBand, QPoint(150, 50));
    const QImage shot = f.view->grab().toImage();
    // The white handle around the first corner, above the rubber band's dashes.
    const int h = f.view->handleSize() / 2;
    // With h = 5 the probe sits 5 / 2 + 2 = 4 pixels above the corner, at (50, 46). That is still
    // inside the handle and clear of the dashes on row 50.
    QVERIFY(h >= 5);
    QCOMPARE(qGray(shot.pixel(50, 50 - h / 2 - 2)), 255);
    bool dark = false;
    for (int x = 70; x < 100; ++x)
        dark |= qGray(shot.pixel(x, 50)) < 60;
    QVERIFY(dark);   // the rubber band to the pointer
}

// The overlays repaint the part they change; a finished or cancelled polygonal
// lasso repaints the whole view.
void LassoToolsTest::overlays_repaintWhatTheyChange()
{
    // Zoom 2 at offset (10, 10). Checking exposed confirms the widget is shown, so repaints are
    // really recorded.
    ViewFixture f;
    f.place(2.0f, QPointF(10, 10));
    RepaintRecorder repaints(f.view.get());
    QVERIFY(repaints.exposed);
    const QRegion whole(f.view->rect());
    // A repaint that covers the widget points and stays well short of the whole view.
    auto covers = [&](const QRegion &area, const QList<QPointF> &widgetPoints) {
        for (const QPointF &p : widgetPoints) {
            if (!area.contains(p.toPoint()))
                return false;
        }
        // Requiring less than half the view's width stops a whole-view repaint from passing as a
        // local one.
        return area.boundingRect().width() < f.view->width() / 2;
    };

    LassoTool lasso(f.view.get());
    f.view->setTool(&lasso);
    press(f.view.get(), QPointF(40, 40));
    // Empties what the press repainted, so the next take holds only the move's region.
    repaints.take();
    move(f.view.get(), QPointF(90, 60));
    QVERIFY(covers(repaints.take(), {QPointF(40, 40), QPointF(90, 60)}));
    release(f.view.get(), QPointF(90, 60));
    // The new stroke moves the donor's automatic rectangle, which repaints everything.
    QCOMPARE(repaints.take(), whole);

    // In donor mode with no mask the stroke changes only its own rectangle, so the
    // whole-view repaints below are the tool's.
    ViewFixture g;
    g.place(2.0f, QPointF(10, 10));
    g.view->setCurrentLayer(g.document->donor);
    RepaintRecorder donorRepaints(g.view.get());
    QVERIFY(donorRepaints.exposed);
    PolygonalLassoTool polygon(g.view.get());
    g.view->setTool(&polygon);
    donorRepaints.take();
    press(g.view.get(), QPointF(40, 40));   // the first corner's handle
    QVERIFY(covers(donorRepaints.take(), {QPointF(40, 40)}));
    move(g.view.get(), QPointF(90, 60), Qt::NoButton);   // the rubber band
    QVERIFY(covers(donorRepaints.take(), {QPointF(40, 40), QPointF(90, 60)}));
    move(g.view.get(), QPointF(70, 100), Qt::NoButton);   // its old place too
    QVERIFY(covers(donorRepaints.take(), {QPointF(90, 60), QPointF(70, 100)}));
    press(g.view.get(), QPointF(90, 60));
    press(g.view.get(), QPointF(40, 40));   // closed in the handle
    QCOMPARE(g.document->undoStack.count(), 1);
    QCOMPARE(donorRepaints.take(), whole);
    // A new polygon is started, and the press's repaint discarded, so that the Escape's repaint is
    // seen alone.
    press(g.view.get(), QPointF(40, 40));
    donorRepaints.take();
    keyPress(g.view.get(), Qt::Key_Escape);
    QCOMPARE(donorRepaints.take(), whole);
}

QTEST_MAIN(LassoToolsTest)
#include "lasso_tools_test.moc"
