// Runs one fill-worker run on a made-up photo and prints its signals, one a
// line ("started", "error: <text>", "finished") and then "result: <w>x<h>", so
// that a test can watch a run in a process of its own, under limits the test
// itself must not live with.
#include "document/Document.h"
#include "document/ImageLayer.h"
#include "document/LassoAction.h"
#include "document/LayerColors.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "engine/FilloraWorker.h"
#include "engine/LevelProgress.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void addStroke(Scribble *layer, QUndoStack &stack, const QRect &rect, QRgb color)
{
    auto *stroke = new LassoAction(color);
    stroke->points = QPolygon(rect, true);
    stack.push(new ScribbleChangeCommand(layer, stroke));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Big enough for OpenCV to spread the pyramid over its threads.
    auto *photo = new QImage(1600, 1200, QImage::Format_RGB32);
    photo->fill(QColor(40, 90, 160));
    QPainter(photo).fillRect(QRect(0, 0, 800, 1200), QColor(200, 40, 10));
    Document document(photo);
    addStroke(document.mask, document.undoStack, QRect(760, 560, 80, 60), maskColor);
    LevelProgress progress;
    FilloraWorker worker(&document, &progress);
    QObject::connect(&worker, &FilloraWorker::started, [] { say(QStringLiteral("started")); });
    QObject::connect(&worker, &FilloraWorker::error, [](const QString &text) {
        say(QStringLiteral("error: ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    });
    QObject::connect(&worker, &FilloraWorker::finished, [] { say(QStringLiteral("finished")); });
    worker.doWork();
    say(QStringLiteral("result: %1x%2").arg(worker.result.width()).arg(worker.result.height()));
    return 0;
}
