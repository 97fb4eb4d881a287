// A manual check of the canvas as a user sees it: a real window with a photo-like
// picture at the fit zoom, one mask stroke over the house, one donor stroke beside it
// and one guide line along the hills, all made by synthetic mouse events. Prints READY
// when everything is drawn and closes after the given number of seconds (default 6),
// so that a screenshot can be taken meanwhile:
//   xvfb-run -a -s "-screen 0 1280x800x24" bench/run_view_demo.sh build-dir shot.png

#include "bench/SyntheticPhoto.h"

#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/LayerColors.h"
#include "document/Scribble.h"
#include "tools/LineTool.h"
#include "tools/MarkerTool.h"
#include "view/MainView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>

namespace {

void send(MainView &view, QEvent::Type type, const QPointF &imagePoint, Qt::MouseButtons buttons)
{
    const QPointF pos = view.offset + imagePoint * double(view.zoom);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, pos, view.mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
    QApplication::processEvents();
}

// A left-button drag through image points.
void drag(MainView &view, const QVector<QPointF> &points)
{
    send(view, QEvent::MouseButtonPress, points.first(), Qt::LeftButton);
    for (int i = 1; i < points.size(); ++i)
        send(view, QEvent::MouseMove, points[i], Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
}

// A zig-zag that covers a rectangle the way a user paints over an object.
QVector<QPointF> scribbleOver(const QRectF &area, int rows)
{
    QVector<QPointF> points;
    for (int i = 0; i <= rows; ++i) {
        const double y = area.top() + area.height() * i / rows;
        points << QPointF(i % 2 ? area.right() : area.left(), y)
               << QPointF(i % 2 ? area.left() : area.right(), y);
    }
    return points;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QString(argv[1]).toInt() : 6;

    const int w = 3000, h = 2000;
    Document document(new QImage(syntheticPhoto(w, h)));
    MainView view;
    view.setWindowTitle(QStringLiteral("Fillora canvas demo"));
    view.resize(1200, 760);
    view.move(40, 20);
    MarkerTool marker(&view, 24);
    LineTool lines(&view);
    view.show();
    view.setDocument(&document);
    view.setTool(&marker);
    view.zoomToFit();

    QTimer::singleShot(500, [&] {
        // Mask mode: paint the house red.
        drag(view, scribbleOver(QRectF(w * 0.655, h * 0.49, w * 0.13, h * 0.19), 9));

        // Donor mode: a green stroke over the lake.
        document.donor->setVisible(true);
        view.setCurrentLayer(document.donor);
        marker.setColor(donorColor);
        view.setTool(&marker);
        drag(view, scribbleOver(QRectF(w * 0.25, h * 0.80, w * 0.3, h * 0.08), 3));

        // Guide lines: one along the far hills. The main window hides the donor with
        // this tool; the demo keeps it to show all three at once.
        view.setCurrentLayer(document.guides);
        view.setTool(&lines);
        drag(view, {QPointF(w * 0.05, h * 0.55), QPointF(w * 0.5, h * 0.5), QPointF(w * 0.95, h * 0.47)});

        std::printf("READY mask strokes %d, donor strokes %d, guide lines %d, zoom %.3f\n",
                    int(document.mask->actions.size()), int(document.donor->actions.size()),
                    int(document.guides->lines.size()), view.zoom);
        std::fflush(stdout);
    });
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int result = app.exec();
    view.setDocument(nullptr);
    return result;
}
