/*
 * Checks how MainView maps between image and widget coordinates through its zoom and offset, and
 * how its handle size follows the zoom. RecordingView paints nothing and only adds up the area of
 * each paint event. init shows a fresh 200×150 view, waits until it is exposed and then clears
 * that area, so each test sees only the repaints it asked for.
 */
#include "view/MainView.h"

#include <QPaintEvent>
#include <QtTest>

namespace {

// Records the area of every paint event, so that repaint requests can be observed.
class RecordingView : public MainView
{
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override { painted += event->region(); }
};

} // namespace

class CanvasStateTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void updateImageRect_mapsThroughZoomAndOffset();
    void updateImageRect_invalidRectRepaintsAll();
    void widgetToImage_mapsBothCorners();
    void handleSize_scalesWithZoom_data();
    void handleSize_scalesWithZoom();

private:
    RecordingView *view = nullptr;
};

void CanvasStateTest::init()
{
    view = new RecordingView;
    view->resize(200, 150);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QCoreApplication::processEvents();
    // The first paints of the newly shown view are already processed, so clearing here leaves only
    // repaints that a test requests.
    view->painted = QRegion();
}

void CanvasStateTest::cleanup()
{
    delete view;
    view = nullptr;
}

void CanvasStateTest::updateImageRect_mapsThroughZoomAndOffset()
{
    view->zoom = 2.0f;
    view->offset = QPointF(10, 20);
    view->updateImageRect(QRect(5, 5, 3, 4));
    QTRY_VERIFY(!view->painted.isEmpty());
    // Expected area: x = 5·2 + 10 = 20, y = 5·2 + 20 = 30, and a size of 3·2 by 4·2.
    QCOMPARE(view->painted.boundingRect(), QRect(20, 30, 6, 8));
}

void CanvasStateTest::updateImageRect_invalidRectRepaintsAll()
{
    // An invalid rectangle stands for an unknown area, so the whole widget must be repainted.
    view->updateImageRect(QRect());
    QTRY_VERIFY(!view->painted.isEmpty());
    QCOMPARE(view->painted.boundingRect(), view->rect());
}

void CanvasStateTest::widgetToImage_mapsBothCorners()
{
    view->zoom = 0.5f;
    view->offset = QPointF(10, -4);
    // The inverse mapping: (10 − 10) / 0.5 = 0, (−4 + 4) / 0.5 = 0, and the size 20 by 8 divided
    // by 0.5 gives 40 by 16.
    QCOMPARE(view->widgetToImage(QRectF(10, -4, 20, 8)), QRectF(0, 0, 40, 16));
}

void CanvasStateTest::handleSize_scalesWithZoom_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("perCharWidth");   // expected size in units of 1/16 character width
    // The rows expect two character widths divided by the zoom: 32/16 at zoom 1, 2/16 at zoom 16
    // and 512/16 at zoom 1/16.
    QTest::newRow("zoom 1") << 1.0f << 32;
    QTest::newRow("zoom 16") << 16.0f << 2;
    QTest::newRow("zoom 1/16") << 0.0625f << 512;
}

void CanvasStateTest::handleSize_scalesWithZoom()
{
    QFETCH(float, zoom);
    QFETCH(int, perCharWidth);
    view->zoom = zoom;
    const int charWidth = view->fontMetrics().averageCharWidth();
    // Rounds up to whole pixels. With a character width of 7 at zoom 16 this is (2·7 + 15) / 16 =
    // 1.
    QCOMPARE(view->handleSize(), (perCharWidth * charWidth + 15) / 16);
}

QTEST_MAIN(CanvasStateTest)
#include "canvas_state_test.moc"
