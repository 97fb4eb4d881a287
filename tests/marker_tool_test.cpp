/*
 * Drives a MarkerTool through a ViewFixture with synthetic mouse and key events, then checks the
 * document's mask layer, its list of strokes and the undo stack. Each test makes its own fixture
 * and tool, hands the tool to the view with setTool, and usually places the view at a zoom and
 * offset first. Image points are turned into widget points with widgetPoint, so recorded strokes
 * can be compared in image coordinates. Many tests compare the live mask with rerendered(*mask),
 * which checks that the preview painted during the drag equals what the recorded strokes redraw.
 * Repaint areas, the cursor picture, the Shift axis lock and strokes cut short by Space, a lost
 * release, a tool change or a document change are covered too.
 */
#include "support/ImageCompare.h"
#include "support/InputEvents.h"
#include "support/LayerChecks.h"
#include "support/RepaintRecorder.h"
#include "support/ViewFixture.h"

#include "document/MarkerAction.h"
#include "tools/MarkerTool.h"
#include "tools/MoveTool.h"

#include <QtTest>

using namespace InputEvents;

namespace {

// Returns null when the action at that index is not a MarkerAction, so a caller's QVERIFY on the
// result also checks the kind of action.
MarkerAction *strokeAt(const Scribble *layer, int index)
{
    return dynamic_cast<MarkerAction *>(layer->actions.at(index));
}

} // namespace

// QTest runs each private slot as one test; the _data slots feed rows to the slot of the same name
// without the suffix.
class MarkerToolTest : public QObject
{
    Q_OBJECT

private slots:
    void preview_repaintsEachSegment();
    void stroke_isOneUndoStepAndMatchesRerender();
    void stroke_widthFollowsZoom_data();
    void stroke_widthFollowsZoom();
    void eraser_makesPixelsTransparent();
    void shiftLock_choosesAxisAtSecondMove();
    void shiftLock_tieLocksVertically();
    void cursor_arrowBelowTwentyPictureAbove();
    void click_recordsNothing();
    void onePixelStroke_leavesNoPreviewDot();
    void otherButtons_doNothing();
    void space_midStroke_endsStrokeAndHoverAddsNothing();
    void lostRelease_strokeStopsGrowing();
    void toolChange_midStroke_recordsStroke();
    void documentChange_midStroke_dropsPreview();
};

// While drawing, each segment is shown at once: its own area is repainted, no more.
void MarkerToolTest::preview_repaintsEachSegment()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 6);
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    RepaintRecorder repaints(f.view.get());
    // The recorder must have seen the widget exposed before measuring, or no repaint would ever be
    // gathered.
    QVERIFY(repaints.exposed);
    press(f.view.get(), QPointF(20, 20));
    // Clears what the press repainted, so the first take inside the loop holds only the first
    // segment's repaint.
    repaints.take();
    for (const QPointF &to : {QPointF(60, 20), QPointF(60, 70)}) {
        move(f.view.get(), to);
        const QRegion area = repaints.take();
        QVERIFY(area.contains(to.toPoint()));
        // The segments are 40 and 50 pixels long with a pen of 6, so a repaint of one segment fits
        // well under 100 by 100; repainting the whole view would fail here.
        QVERIFY(area.boundingRect().width() < 100 && area.boundingRect().height() < 100);
    }
    release(f.view.get(), QPointF(60, 70));
}

void MarkerToolTest::stroke_isOneUndoStepAndMatchesRerender()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 10);
    f.view->setTool(&tool);
    // At zoom 2 the pen size of 10 gives a stroke width of 5, as checked below.
    f.place(2.0f, QPointF(10, 10));
    Scribble *mask = f.document->mask;

    press(f.view.get(), f.widgetPoint(QPointF(20, 20)));
    QCOMPARE(paintedPixels(*mask->image), 0);   // nothing painted at the press
    move(f.view.get(), f.widgetPoint(QPointF(60, 25)));
    move(f.view.get(), f.widgetPoint(QPointF(90, 70)));
    // Live feedback is in the layer image, but not yet a stroke of the layer.
    QVERIFY(paintedPixels(*mask->image) > 0);
    QVERIFY(mask->actions.isEmpty());
    QCOMPARE(f.document->undoStack.count(), 0);

    release(f.view.get(), f.widgetPoint(QPointF(120, 80)));
    QCOMPARE(f.document->undoStack.count(), 1);
    QCOMPARE(mask->actions.size(), 1);
    const MarkerAction *stroke = strokeAt(mask, 0);
    QVERIFY(stroke);
    // The points are image coordinates, one for each press, move and release, with the release
    // point included.
    QCOMPARE(stroke->points, QPolygon({QPoint(20, 20), QPoint(60, 25), QPoint(90, 70), QPoint(120, 80)}));
    QCOMPARE(stroke->width, 5);
    QCOMPARE(stroke->color, maskColor);
    QVERIFY(!tool.current);
    // The image built up by the live preview must equal a fresh redraw of the recorded stroke.
    FILLORA_COMPARE_IMAGES(*mask->image, rerendered(*mask));

    // Undoing the single step leaves no painted pixel, so the preview left nothing behind outside
    // the stroke.
    f.document->undoStack.undo();
    QCOMPARE(paintedPixels(*mask->image), 0);
}

void MarkerToolTest::stroke_widthFollowsZoom_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("width");
    // The width is the size divided by the zoom, truncated: 10 / 4 = 2.5 gives 2, 15 / 16 = 0.94
    // gives 0, and 40 / 0.25 gives 160.
    QTest::newRow("zoom 4, size 10") << 4.0f << 10 << 2;
    QTest::newRow("zoom 16, size 15") << 16.0f << 15 << 0;
    QTest::newRow("zoom 0.25, size 40") << 0.25f << 40 << 160;
}

void MarkerToolTest::stroke_widthFollowsZoom()
{
    QFETCH(float, zoom);
    QFETCH(int, size);
    QFETCH(int, width);
    ViewFixture f;
    MarkerTool tool(f.view.get(), size);
    f.view->setTool(&tool);
    f.place(zoom, QPointF(0, 0));
    press(f.view.get(), f.widgetPoint(QPointF(1, 1)));
    // The width is fixed at the press, before any move.
    QCOMPARE(tool.current->width, width);
}

void MarkerToolTest::eraser_makesPixelsTransparent()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 20);
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    // A horizontal stroke in the mask colour through y = 50; at zoom 1 and offset 0 widget points
    // fall on the same image points.
    drag(f.view.get(), {QPointF(10, 50), QPointF(190, 50)});
    const Scribble *mask = f.document->mask;
    QCOMPARE(mask->image->pixel(100, 50), maskColor);

    // With the eraser colour, strokes clear pixels to fully transparent (0) instead of painting.
    tool.setColor(eraserColor);
    press(f.view.get(), QPointF(100, 10));
    move(f.view.get(), QPointF(100, 90));
    // The preview already erases.
    QCOMPARE(mask->image->pixel(100, 50), 0u);
    release(f.view.get(), QPointF(100, 90));
    // Two undo steps: the painted stroke and the erasing stroke.
    QCOMPARE(f.document->undoStack.count(), 2);
    QCOMPARE(mask->image->pixel(100, 50), 0u);
    // x = 20 is far outside the eraser's pen of 20 centred on x = 100, so the first stroke is
    // still there.
    QCOMPARE(mask->image->pixel(20, 50), maskColor);
    FILLORA_COMPARE_IMAGES(*mask->image, rerendered(*mask));
}

void MarkerToolTest::shiftLock_choosesAxisAtSecondMove()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 4);
    // The first Shift move of a stroke follows this axis; the second Shift move picks the axis
    // again from its own displacement.
    tool.lockHorizontal = true;   // the axis chosen by an earlier stroke
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));

    press(f.view.get(), QPointF(10, 10));
    // From (10, 10) the earlier horizontal axis keeps y: the point becomes (20, 10).
    move(f.view.get(), QPointF(20, 12), Qt::LeftButton, Qt::ShiftModifier);   // earlier axis: y kept
    // From (20, 10) the step is dx 2, dy 20, so vertical is chosen and x is kept: (20, 30).
    move(f.view.get(), QPointF(22, 30), Qt::LeftButton, Qt::ShiftModifier);   // chooses vertical
    move(f.view.get(), QPointF(40, 35), Qt::LeftButton, Qt::ShiftModifier);   // x kept
    // A move without Shift is taken as it is and starts the count again, so the next Shift move is
    // again a "first" one.
    move(f.view.get(), QPointF(41, 36));                                       // free, count reset
    move(f.view.get(), QPointF(50, 40), Qt::LeftButton, Qt::ShiftModifier);   // follows vertical
    // First Shift move after the reset follows vertical, giving (41, 40); this second one, dx 29
    // and dy 1 from there, chooses horizontal: (70, 40).
    release(f.view.get(), QPointF(70, 41), Qt::LeftButton, Qt::ShiftModifier); // chooses horizontal

    const MarkerAction *stroke = strokeAt(f.document->mask, 0);
    QCOMPARE(stroke->points, QPolygon({QPoint(10, 10), QPoint(20, 10), QPoint(20, 30), QPoint(20, 35),
                                       QPoint(41, 36), QPoint(41, 40), QPoint(70, 40)}));
    QVERIFY(tool.lockHorizontal);   // kept for the next stroke
}

void MarkerToolTest::shiftLock_tieLocksVertically()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 4);
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(15, 15), Qt::LeftButton, Qt::ShiftModifier);
    // The first Shift move's result is read back so the test does not depend on which axis that
    // move followed.
    const QPoint first = tool.current->points.last();
    // Equal steps of 7 in x and y: the tie picks vertical, so x stays and y grows by 7.
    move(f.view.get(), QPointF(first + QPoint(7, 7)), Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(!tool.lockHorizontal);
    QCOMPARE(tool.current->points.last(), QPoint(first.x(), first.y() + 7));
    release(f.view.get(), QPointF(first + QPoint(7, 7)));
}

void MarkerToolTest::cursor_arrowBelowTwentyPictureAbove()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 19);
    // Below a size of 20 the tool gives a plain arrow and builds no pixmap.
    QCOMPARE(tool.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(tool.cursorPixmap.isNull());

    // Setting the field directly does not pass a new cursor to the view; cursor() builds it from
    // the current size.
    tool.size = 20;
    const QCursor cursor = tool.cursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    // The hotspot is the centre of the 20 by 20 picture.
    QCOMPARE(cursor.hotSpot(), QPoint(10, 10));
    const QImage picture = tool.cursorPixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(20, 20));
    // Inside the circle: the tool colour at 40 % opacity.
    const QColor fill = QColor::fromRgba(picture.pixel(6, 6));
    // An alpha of 102 is 40 % of 255; a tolerance of 8 covers antialiasing, and the colour must be
    // mostly red.
    QVERIFY2(qAbs(fill.alpha() - 102) <= 8 && fill.red() > 200 && fill.green() < 40,
             qPrintable(fill.name(QColor::HexArgb)));
    // The circle ends at 18: the last row and column stay clear.
    QVERIFY(qAlpha(picture.pixel(19, 10)) < fill.alpha() / 2);
    QVERIFY(qAlpha(picture.pixel(10, 19)) < fill.alpha() / 2);
    // The corners lie outside the circle and stay fully transparent.
    QCOMPARE(qAlpha(picture.pixel(19, 19)), 0);
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    // The black cross darkens the fill along y = 10 from x = 5 to 15.
    QVERIFY(QColor::fromRgba(picture.pixel(13, 10)).red() < fill.red() - 30);
    QVERIFY(QColor::fromRgba(picture.pixel(10, 13)).red() < fill.red() - 30);

    // The eraser's circle is white; setSize hands the new cursor to the view.
    tool.setColor(eraserColor);
    // Unlike assigning size, setSize pushes the rebuilt cursor to the view, even though this tool
    // was never made the view's tool.
    tool.setSize(30);
    QCOMPARE(f.view->cursor().pixmap().size(), QSize(30, 30));
    const QColor white = QColor::fromRgba(
        tool.cursorPixmap.toImage().convertToFormat(QImage::Format_ARGB32).pixel(8, 8));
    QVERIFY(white.red() > 200 && white.green() > 200 && white.blue() > 200);
}

void MarkerToolTest::click_recordsNothing()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 10);
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(30, 30));
    // The release is a third of a pixel from the press, so the stroke has no length and is dropped
    // without an undo step or a painted pixel.
    release(f.view.get(), QPointF(30.3, 29.8));
    QCOMPARE(f.document->undoStack.count(), 0);
    QVERIFY(!tool.current);
    QCOMPARE(paintedPixels(*f.document->mask->image), 0);
}

void MarkerToolTest::onePixelStroke_leavesNoPreviewDot()
{
    // Thin pens (zoomed in far enough for a width of 0 or 1) paint a zero-length
    // segment as a dot.
    ViewFixture f;
    MarkerTool tool(f.view.get(), 16);
    f.view->setTool(&tool);
    f.place(16.0f, QPointF(0, 0));
    // An earlier stroke, so the check below shows that only the new dot is taken away.
    drag(f.view.get(), {f.widgetPoint(QPointF(15, 2)), f.widgetPoint(QPointF(18, 2))});   // an earlier stroke stays
    const QImage before = *f.document->mask->image;

    const QPointF dot = f.widgetPoint(QPointF(4, 6));
    press(f.view.get(), dot);
    // At zoom 16 these widget offsets are a third of an image pixel or less, so the stroke has no
    // length in image pixels.
    move(f.view.get(), dot + QPointF(3, 2));
    move(f.view.get(), dot + QPointF(-4, 5));
    QVERIFY(paintedPixels(*f.document->mask->image) > paintedPixels(before));   // the dot shows
    release(f.view.get(), dot);

    // The returning stroke adds no undo step, and the image must equal the one before it: the
    // preview dot is wiped.
    QCOMPARE(f.document->undoStack.count(), 1);
    FILLORA_COMPARE_IMAGES(*f.document->mask->image, before);
}

void MarkerToolTest::otherButtons_doNothing()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 10);
    f.view->setTool(&tool);
    // Only the left button draws; right-button presses, moves and releases start nothing.
    press(f.view.get(), QPointF(10, 10), Qt::RightButton);
    QVERIFY(!tool.current);
    move(f.view.get(), QPointF(50, 50), Qt::RightButton);
    release(f.view.get(), QPointF(50, 50), Qt::RightButton);
    QCOMPARE(f.document->undoStack.count(), 0);
    QCOMPARE(paintedPixels(*f.document->mask->image), 0);
}

void MarkerToolTest::space_midStroke_endsStrokeAndHoverAddsNothing()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 10);
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    Scribble *mask = f.document->mask;

    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(40, 10));
    move(f.view.get(), QPointF(40, 40));
    // Space in the middle of a stroke records it as far as it got: the press and two moves, three
    // points.
    keyPress(f.view.get(), Qt::Key_Space);
    // The stroke as far as it got is recorded; the pan gets the release.
    QVERIFY(!tool.current);
    QCOMPARE(f.document->undoStack.count(), 1);
    QCOMPARE(strokeAt(mask, 0)->points.size(), 3);
    release(f.view.get(), QPointF(60, 40));
    keyRelease(f.view.get(), Qt::Key_Space);
    // Once Space is released the view hands input back to the marker tool.
    QCOMPARE(f.view->tool, static_cast<LayerTool *>(&tool));

    const QImage recorded = *mask->image;
    // Moves with no button pressed only hover and must neither paint nor record.
    move(f.view.get(), QPointF(100, 80), Qt::NoButton);
    move(f.view.get(), QPointF(150, 20), Qt::NoButton);
    QCOMPARE(f.document->undoStack.count(), 1);
    FILLORA_COMPARE_IMAGES(*mask->image, recorded);
    FILLORA_COMPARE_IMAGES(*mask->image, rerendered(*mask));

    // The next stroke is a new one; the recorded one is untouched.
    drag(f.view.get(), {QPointF(100, 90), QPointF(120, 90)});
    QCOMPARE(f.document->undoStack.count(), 2);
    QCOMPARE(strokeAt(mask, 0)->points.size(), 3);
}

void MarkerToolTest::lostRelease_strokeStopsGrowing()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 10);
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(40, 10));
    // The release went elsewhere: the first move without the button ends the stroke.
    move(f.view.get(), QPointF(80, 80), Qt::NoButton);
    move(f.view.get(), QPointF(120, 80), Qt::NoButton);
    QVERIFY(!tool.current);
    QCOMPARE(f.document->undoStack.count(), 1);
    QCOMPARE(strokeAt(f.document->mask, 0)->points, QPolygon(QVector<QPoint>{QPoint(10, 10), QPoint(40, 10)}));
    FILLORA_COMPARE_IMAGES(*f.document->mask->image, rerendered(*f.document->mask));

    // Likewise a press that arrives while a stroke is still open.
    press(f.view.get(), QPointF(10, 60));
    move(f.view.get(), QPointF(50, 60));
    // A second press while a stroke is open records that stroke first, giving two steps, and then
    // starts a new stroke.
    press(f.view.get(), QPointF(10, 90));
    QCOMPARE(f.document->undoStack.count(), 2);
    release(f.view.get(), QPointF(60, 90));
    QCOMPARE(f.document->undoStack.count(), 3);
    FILLORA_COMPARE_IMAGES(*f.document->mask->image, rerendered(*f.document->mask));
}

void MarkerToolTest::toolChange_midStroke_recordsStroke()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 10);
    MarkerTool other(f.view.get(), 10);
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(40, 30));
    // Changing the tool records the open stroke as one undo step.
    f.view->setTool(&other);
    QVERIFY(!tool.current);
    QCOMPARE(f.document->undoStack.count(), 1);
    release(f.view.get(), QPointF(40, 30));   // reaches the other tool, which has no stroke
    QCOMPARE(f.document->undoStack.count(), 1);
}

void MarkerToolTest::documentChange_midStroke_dropsPreview()
{
    ViewFixture f;
    MarkerTool tool(f.view.get(), 10);
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(60, 40));
    QVERIFY(paintedPixels(*f.document->mask->image) > 0);

    // Removing the document drops the open stroke: no undo step, and the preview pixels are taken
    // off the mask.
    f.view->setDocument(nullptr);
    QVERIFY(!tool.current);
    QCOMPARE(f.document->undoStack.count(), 0);
    QCOMPARE(paintedPixels(*f.document->mask->image), 0);

    // A stroke started in another document never lands in this one.
    ViewFixture g;
    MarkerTool late(g.view.get(), 10);
    g.view->setTool(&late);
    press(g.view.get(), QPointF(10, 10));
    move(g.view.get(), QPointF(60, 40));
    // A second document with its own all-black picture, so that the view can be switched to it in
    // mid-stroke.
    auto *second = new QImage(200, 100, QImage::Format_RGB32);
    second->fill(0xFF000000);
    Document other(second);
    g.view->setDocument(nullptr);
    g.view->setDocument(&other);
    // The release reaches a tool whose stroke belonged to the previous document; neither document
    // gets a step or paint.
    release(g.view.get(), QPointF(70, 40));
    QCOMPARE(other.undoStack.count(), 0);
    QCOMPARE(g.document->undoStack.count(), 0);
    QCOMPARE(paintedPixels(*g.document->mask->image), 0);
    // The view is detached before other, declared after g, is destroyed first when the function
    // ends.
    g.view->setDocument(nullptr);
}

// Needs the .moc include below because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MarkerToolTest)
#include "marker_tool_test.moc"
