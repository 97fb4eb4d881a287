/*
 * Qt Test cases that drive a LineTool through synthetic mouse and key events on a view fixture.
 * They check the guide layer's line list, its image, the undo stack, the view's cursor and the
 * tool's drawingNew, dragLine and dragEnd state. init builds a fresh fixture and tool for every
 * test and makes the guide layer current. setLines records any starting lines as one undo step, so
 * tests that call it expect that step in their stack counts. The later tests change the undo
 * stack, the active tool or the document in the middle of a gesture and check how the gesture
 * ends.
 */
#include "support/InputEvents.h"
#include "support/ViewFixture.h"

#include "document/LineChangeCommand.h"
#include "tools/LineTool.h"
#include "tools/MarkerTool.h"

#include <QtTest>

using namespace InputEvents;

using Lines = QVector<QLine>;

class LineToolTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void draw_imageChangesOnlyAtPush();
    void draw_clickMakesZeroLengthLine();
    void draw_anyReleaseEndsIt();
    void drag_movesEndAndIsOneStep();
    void drag_withoutMovingPushesEqualLists();
    void remove_middleHandleFirstAndUndoRestoresPlace();
    void hover_cursorFollowsFirstLine();
    void otherButtons_doNothing();
    void overlay_whiteUnderDarkBlue();
    void undoMidDraw_abandonsGesture();
    void undoMidDrag_indexGone();
    void listReplacedMidDrag_abandonsGesture();
    void toolChangeMidDraw_recordsLine();
    void documentChangeMidDraw_restoresList();

private:
    void setLines(const Lines &lines);
    GuideLayer *guides() const { return f->document->guides; }
    QUndoStack &stack() const { return f->document->undoStack; }

    // Built in init and destroyed in cleanup after the tool, which was constructed with this
    // fixture's view.
    std::unique_ptr<ViewFixture> f;
    std::unique_ptr<LineTool> tool;
};

void LineToolTest::init()
{
    f = std::make_unique<ViewFixture>(QSize(200, 150), QSize(200, 150));
    tool = std::make_unique<LineTool>(f->view.get());
    f->view->setTool(tool.get());
    f->view->setCurrentLayer(f->document->guides);
    // Zoom 1 at the origin makes widget points equal image points, so the tests pass image
    // coordinates straight to the input events.
    f->place(1.0f, QPointF(0, 0));
}

void LineToolTest::cleanup()
{
    tool.reset();
    f.reset();
}

// Lines present before the test's gesture, as one undo step.
void LineToolTest::setLines(const Lines &lines)
{
    // Each call pushes exactly one command, with the current list as the before state. For
    // example, setLines followed by one drag gives a stack count of 2.
    stack().push(new LineChangeCommand(guides(), guides()->lines, lines));
}

void LineToolTest::draw_imageChangesOnlyAtPush()
{
    const QImage white = *guides()->image;
    press(f->view.get(), QPointF(20, 20));
    move(f->view.get(), QPointF(60, 40));
    QCOMPARE(guides()->lines, Lines{QLine(20, 20, 60, 40)});
    // While the button is held, the list follows the pointer but the image and the stack do not
    // change.
    QCOMPARE(*guides()->image, white);
    QCOMPARE(stack().count(), 0);
    release(f->view.get(), QPointF(70, 45));
    QCOMPARE(stack().count(), 1);
    // The line ends at the last move (60, 40), not at the release point (70, 45).
    QCOMPARE(guides()->lines, Lines{QLine(20, 20, 60, 40)});   // the release adds no point
    QVERIFY(*guides()->image != white);
    stack().undo();
    QVERIFY(guides()->lines.isEmpty());
}

void LineToolTest::draw_clickMakesZeroLengthLine()
{
    press(f->view.get(), QPointF(30, 30));
    release(f->view.get(), QPointF(30, 30));
    QCOMPARE(guides()->lines, Lines{QLine(30, 30, 30, 30)});
    QCOMPARE(stack().count(), 1);
}

void LineToolTest::draw_anyReleaseEndsIt()
{
    press(f->view.get(), QPointF(30, 30));
    move(f->view.get(), QPointF(90, 30), Qt::LeftButton | Qt::RightButton);
    release(f->view.get(), QPointF(90, 30), Qt::RightButton);
    // The gesture began with the left button, yet releasing only the right button still ends it
    // and records it.
    QVERIFY(!tool->drawingNew);
    QCOMPARE(stack().count(), 1);
}

void LineToolTest::drag_movesEndAndIsOneStep()
{
    setLines({QLine(20, 20, 120, 20), QLine(20, 80, 120, 80)});
    // This is one pixel from the end (120, 80), so a press near a handle, not only on it, grabs
    // that end.
    press(f->view.get(), QPointF(121, 81));   // the second line's second end
    QCOMPARE(tool->dragLine, 1);
    QCOMPARE(tool->dragEnd, 1);
    QCOMPARE(f->view->cursor().shape(), Qt::SizeAllCursor);
    move(f->view.get(), QPointF(150, 100));
    move(f->view.get(), QPointF(160, 110));
    release(f->view.get(), QPointF(170, 120));
    // The end takes the last move position (160, 110) and ignores the release point, as when
    // drawing.
    QCOMPARE(guides()->lines, (Lines{QLine(20, 20, 120, 20), QLine(20, 80, 160, 110)}));
    QCOMPARE(stack().count(), 2);
    QCOMPARE(tool->dragLine, -1);
    QCOMPARE(f->view->cursor().shape(), Qt::ArrowCursor);
    stack().undo();
    QCOMPARE(guides()->lines, (Lines{QLine(20, 20, 120, 20), QLine(20, 80, 120, 80)}));

    // The first end, with a move without the button in between: hover does not drag.
    press(f->view.get(), QPointF(20, 20));
    QCOMPARE(tool->dragEnd, 0);
    // A move with no button held is only a hover and leaves the grabbed end where it is.
    move(f->view.get(), QPointF(5, 5), Qt::NoButton);
    move(f->view.get(), QPointF(10, 30));
    release(f->view.get(), QPointF(10, 30));
    QCOMPARE(guides()->lines[0], QLine(10, 30, 120, 20));
}

void LineToolTest::drag_withoutMovingPushesEqualLists()
{
    setLines({QLine(20, 20, 120, 20)});
    press(f->view.get(), QPointF(120, 20));
    release(f->view.get(), QPointF(120, 20));
    QCOMPARE(stack().count(), 2);
    const auto *command = static_cast<const LineChangeCommand *>(stack().command(1));
    // A press and release on a handle still pushes a step, with before and after lists that are
    // equal.
    QCOMPARE(command->before, command->after);
}

void LineToolTest::remove_middleHandleFirstAndUndoRestoresPlace()
{
    // The first line's end lies on the second line's middle handle.
    setLines({QLine(60, 50, 60, 120), QLine(10, 50, 110, 50), QLine(0, 140, 20, 140)});
    press(f->view.get(), QPointF(60, 50));
    QCOMPARE(guides()->lines, (Lines{QLine(60, 50, 60, 120), QLine(0, 140, 20, 140)}));
    QCOMPARE(stack().count(), 2);
    release(f->view.get(), QPointF(60, 50));
    QCOMPARE(stack().count(), 2);   // the removal was the whole gesture
    stack().undo();
    // Undo puts the removed line back at index 1, not at the end of the list.
    QCOMPARE(guides()->lines[1], QLine(10, 50, 110, 50));
}

void LineToolTest::hover_cursorFollowsFirstLine()
{
    setLines({QLine(60, 50, 60, 120), QLine(10, 50, 110, 50)});
    move(f->view.get(), QPointF(60, 50), Qt::NoButton);
    QCOMPARE(f->view->cursor().shape(), Qt::SizeAllCursor);   // first line's end
    move(f->view.get(), QPointF(60, 85), Qt::NoButton);
    QCOMPARE(f->view->cursor().shape(), Qt::CrossCursor);     // its middle
    f->view->setCursor(Qt::WaitCursor);
    move(f->view.get(), QPointF(150, 10), Qt::NoButton);
    // The cursor shape set just before is replaced, so hovering over empty space always resets the
    // cursor.
    QCOMPARE(f->view->cursor().shape(), Qt::ArrowCursor);     // unset
    // Hovering pushes nothing; the one step is from setLines.
    QCOMPARE(stack().count(), 1);
}

void LineToolTest::otherButtons_doNothing()
{
    press(f->view.get(), QPointF(30, 30), Qt::RightButton);
    move(f->view.get(), QPointF(60, 30), Qt::RightButton);
    release(f->view.get(), QPointF(60, 30), Qt::RightButton);
    QVERIFY(guides()->lines.isEmpty());
    QCOMPARE(stack().count(), 0);
}

void LineToolTest::overlay_whiteUnderDarkBlue()
{
    setLines({QLine(20, 100, 180, 100)});
    const QImage shot = f->view->grab().toImage();
    // At zoom 1: 2 pixels of dark blue inside 4 of white.
    const QColor centre = shot.pixelColor(60, 100);   // away from the handles
    // Checks a pixel on the line's centre row for blue, away from the handles.
    QVERIFY2(centre.blue() > 100 && centre.red() < 60, qPrintable(centre.name()));
    QCOMPARE(shot.pixelColor(60, 98), QColor(Qt::white));
    // Two rows above the centre is still the white border; four rows above is past it.
    QVERIFY(shot.pixelColor(60, 96) != QColor(Qt::white));
}

void LineToolTest::undoMidDraw_abandonsGesture()
{
    setLines({QLine(10, 10, 50, 10)});
    press(f->view.get(), QPointF(100, 100));
    move(f->view.get(), QPointF(150, 120));
    stack().undo();   // the earlier command, from a shortcut in the middle of the drag
    QVERIFY(guides()->lines.isEmpty());
    move(f->view.get(), QPointF(160, 130));
    release(f->view.get(), QPointF(160, 130));
    QVERIFY(guides()->lines.isEmpty());
    QCOMPARE(stack().count(), 1);
    // The abandoned draw pushed nothing, so the undone command is still on the stack and redo can
    // bring it back.
    QCOMPARE(stack().index(), 0);
    stack().redo();
    QCOMPARE(guides()->lines, Lines{QLine(10, 10, 50, 10)});
}

void LineToolTest::undoMidDrag_indexGone()
{
    setLines({QLine(10, 10, 50, 10)});
    setLines({QLine(10, 10, 50, 10), QLine(20, 100, 120, 100)});
    press(f->view.get(), QPointF(120, 100));
    QCOMPARE(tool->dragLine, 1);
    move(f->view.get(), QPointF(130, 110));
    // dragLine still holds 1 after this. The later moves and the release must not write to an
    // index the list no longer has.
    stack().undo();   // line 1 no longer exists
    move(f->view.get(), QPointF(140, 120));
    move(f->view.get(), QPointF(150, 120));
    release(f->view.get(), QPointF(150, 120));
    QCOMPARE(guides()->lines, Lines{QLine(10, 10, 50, 10)});
    QCOMPARE(stack().count(), 2);
    QCOMPARE(stack().index(), 1);
}

void LineToolTest::listReplacedMidDrag_abandonsGesture()
{
    setLines({QLine(10, 10, 50, 10), QLine(20, 100, 120, 100)});
    press(f->view.get(), QPointF(10, 10));
    // "Clear Lines" in the middle of the drag, then new lines at the same places.
    setLines({});
    // A line again lies under the pressed point, but the drag is not resumed onto it. The count of
    // 3 is the three setLines steps only.
    setLines({QLine(10, 10, 50, 10)});
    move(f->view.get(), QPointF(30, 40));
    release(f->view.get(), QPointF(30, 40));
    QCOMPARE(guides()->lines, Lines{QLine(10, 10, 50, 10)});
    QCOMPARE(stack().count(), 3);
}

void LineToolTest::toolChangeMidDraw_recordsLine()
{
    MarkerTool marker(f->view.get());
    press(f->view.get(), QPointF(20, 20));
    move(f->view.get(), QPointF(80, 20));
    // A Space press during a draw ends it and records the line as one step. The hover after the
    // key release does not extend that line.
    keyPress(f->view.get(), Qt::Key_Space);
    QVERIFY(!tool->drawingNew);
    QCOMPARE(stack().count(), 1);
    keyRelease(f->view.get(), Qt::Key_Space);
    move(f->view.get(), QPointF(90, 90), Qt::NoButton);
    QCOMPARE(guides()->lines, Lines{QLine(20, 20, 80, 20)});

    press(f->view.get(), QPointF(20, 60));
    move(f->view.get(), QPointF(80, 60));
    // Switching tools during a draw records the line.
    f->view->setTool(&marker);
    QCOMPARE(stack().count(), 2);
    // marker is destroyed when this test returns, so the view is pointed back at the fixture's
    // tool.
    f->view->setTool(tool.get());
}

void LineToolTest::documentChangeMidDraw_restoresList()
{
    setLines({QLine(10, 10, 50, 10)});
    press(f->view.get(), QPointF(20, 60));
    move(f->view.get(), QPointF(80, 60));
    // Removing the document during a draw drops the line, restores the list to its state before
    // the press and pushes nothing.
    f->view->setDocument(nullptr);
    QVERIFY(!tool->drawingNew);
    QCOMPARE(guides()->lines, Lines{QLine(10, 10, 50, 10)});
    QCOMPARE(stack().count(), 1);
}

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(LineToolTest)
#include "line_tool_test.moc"
