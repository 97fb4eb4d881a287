// Drives the real main window offscreen on a photo, as a user would, through the
// view's input events, and prints the median of RUNS for each step:
//
//   window_bench PHOTO [RUNS] [--wand X,Y]
//
//   open       file to the first paint at the fit zoom
//   stroke     one marker stroke of 20 segments with 50 strokes already listed,
//              press to the repaint after the release
//   undo, redo of that stroke, to the repaint
//   wand       a magic-wand click at X,Y of the photo (default: the middle of its
//              top tenth, where skies are), to the repaint
//   repaint    a full repaint at the fit zoom
//   commit     a finished fill's result made into its undo step, to the repaint
//   save-jpeg, save-png
//
// and the peak resident memory. Settings go to a scratch folder; the photo itself is
// never written.

#include "bench/BenchTiming.h"

#include "app/ImageFiles.h"
#include "app/MainWindow.h"
#include "app/MessageDlg.h"
#include "document/Document.h"
#include "document/ImageLayer.h"
#include "document/Scribble.h"
#include "engine/FilloraWorker.h"
#include "engine/LevelMats.h"
#include "view/MainView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QLabel>
#include <QSettings>
#include <QTimer>
#include <QTemporaryDir>

#include <opencv2/core.hpp>


#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int listedStrokes = 50;
constexpr int segmentsPerStroke = 20;

// A fill that finishes at once: the hole painted grey, so the commit has a real
// change to snapshot.
class InstantWorker : public FilloraWorker
{
public:
    using FilloraWorker::FilloraWorker;

protected:
    bool runEngine(const LevelMats &input) override
    {
        input.image->setTo(cv::Scalar(128, 128, 128), *input.mask == 255);
        return true;
    }
};

class BenchWindow : public MainWindow
{
public:
    QElapsedTimer finishedAt;   // started when the run's end reaches the GUI thread

protected:
    FilloraWorker *makeWorker() override
    {
        auto *run = new InstantWorker(document, &progress);
        // Connected before the window's own slot, so it runs first.
        connect(run, &FilloraWorker::finished, this, [this] { finishedAt.start(); }, Qt::QueuedConnection);
        return run;
    }
};

void sendMouse(QWidget *view, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, pos, pos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// Lets the window handle what is queued, its repaints included.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// One marker stroke of 20 segments in widget coordinates, each event followed by
// the repaint a user would see.
void drawStroke(MainView *view, const QPointF &start)
{
    sendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    settle();
    QPointF p = start;
    for (int i = 1; i <= segmentsPerStroke; ++i) {
        p = start + QPointF(i * 12, 25 * std::sin(i * 0.4));
        sendMouse(view, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        settle();
    }
    sendMouse(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    settle();
}

// Where the n-th listed stroke starts: spread over the lower part of the photo.
QPointF strokeStart(const MainView *view, const QSize &photo, int n)
{
    const QPointF image(photo.width() * (0.1 + 0.55 * ((n * 7) % 11) / 10.0),
                        photo.height() * (0.35 + 0.5 * ((n * 3) % 17) / 16.0));
    return view->offset + image * double(view->zoom);
}

struct Options
{
    QString photo;
    int runs = 5;
    bool wandGiven = false;
    QPoint wand;
};

bool parse(const QStringList &args, Options &options)
{
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--wand") && i + 1 < args.size()) {
            const QStringList xy = args[++i].split(QLatin1Char(','));
            if (xy.size() != 2)
                return false;
            options.wand = QPoint(xy[0].toInt(), xy[1].toInt());
            options.wandGiven = true;
        } else if (options.photo.isEmpty()) {
            options.photo = args[i];
        } else {
            options.runs = std::max(1, args[i].toInt());
        }
    }
    return !options.photo.isEmpty();
}

void print(const char *step, const std::vector<double> &times)
{
    std::printf("%s %.1f ms\n", step, median(times));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options)) {
        std::fprintf(stderr, "usage: window_bench PHOTO [RUNS] [--wand X,Y]\n");
        return 1;
    }

    // The bench's settings live and die with it; no Welcome dialog, no recent files kept.
    QTemporaryDir scratch;
    QCoreApplication::setOrganizationName(QStringLiteral("Sumbrek"));
    QCoreApplication::setApplicationName(QStringLiteral("Fillora7"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (const auto format : {QSettings::IniFormat, QSettings::NativeFormat}) {
        QSettings::setPath(format, QSettings::UserScope, scratch.path() + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, scratch.path() + QStringLiteral("/system"));
    }
    QSettings().setValue(QStringLiteral("Settings/ShowWelcomeScreen"), false);

    // A message (a snapshot that could not be written, say) would wait for an answer
    // for ever: it is printed, closed, and the figures are not taken.
    QTimer messageWatch;
    QObject::connect(&messageWatch, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<MessageDlg *>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "window_bench: the window said \"%s\"\n", qPrintable(box->label->text()));
            std::exit(1);
        }
    });
    messageWatch.start(200);

    BenchWindow window;
    window.resize(1600, 1000);
    window.show();
    settle();
    MainView *view = window.view;
    const int runs = options.runs;

    std::vector<double> open;
    for (int run = 0; run < runs; ++run) {
        open.push_back(millisecondsOf([&] {
            window.loadFile(options.photo);
            settle();
        }));
        if (!window.document) {
            std::fprintf(stderr, "window_bench: cannot open %s\n", qPrintable(options.photo));
            return 1;
        }
    }
    print("open", open);

    Document *document = window.document;
    const QSize photo = document->imageLayer->image->size();
    for (int n = 0; n < listedStrokes; ++n)
        drawStroke(view, strokeStart(view, photo, n));

    std::vector<double> stroke, undo, redo;
    for (int run = 0; run < runs; ++run) {
        const QPointF start = strokeStart(view, photo, listedStrokes + run);
        stroke.push_back(millisecondsOf([&] { drawStroke(view, start); }));
        undo.push_back(millisecondsOf([&] {
            window.undoAct->trigger();
            settle();
        }));
        redo.push_back(millisecondsOf([&] {
            window.redoAct->trigger();
            settle();
        }));
        window.undoAct->trigger();
        settle();
    }
    print("stroke", stroke);
    print("undo", undo);
    print("redo", redo);

    const QPoint seed = options.wandGiven ? options.wand : QPoint(photo.width() / 2, photo.height() / 20);
    window.magicWandAct->trigger();
    std::vector<double> wand;
    for (int run = 0; run < runs; ++run) {
        const QPointF at = view->offset + QPointF(seed) * double(view->zoom);
        wand.push_back(millisecondsOf([&] {
            sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            settle();
        }));
        sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        window.undoAct->trigger();
        settle();
    }
    print("wand", wand);
    window.markerAct->trigger();

    std::vector<double> repaint;
    for (int run = 0; run < runs; ++run)
        repaint.push_back(millisecondsOf([&] { view->repaint(); }));
    print("repaint", repaint);

    std::vector<double> commit;
    for (int run = 0; run < runs; ++run) {
        window.finishedAt.invalidate();
        window.fillora();
        // The run's end reaches the window as two queued calls, posted one after the
        // other by the worker thread: wait for the window's own as well.
        while (!window.finishedAt.isValid() || window.worker)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
        commit.push_back(window.finishedAt.nsecsElapsed() / 1e6);
        window.undoAct->trigger();
        settle();
    }
    print("commit", commit);

    // As the window's Save writes: back in the loaded format, with the kept metadata.
    const QImage &source = *document->imageLayer->image;
    const QImage written = source.format() == window.loadedFormat ? source : source.convertToFormat(window.loadedFormat);
    for (const char *format : {"jpeg", "png"}) {
        const QString target = scratch.filePath(QStringLiteral("saved.") + QLatin1String(format));
        std::vector<double> save;
        for (int run = 0; run < runs; ++run)
            save.push_back(millisecondsOf([&] { saveImageFile(written, target, 85, window.metadata); }));
        print(qPrintable(QStringLiteral("save-") + QLatin1String(format)), save);
    }

    std::printf("peak resident memory %.0f MB\n", peakResidentMegabytes());
    window.setWindowModified(false);
    return 0;
}
