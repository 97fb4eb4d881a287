/*
 * Qt Test suite for MainView: each slot builds a view over a document through ViewFixture, drives
 * it with the synthetic mouse, key and wheel helpers, and checks the view's state and what it
 * forwards. RecordingTool stands in for a real tool and captures each event the view hands on, so
 * assertions can compare exact image positions, buttons, key codes and how often gestures were
 * finished or dropped. The slots cover layer attachment, widget-to-image mapping, zoom steps and
 * limits, panning and repaints, the temporary Space pan, tool switching and painting. Every slot
 * makes its own fixture and tools, so nothing carries from one slot to the next.
 */
#include "support/InputEvents.h"
#include "support/RepaintRecorder.h"
#include "support/ViewFixture.h"

#include "document/Document.h"
#include "tools/LayerTool.h"
#include "tools/MoveTool.h"
#include "view/MainView.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QtTest>

using namespace InputEvents;

namespace {

// Records what the view hands to a tool.
class RecordingTool : public LayerTool
{
public:
    using LayerTool::LayerTool;

    // A copy of each forwarded mouse event's data, kept because the event object itself is gone
    // once dispatch returns.
    struct Received
    {
        QEvent::Type type;
        QPointF pos;
        QPointF screenPos;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
    };

    // A shape no other tool here uses, so space_temporaryPan can tell this tool's cursor from the
    // move tool's open hand and the plain arrow seen without a document.
    QCursor cursor() const override { return QCursor(Qt::PointingHandCursor); }
    void mousePressEvent(QMouseEvent *e) override { record(e); }
    void mouseMoveEvent(QMouseEvent *e) override { record(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { record(e); }
    // Only the key code is kept; input_ignoredWithoutCurrentLayer compares this list to see which
    // keys the view let through.
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
    // The two counters tell apart the view finishing a gesture (tool switch, Space) from dropping
    // one (document change).
    void finishGesture() override { ++finished; }
    void dropGesture() override { ++dropped; }

    // Overlay: one opaque blue image pixel at (10, 10).
    void paint(QPainter *painter) override { painter->fillRect(QRectF(10, 10, 1, 1), QColor(0, 0, 255)); }

    // Mouse events in arrival order; indices 0, 1, 2 in the slots are press, move and release.
    QList<Received> events;
    QList<int> keys;
    int finished = 0;
    int dropped = 0;

private:
    // localPos is the position after the view's mapping into image coordinates, while screenPos is
    // whatever the helper put into the event.
    void record(QMouseEvent *e)
    {
        events << Received{e->type(), e->localPos(), e->screenPos(), e->button(), e->buttons(), e->modifiers()};
    }
};

// Alpha is forced to opaque so results compare equal to qRgb values, which carry full alpha;
// toPoint rounds, so (30.4, 25.6) reads pixel (30, 26).
QRgb pixelAt(const QImage &image, const QPointF &p)
{
    return image.pixel(p.toPoint()) | 0xFF000000u;
}

} // namespace

// QtTest runs the private slots in declaration order; each _data slot feeds the slot of the same
// name without the suffix.
class MainViewTest : public QObject
{
    Q_OBJECT

private slots:
    void setDocument_attachesLayersInOrderAndDetaches();
    void removeLayer_notListed();
    void mouse_mappedToImageCoordinates();
    void mouse_outsidePhotoStillReachesTool();
    void mouse_doubleClickIsAnotherPress();
    void input_ignoredWithoutCurrentLayer();
    void zoom_clampsAndSignals_data();
    void zoom_clampsAndSignals();
    void zoom_tinyChangeIsIgnored();
    void zoom_withoutDocumentDoesNothing();
    void wheel_keepsImagePointUnderPointer();
    void wheel_outsidePhotoZoomsAboutCentre();
    void fitAndCentre();
    void normalSize_centresAtOne();
    void arrows_panEvenWithoutDocument();
    void panning_repaintsWholeView();
    void enter_takesKeyboardFocus();
    void space_temporaryPan();
    void space_endsGestureOfOutgoingTool();
    void setTool_finishesOnlyOnChange();
    void setDocument_dropsGestures();
    void paint_layersAtOpacityAndOverlay();
    void paint_hiddenLayerAndNoDocument();
};

// The fixture attaches the photo, mask, donor and guide layers in that order, sets each layer's
// back pointer to the view and makes the mask current.
void MainViewTest::setDocument_attachesLayersInOrderAndDetaches()
{
    ViewFixture f;
    Document *d = f.document.get();
    QCOMPARE(f.view->layers, (QList<Layer *>{d->imageLayer, d->mask, d->donor, d->guides}));
    for (Layer *layer : f.view->layers)
        QCOMPARE(layer->view, f.view.get());
    QCOMPARE(f.view->currentLayer, static_cast<Layer *>(d->mask));

    // Detaching the document must clear the list, the current layer and every layer's back
    // pointer, not only the view's own fields.
    f.view->setDocument(nullptr);
    QVERIFY(f.view->layers.isEmpty());
    QVERIFY(!f.view->currentLayer);
    QVERIFY(!f.view->document);
    QVERIFY(!d->mask->view);
    QVERIFY(!d->imageLayer->view);
}

void MainViewTest::removeLayer_notListed()
{
    ViewFixture f;
    Document *d = f.document.get();
    // A null layer is accepted without effect; removing the current mask then drops the count from
    // 4 to 3 and leaves no current layer.
    f.view->removeLayer(nullptr);
    f.view->removeLayer(d->mask);
    QVERIFY(!f.view->currentLayer);
    QCOMPARE(f.view->layers.size(), 3);
    // Not listed any more: the list stays, the layer's view is still cleared.
    d->mask->view = f.view.get();
    f.view->removeLayer(d->mask);
    QCOMPARE(f.view->layers.size(), 3);
    QVERIFY(!d->mask->view);
}

// The fixture's place sets zoom and offset, and the expected positions follow image = (widget −
// offset) / zoom.
void MainViewTest::mouse_mappedToImageCoordinates()
{
    ViewFixture f;
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    // Zoom 2.5 with offset (13.5, −7.25): widget (63, 43) maps to ((63 − 13.5) / 2.5, (43 + 7.25)
    // / 2.5) = (19.8, 20.1).
    f.place(2.5f, QPointF(13.5, -7.25));

    press(f.view.get(), QPointF(63.4, 42.6), Qt::LeftButton, Qt::ShiftModifier);
    move(f.view.get(), QPointF(88, 17), Qt::LeftButton | Qt::RightButton);
    // The release reports the button that went up, not the buttons still held.
    release(f.view.get(), QPointF(88, 17), Qt::RightButton);

    QCOMPARE(tool.events.size(), 3);
    // The widget position goes to the nearest pixel (63, 43), then into the image.
    const auto &p = tool.events[0];
    QCOMPARE(p.type, QEvent::MouseButtonPress);
    QCOMPARE(p.pos, QPointF((63 - 13.5) / 2.5, (43 + 7.25) / 2.5));
    // The screen position is taken from the unrounded widget point, so only the image position
    // goes through the pixel rounding.
    QCOMPARE(p.screenPos, screenOf(QPointF(63.4, 42.6)));
    QCOMPARE(p.button, Qt::LeftButton);
    QCOMPARE(p.modifiers, Qt::ShiftModifier);
    QCOMPARE(tool.events[1].buttons, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(tool.events[1].pos, QPointF((88 - 13.5) / 2.5, (17 + 7.25) / 2.5));
    QCOMPARE(tool.events[2].type, QEvent::MouseButtonRelease);
    QCOMPARE(tool.events[2].button, Qt::RightButton);
}

// At zoom 1 and offset (100, 100), widget (5, 390) maps to (−95, 290): positions are not clamped
// to the photo, and a hover move with no button is forwarded too.
void MainViewTest::mouse_outsidePhotoStillReachesTool()
{
    ViewFixture f;
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(100, 100));
    press(f.view.get(), QPointF(5, 390));
    move(f.view.get(), QPointF(399, 0), Qt::NoButton);
    QCOMPARE(tool.events.size(), 2);
    QCOMPARE(tool.events[0].pos, QPointF(-95, 290));
    QCOMPARE(tool.events[1].pos, QPointF(299, -100));
    QCOMPARE(tool.events[1].buttons, Qt::NoButton);
}

// A double click reaches the tool as its own event type through the press handler; the fixture's
// default placement maps widget (30, 40) to image (30, 40).
void MainViewTest::mouse_doubleClickIsAnotherPress()
{
    ViewFixture f;
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    mouse(f.view.get(), QEvent::MouseButtonDblClick, QPointF(30, 40), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(tool.events.size(), 1);
    QCOMPARE(tool.events[0].type, QEvent::MouseButtonDblClick);
    QCOMPARE(tool.events[0].pos, QPointF(30, 40));
}

// Without a current layer the view swallows every mouse event and key, so the tool records
// nothing.
void MainViewTest::input_ignoredWithoutCurrentLayer()
{
    ViewFixture f;
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    f.view->setCurrentLayer(nullptr);
    press(f.view.get(), QPointF(10, 10));
    move(f.view.get(), QPointF(20, 10));
    release(f.view.get(), QPointF(20, 10));
    keyPress(f.view.get(), Qt::Key_Escape);
    QVERIFY(tool.events.isEmpty());
    QVERIFY(tool.keys.isEmpty());

    // Once a layer is current again, Escape reaches the tool while Left is used for panning.
    f.view->setCurrentLayer(f.document->mask);
    keyPress(f.view.get(), Qt::Key_Escape);
    keyPress(f.view.get(), Qt::Key_Left);
    QCOMPARE(tool.keys, QList<int>{Qt::Key_Escape});   // arrows never reach the tool
}

// Zoom moves in steps of 0.12 and stays within 0.0625 and 16: 1 + 0.12 = 1.12, 1.24 − 0.12 = 1.12,
// and 0.1 − 0.12 falls below the lower limit and becomes 0.0625.
void MainViewTest::zoom_clampsAndSignals_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<bool>("in");
    QTest::addColumn<float>("expected");
    QTest::newRow("in from 1") << 1.0f << true << 1.12f;
    QTest::newRow("in at 16 clamps") << 16.0f << true << 16.0f;
    QTest::newRow("out from 0.1 clamps") << 0.1f << false << 0.0625f;
    QTest::newRow("out from 1.24") << 1.24f << false << 1.12f;
}

// Every row, the clamped one at 16 included, expects exactly one zoomFactorChanged emission
// carrying the new factor.
void MainViewTest::zoom_clampsAndSignals()
{
    QFETCH(float, start);
    QFETCH(bool, in);
    QFETCH(float, expected);
    ViewFixture f;
    f.view->zoom = start;
    QSignalSpy spy(f.view.get(), &MainView::zoomFactorChanged);
    in ? f.view->zoomIn() : f.view->zoomOut();
    QCOMPARE(f.view->zoom, expected);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toFloat(), expected);
}

// A change of 0.00005 counts as none: no signal, and zoom and offset stay as placed.
void MainViewTest::zoom_tinyChangeIsIgnored()
{
    ViewFixture f;
    f.place(1.0f, QPointF(3, 4));
    QSignalSpy spy(f.view.get(), &MainView::zoomFactorChanged);
    f.view->setZoomFactor(1.00005f, QPoint(10, 10));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.view->zoom, 1.0f);
    QCOMPARE(f.view->offset, QPointF(3, 4));
}

// A bare view has no document: zoom steps, fitting, the wheel and centring leave zoom 1 and a null
// offset and emit nothing.
void MainViewTest::zoom_withoutDocumentDoesNothing()
{
    MainView view;
    view.resize(400, 300);
    QSignalSpy spy(&view, &MainView::zoomFactorChanged);
    view.zoomIn();
    view.zoomToFit();
    wheel(&view, QPointF(10, 10), 120);
    view.centerImage();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(view.zoom, 1.0f);
    QCOMPARE(view.offset, QPointF());
}

// At zoom 1 and offset (20, 30) the pointer at (120, 80) is over image (100, 50); one wheel notch
// of 120 is one 0.12 step.
void MainViewTest::wheel_keepsImagePointUnderPointer()
{
    ViewFixture f;
    f.place(1.0f, QPointF(20, 30));
    const QPointF pointer(120, 80);   // over image point (100, 50)
    QSignalSpy spy(f.view.get(), &MainView::zoomFactorChanged);
    wheel(f.view.get(), pointer, 120);
    QCOMPARE(f.view->zoom, 1.12f);
    QCOMPARE(spy.count(), 1);
    // After zooming to 1.12 the offset is about (120 − 112, 80 − 56) = (8, 24), so the image point
    // is back under the pointer within a pixel of rounding.
    const QPointF under = f.widgetPoint(QPointF(100, 50));
    QVERIFY2(qAbs(under.x() - pointer.x()) <= 1 && qAbs(under.y() - pointer.y()) <= 1,
             qPrintable(QString("image point now at %1, %2").arg(under.x()).arg(under.y())));
    // Zoom changes move the offset by whole pixels.
    QCOMPARE(f.view->offset, QPointF(std::round(f.view->offset.x()), std::round(f.view->offset.y())) + QPointF(0, 0));

    // Out again with the opposite turn and the same point still under the pointer.
    wheel(f.view.get(), pointer, -240);
    // −240 is two notches down: 1.12 − 0.24 = 0.88; the tolerance grows to 1.5 as two roundings of
    // the offset add up.
    QCOMPARE(f.view->zoom, float(1.12f - 0.24));
    const QPointF again = f.widgetPoint(QPointF(100, 50));
    QVERIFY(qAbs(again.x() - pointer.x()) <= 1.5 && qAbs(again.y() - pointer.y()) <= 1.5);
}

// For pointers off the photo, the wheel zooms about the view's centre (200, 150), so the image
// point there stays put within a pixel.
void MainViewTest::wheel_outsidePhotoZoomsAboutCentre()
{
    for (const QPointF pointer : {QPointF(390, 290), QPointF(0, 0)}) {
        ViewFixture f;
        f.place(1.0f, QPointF(0, 0));
        const QPointF centreImagePoint = QPointF(200, 150);   // under the view's centre at zoom 1
        wheel(f.view.get(), pointer, 120);
        const QPointF centre = f.widgetPoint(centreImagePoint);
        QVERIFY2(qAbs(centre.x() - 200) <= 1 && qAbs(centre.y() - 150) <= 1,
                 qPrintable(QString("pointer %1,%2").arg(pointer.x()).arg(pointer.y())));
    }
}

// A 1600×600 photo in a 400×300 view fits at min(400/1600, 300/600) = 0.25, giving 400×150 centred
// at (0, (300 − 150)/2) = (0, 75).
void MainViewTest::fitAndCentre()
{
    ViewFixture f(QSize(1600, 600), QSize(400, 300));
    QSignalSpy spy(f.view.get(), &MainView::zoomFactorChanged);
    f.view->zoomToFit();
    QCOMPARE(f.view->zoom, 0.25f);
    QCOMPARE(f.view->offset, QPointF(0, 75));
    QCOMPARE(spy.count(), 1);

    // Fitting again changes no zoom but still centres.
    f.view->offset = QPointF(-50, 9);
    // The factor is already 0.25, so no second signal, but the moved offset is centred back.
    f.view->zoomToFit();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.view->offset, QPointF(0, 75));

    f.view->resize(600, 300);
    QCOMPARE(f.view->offset, QPointF(0, 75));   // resizing moves nothing
    // In the 600-wide view the 400-wide photo centres at x = (600 − 400)/2 = 100.
    f.view->centerImage();
    QCOMPARE(f.view->offset, QPointF(100, 75));
}

// A 200×100 photo at zoom 1 in a 400×300 view centres at ((400 − 200)/2, (300 − 100)/2) = (100,
// 100).
void MainViewTest::normalSize_centresAtOne()
{
    ViewFixture f(QSize(200, 100), QSize(400, 300));
    f.place(1.0f, QPointF(-30, 12));
    f.view->normalSize();
    QCOMPARE(f.view->zoom, 1.0f);
    QCOMPARE(f.view->offset, QPointF(100, 100));
}

// Each arrow moves the offset 10 pixels opposite to its direction, with no document needed; the
// auto-repeat flag shows held keys pan as well.
void MainViewTest::arrows_panEvenWithoutDocument()
{
    MainView view;
    const struct { int key; QPointF shift; } cases[] = {
        {Qt::Key_Left, QPointF(10, 0)}, {Qt::Key_Right, QPointF(-10, 0)},
        {Qt::Key_Up, QPointF(0, 10)}, {Qt::Key_Down, QPointF(0, -10)},
    };
    for (const auto &c : cases) {
        view.offset = QPointF(5, 5);
        keyPress(&view, c.key, true);   // repeats pan too
        QCOMPARE(view.offset, QPointF(5, 5) + c.shift);
    }
}

// Panning must repaint the view's whole rectangle, because every image pixel moves on screen.
void MainViewTest::panning_repaintsWholeView()
{
    ViewFixture f;
    RepaintRecorder repaints(f.view.get());
    QVERIFY(repaints.exposed);
    const QRegion whole(f.view->rect());
    for (const int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        keyPress(f.view.get(), key);
        QCOMPARE(repaints.take(), whole);
    }

    // The press's own repaint is taken and thrown away, so the next check sees only the drag;
    // (100, 100) to (130, 90) shifts the offset by (30, −10).
    f.view->setTool(f.view->moveTool);
    press(f.view.get(), QPointF(100, 100));
    repaints.take();
    move(f.view.get(), QPointF(130, 90));
    QCOMPARE(f.view->offset, QPointF(30, -10));
    QCOMPARE(repaints.take(), whole);
}

// Focus can only move in a shown, exposed window, so the layout holds a line edit that takes focus
// first and the view must take it on Enter.
void MainViewTest::enter_takesKeyboardFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit;
    auto *view = new MainView;
    layout->addWidget(edit);
    layout->addWidget(view);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    QCOMPARE(window.focusWidget(), static_cast<QWidget *>(edit));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(view, &enter);
    QCOMPARE(window.focusWidget(), static_cast<QWidget *>(view));
}

// Space swaps in the move tool, keeps the previous tool in savedTool and shows the open hand.
void MainViewTest::space_temporaryPan()
{
    ViewFixture f;
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    QCOMPARE(f.view->cursor().shape(), Qt::PointingHandCursor);

    keyPress(f.view.get(), Qt::Key_Space);
    QCOMPARE(f.view->tool, static_cast<LayerTool *>(f.view->moveTool));
    QCOMPARE(f.view->savedTool, static_cast<LayerTool *>(&tool));
    QCOMPARE(f.view->cursor().shape(), Qt::OpenHandCursor);

    // A held Space repeats: no second save; the repeat goes to the move tool, not the saved tool.
    keyPress(f.view.get(), Qt::Key_Space, true);
    keyRelease(f.view.get(), Qt::Key_Space, true);
    QCOMPARE(f.view->tool, static_cast<LayerTool *>(f.view->moveTool));
    QCOMPARE(f.view->savedTool, static_cast<LayerTool *>(&tool));
    QVERIFY(tool.keys.isEmpty());

    // The move tool drags by screen positions, whatever the zoom.
    f.place(4.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(100, 100));
    move(f.view.get(), QPointF(130, 90));
    release(f.view.get(), QPointF(130, 90));
    QCOMPARE(f.view->offset, QPointF(30, -10));
    QVERIFY(tool.events.isEmpty());

    // Releasing Space restores the saved tool and its cursor and clears savedTool.
    keyRelease(f.view.get(), Qt::Key_Space);
    QCOMPARE(f.view->tool, static_cast<LayerTool *>(&tool));
    QVERIFY(!f.view->savedTool);
    QCOMPARE(f.view->cursor().shape(), Qt::PointingHandCursor);
    keyRelease(f.view.get(), Qt::Key_Space);   // nothing saved: nothing happens
    QCOMPARE(f.view->tool, static_cast<LayerTool *>(&tool));
}

// A press without release leaves this tool mid-gesture; switching to the pan by Space must finish
// it exactly once.
void MainViewTest::space_endsGestureOfOutgoingTool()
{
    ViewFixture f;
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    press(f.view.get(), QPointF(10, 10));
    keyPress(f.view.get(), Qt::Key_Space);
    QCOMPARE(tool.finished, 1);

    // Space released in the middle of a move-tool drag: the drag must not go on
    // when the move tool comes back and the pointer merely hovers.
    press(f.view.get(), QPointF(50, 50));
    keyRelease(f.view.get(), Qt::Key_Space);
    keyPress(f.view.get(), Qt::Key_Space);
    const QPointF before = f.view->offset;
    move(f.view.get(), QPointF(80, 80), Qt::NoButton);
    QCOMPARE(f.view->offset, before);
}

// Setting the current tool again finishes nothing; each real change finishes the outgoing tool
// once, and selectMoveTool also keeps b as the tool to return to.
void MainViewTest::setTool_finishesOnlyOnChange()
{
    ViewFixture f;
    RecordingTool a(f.view.get());
    RecordingTool b(f.view.get());
    f.view->setTool(&a);
    f.view->setTool(&a);   // re-selecting for a new cursor keeps the gesture
    QCOMPARE(a.finished, 0);
    f.view->setTool(&b);
    QCOMPARE(a.finished, 1);
    f.view->selectMoveTool();
    QCOMPARE(b.finished, 1);
    QCOMPARE(f.view->savedTool, static_cast<LayerTool *>(&b));
    QCOMPARE(f.view->tool, static_cast<LayerTool *>(f.view->moveTool));
}

// Changing the document drops the gesture instead of finishing it, and the cursor falls back to
// the arrow.
void MainViewTest::setDocument_dropsGestures()
{
    ViewFixture f;
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    f.view->setDocument(nullptr);
    QCOMPARE(tool.dropped, 1);
    QCOMPARE(f.view->cursor().shape(), Qt::ArrowCursor);
}

// A black 40×30 photo in a 100×80 view at zoom 2 and offset (10, 5); image point p sits at widget
// 2p + (10, 5).
void MainViewTest::paint_layersAtOpacityAndOverlay()
{
    ViewFixture f(QSize(40, 30), QSize(100, 80), 0xFF000000);
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(2.0f, QPointF(10, 5));
    f.document->mask->image->fill(0xFFFF0000);

    const QImage shot = f.view->grab().toImage();
    // Red mask at 50 % over a black photo.
    const QRgb inside = pixelAt(shot, f.widgetPoint(QPointF(20.5, 20.5)));
    QVERIFY2(qAbs(qRed(inside) - 128) <= 2 && qGreen(inside) == 0 && qBlue(inside) == 0,
             qPrintable(QString::number(inside, 16)));
    // The overlay, in image coordinates at full opacity: image pixel (10, 10) is
    // widget pixels (30..31, 25..26).
    QCOMPARE(pixelAt(shot, QPointF(30, 25)), qRgb(0, 0, 255));
    // Image pixel (10, 10) spans widget (30, 25) to (31, 26) at zoom 2, and both corners must be
    // pure overlay blue.
    QCOMPARE(pixelAt(shot, QPointF(31, 26)), qRgb(0, 0, 255));
    // The guide layer draws nothing although its image is opaque white.
    QVERIFY(qRed(pixelAt(shot, f.widgetPoint(QPointF(5.5, 5.5)))) < 140);
}

// With the mask hidden, widget (5, 5) at zoom 1 shows the black photo untouched.
void MainViewTest::paint_hiddenLayerAndNoDocument()
{
    ViewFixture f(QSize(40, 30), QSize(100, 80), 0xFF000000);
    f.place(1.0f, QPointF(0, 0));
    f.document->mask->image->fill(0xFFFF0000);
    f.document->mask->setVisible(false);
    QCOMPARE(pixelAt(f.view->grab().toImage(), QPointF(5, 5)), qRgb(0, 0, 0));

    // Without a document only the background is drawn, and no overlay.
    RecordingTool tool(f.view.get());
    f.view->setTool(&tool);
    // After the document is dropped the tool is still set, yet nothing but the palette's window
    // colour, set to (1, 2, 3) and filled automatically, may appear.
    f.view->setDocument(nullptr);
    QPalette palette = f.view->palette();
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    f.view->setPalette(palette);
    f.view->setAutoFillBackground(true);
    const QImage empty = f.view->grab().toImage();
    QCOMPARE(pixelAt(empty, QPointF(20, 20)), qRgb(1, 2, 3));
    QCOMPARE(pixelAt(empty, QPointF(0, 0)), qRgb(1, 2, 3));
}

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(MainViewTest)
#include "main_view_test.moc"
