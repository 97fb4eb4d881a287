// Drives the real main window offscreen on a photo, as a user would, through the
// view's input events, and prints the median of RUNS for each step:
//
//   window_bench PHOTO [RUNS] [--wand X,Y] [--mask FILE]
//
//   open       file to the first paint at the fit zoom
//   stroke     one marker stroke of 20 segments with 50 strokes already listed,
//              press to the repaint after the release
//   undo, redo of that stroke, to the repaint
//   wand       a magic-wand click at X,Y of the photo (default: the middle of its
//              top tenth, where skies are), to the repaint
//   repaint    a full repaint at the fit zoom
//   commit     a finished fill's result made into its undo step, to the repaint
//   fill-undo, fill-redo  of a fill, to the repaint, for two masks: "blob", one blob
//              of about 5 % of the photo (FILE, white or red marks, scaled to the
//              photo when its size differs; without it an ellipse), and "stroke",
//              one long thick stroke of about 20 %; each with its own commit
//   save-jpeg, save-png
//
// and the peak resident memory. Settings go to a scratch folder; the photo itself is
// never written.

#include "bench/BenchTiming.h"
#include "bench/MaskFile.h"

#include "app/ImageFiles.h"
#include "app/MainWindow.h"
#include "app/MessageDlg.h"
#include "document/Document.h"
#include "document/ImageLayer.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleImageAction.h"
#include "engine/FilloraWorker.h"
#include "engine/LevelMats.h"
#include "view/MainView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QUndoStack>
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
    QString mask;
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
        } else if (args[i] == QLatin1String("--mask") && i + 1 < args.size()) {
            options.mask = args[++i];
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

// A mask image in the layer's colours: opaque red where marked, transparent elsewhere.
QImage redMarks(const QImage &marks)
{
    QImage mask(marks.size(), QImage::Format_ARGB32);
    for (int y = 0; y < marks.height(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(marks.constScanLine(y));
        QRgb *to = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < marks.width(); ++x)
            to[x] = qAlpha(from[x]) >= 128 && isMarkedPixel(from[x]) ? 0xFFFF0000u : 0u;
    }
    return mask;
}

// The blob: the mask file at the photo's size, or an ellipse of 5 % of the photo.
QImage blobMask(const QString &fileName, const QSize &photo)
{
    if (!fileName.isEmpty()) {
        QImage marks(fileName);
        if (marks.isNull())
            return QImage();
        if (marks.size() != photo)
            marks = marks.scaled(photo, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return redMarks(marks.convertToFormat(QImage::Format_ARGB32));
    }
    QImage marks(photo, QImage::Format_ARGB32);
    marks.fill(Qt::transparent);
    const double a = 0.15 * photo.width();
    const double b = 0.05 * photo.width() * photo.height() / (M_PI * a);
    QPainter painter(&marks);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFFF0000u));
    painter.drawEllipse(QPointF(0.5 * photo.width(), 0.6 * photo.height()), a, b);
    return marks;
}

// A long stroke of a sixth of the photo's height waving across it: about 20 %.
QImage strokeMask(const QSize &photo)
{
    QImage marks(photo, QImage::Format_ARGB32);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setPen(QPen(QColor(0xFFFF0000u), photo.height() / 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF wave;
    for (int i = 0; i <= 100; ++i) {
        const double x = photo.width() * (0.05 + 0.9 * i / 100.0);
        wave << QPointF(x, photo.height() * (0.5 + 0.22 * std::sin(i * 0.09)));
    }
    painter.drawPolyline(wave);
    return marks;
}

double markedShare(const QImage &mask)
{
    qint64 marked = 0;
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            marked += row[x] == 0xFFFF0000u;
    }
    return double(marked) / (double(mask.width()) * mask.height());
}

QRect markedRect(const QImage &mask)
{
    QRect marked;
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            if (row[x] == 0xFFFF0000u)
                marked |= QRect(x, y, 1, 1);
        }
    }
    return marked;
}

// Runs a fill that finishes at once and returns the milliseconds from its end
// reaching the GUI thread to the repaint after its undo step was pushed.
double fillAndCommit(BenchWindow &window)
{
    window.finishedAt.invalidate();
    window.fillora();
    // The run's end reaches the window as two queued calls, posted one after the
    // other by the worker thread: wait for the window's own as well.
    while (!window.finishedAt.isValid() || window.worker)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
    return window.finishedAt.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options)) {
        std::fprintf(stderr, "usage: window_bench PHOTO [RUNS] [--wand X,Y] [--mask FILE]\n");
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
        commit.push_back(fillAndCommit(window));
        window.undoAct->trigger();
        settle();
    }
    print("commit", commit);

    // Each mask alone on a cleared layer, filled once, then its fill undone and redone.
    window.clearAll();
    settle();
    const QImage masks[] = {blobMask(options.mask, photo), strokeMask(photo)};
    const char *maskNames[] = {"blob", "stroke"};
    for (int m = 0; m < 2; ++m) {
        const QImage &mask = masks[m];
        const QRect marked = mask.isNull() ? QRect() : markedRect(mask);
        if (!marked.isValid()) {
            std::fprintf(stderr, "window_bench: no %s mask\n", maskNames[m]);
            return 1;
        }
        std::printf("%s mask: %.1f %% of the photo, rectangle %dx%d\n", maskNames[m], 100.0 * markedShare(mask),
                    marked.width(), marked.height());
        document->undoStack.push(new ScribbleChangeCommand(document->mask, new ScribbleImageAction(mask.copy(marked), marked)));
        settle();
        const double committed = fillAndCommit(window);
        std::vector<double> fillUndo, fillRedo;
        for (int run = 0; run < runs; ++run) {
            fillUndo.push_back(millisecondsOf([&] {
                window.undoAct->trigger();
                settle();
            }));
            fillRedo.push_back(millisecondsOf([&] {
                window.redoAct->trigger();
                settle();
            }));
        }
        print(qPrintable(QStringLiteral("commit %1").arg(QLatin1String(maskNames[m]))), {committed});
        print(qPrintable(QStringLiteral("fill-undo %1").arg(QLatin1String(maskNames[m]))), fillUndo);
        print(qPrintable(QStringLiteral("fill-redo %1").arg(QLatin1String(maskNames[m]))), fillRedo);
        window.undoAct->trigger();   // the fill
        window.undoAct->trigger();   // the mask
        settle();
    }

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
