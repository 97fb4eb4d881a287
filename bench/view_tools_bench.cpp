// Times the canvas and the tools on a 24-megapixel photo in a 1280 x 800 view: one
// magic-wand click (and its steps), one marker segment while dragging at zoom 1 and at
// the fit zoom (the segment painted into the layer and the repaint of its area), a
// full repaint at the fit zoom, and a 200-point free-hand lasso. Prints medians.

#include "bench/BenchTiming.h"
#include "bench/SyntheticPhoto.h"

#include "document/Document.h"
#include "document/Donor.h"
#include "document/ImageConversions.h"
#include "document/ImageLayer.h"
#include "document/Scribble.h"
#include "document/ValueBoundingRect.h"
#include "tools/LassoTool.h"
#include "tools/MagicWandTool.h"
#include "tools/MarkerTool.h"
#include "view/MainView.h"

#include <QApplication>
#include <QMouseEvent>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// 6000 x 4000 pixels, the 24 megapixels the benchmark measures.
constexpr int photoWidth = 6000;
constexpr int photoHeight = 4000;

// Counts the paint events the view receives, to show that repaints really happen.
class PaintCounter : public QObject
{
public:
    // Reset after each marker report, so every count covers one drag.
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 only for paint events. Returning false lets the view still handle
        // every event.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Global so that benchMarker can read and reset it. main sets it before the first marker run.
PaintCounter *paintCounter = nullptr;

void sendMouse(MainView &view, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The same point is used as local, window and screen position without any mapping, so callers
    // pass widget coordinates.
    QMouseEvent event(type, pos, pos, pos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// Lets the view paint what the last event asked for.
void paintPending()
{
    // sendEvent delivers the mouse event synchronously and only queues the update. Timing this
    // call on its own therefore separates the repaint from the painting into the layer.
    QApplication::processEvents();
}

// One marker drag across the view in short segments; times each segment's move
// event (painting into the layer) and the repaint that follows separately.
void benchMarker(MainView &view, Document &document, const char *label)
{
    std::vector<double> paint, repaint, total;
    // The drag starts at (200, 200) and makes 120 moves of 7 px to the right with a 40 px sine
    // wobble, ending 840 px further on. The release comes at +850.
    const QPointF start(200, 200);
    sendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    paintPending();
    for (int i = 1; i <= 120; ++i) {
        const QPointF p = start + QPointF(i * 7, 40 * std::sin(i * 0.2));
        // As in real drags, a move event carries no button of its own, only the held LeftButton in
        // buttons.
        const double a = millisecondsOf([&] { sendMouse(view, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); });
        const double b = millisecondsOf(paintPending);
        paint.push_back(a);
        repaint.push_back(b);
        total.push_back(a + b);
    }
    // The release is timed together with its repaint.
    const double push = millisecondsOf([&] {
        sendMouse(view, QEvent::MouseButtonRelease, start + QPointF(850, 0), Qt::LeftButton, Qt::NoButton);
        paintPending();
    });
    std::printf("%s (%d paint events)\n", label, paintCounter->paints);
    paintCounter->paints = 0;
    report("  segment, total", total);
    report("  segment, painted into the layer", paint);
    report("  segment, repaint of its area", repaint);
    report("  release (push, full re-render, repaint)", {push});
    // Undoing the stroke returns the layer to the same state for the next drag.
    document.undoStack.undo();
    paintPending();
}

void benchMagicWandSteps(const QImage &photo, const QPoint &seed)
{
    // These steps repeat the wand's pipeline with direct OpenCV calls, so each one can be timed
    // separately.
    std::vector<double> toMat, reused, fill, close, threshold, dilate, bounds, bitmap;
    for (int run = 0; run < 5; ++run) {
        cv::Mat pixels;
        // The first conversion allocates the matrix. The second one below reuses it.
        toMat.push_back(millisecondsOf([&] { imageToMat(photo, pixels); }));
        // For comparison: the same conversion into a matrix whose memory is already
        // mapped. The difference is the cost of faulting in a fresh 72 MB buffer.
        reused.push_back(millisecondsOf([&] { imageToMat(photo, pixels); }));
        cv::Mat mask;
        const int t = 30;
        fill.push_back(millisecondsOf([&] {
            // cv::floodFill needs a mask 2 pixels larger in each dimension. The flags ask for
            // 4-connectivity, write 255 into the mask, compare each pixel with the seed rather
            // than its neighbour, and leave the pixels unchanged. The tolerance is 30 per channel
            // in both directions.
            mask = cv::Mat::zeros(pixels.rows + 2, pixels.cols + 2, CV_8UC1);
            cv::floodFill(pixels, mask, cv::Point(seed.x(), seed.y()), cv::Scalar(0), nullptr,
                          cv::Scalar(t, t, t, 0), cv::Scalar(t, t, t, 0),
                          4 | (255 << 8) | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY);
        }));
        // A 5 x 5 rectangle anchored at its centre, shared by the closing and the dilation.
        const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5), cv::Point(2, 2));
        close.push_back(millisecondsOf([&] { cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel); }));
        // After the closing, values above 128 become 255 and all others 0.
        threshold.push_back(millisecondsOf([&] { cv::threshold(mask, mask, 128, 255, cv::THRESH_BINARY); }));
        dilate.push_back(millisecondsOf([&] { cv::morphologyEx(mask, mask, cv::MORPH_DILATE, kernel); }));
        cv::Rect r;
        // Finds the bounds of the 255 pixels. Only that region is then turned into an image in
        // maskColor.
        bounds.push_back(millisecondsOf([&] { r = valueBoundingRect(mask, 255); }));
        bitmap.push_back(millisecondsOf([&] { matRegionToImage(mask, r, maskColor); }));
    }
    report("  imageToMat into a fresh matrix (as a click)", toMat);
    report("  imageToMat into a mapped matrix (comparison)", reused);
    report("  mask allocation and flood fill", fill);
    report("  closing", close);
    report("  threshold", threshold);
    report("  dilation", dilate);
    report("  valueBoundingRect", bounds);
    report("  matRegionToImage", bitmap);
}

// Times only the press. The release and the undo are outside the measurement.
void benchMagicWand(MainView &view, Document &document, const QPoint &seed, const char *label)
{
    MagicWandTool wand(&view);
    view.setTool(&wand);
    std::vector<double> click;
    // Photo coordinates become widget coordinates through the view's offset and zoom, computed
    // once because the zoom does not change during the runs.
    const QPointF at = view.offset + QPointF(seed) * double(view.zoom);
    for (int run = 0; run < 5; ++run) {
        click.push_back(millisecondsOf([&] {
            sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        }));
        sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        paintPending();
        // Undoing the selection gives each click the same starting layer.
        document.undoStack.undo();
        paintPending();
    }
    std::printf("%s\n", label);
    report("  click (press handler, push included)", click);
    // The step timings use the document's own image and the same seed, in photo coordinates.
    benchMagicWandSteps(*document.imageLayer->image, seed);
    // The view no longer points to the tool once this local goes out of scope.
    view.setTool(nullptr);
}

void benchLasso(MainView &view, Document &document)
{
    LassoTool lasso(&view);
    view.setTool(&lasso);
    std::vector<double> whole, moves, release;
    // The centre of the 1280 x 800 view.
    const QPointF centre(640, 400);
    for (int run = 0; run < 5; ++run) {
        double moveTime = 0;
        double releaseTime = 0;
        whole.push_back(millisecondsOf([&] {
            sendMouse(view, QEvent::MouseButtonPress, centre + QPointF(300, 0), Qt::LeftButton, Qt::LeftButton);
            paintPending();
            // The press at angle 0, these 198 moves and the release make the 200 points. The path
            // is an ellipse of 300 by 250 px with a five-lobed ripple of 10 % on its vertical
            // radius.
            for (int i = 1; i < 199; ++i) {
                const double a = i * 2 * M_PI / 200;
                const QPointF p = centre + QPointF(300 * std::cos(a), 250 * std::sin(a) * (1 + 0.1 * std::sin(5 * a)));
                moveTime += millisecondsOf([&] {
                    sendMouse(view, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
                    paintPending();
                });
            }
            releaseTime = millisecondsOf([&] {
                sendMouse(view, QEvent::MouseButtonRelease, centre + QPointF(300, -5), Qt::LeftButton, Qt::NoButton);
                paintPending();
            });
        }));
        // The mean per move, since 198 moves went into moveTime.
        moves.push_back(moveTime / 198);
        release.push_back(releaseTime);
        document.undoStack.undo();
        paintPending();
    }
    std::printf("free-hand lasso, 200 points at the fit zoom\n");
    report("  whole gesture", whole);
    report("  one move with its overlay repaint (mean)", moves);
    report("  release (push, full re-render, repaint)", release);
    view.setTool(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QImage *photo = nullptr;
    // Only the creation of the synthetic photo is timed. The Document receives the raw pointer.
    const double made = millisecondsOf([&] { photo = new QImage(syntheticPhoto(photoWidth, photoHeight)); });
    std::printf("synthetic %dx%d photo made in %.0f ms\n", photoWidth, photoHeight, made);
    Document document(photo);
    MainView view;
    view.resize(1280, 800);
    view.show();
    view.setDocument(&document);
    // The first paint happens before the counter is installed, so the first marker report counts
    // only its own paints.
    paintPending();
    PaintCounter counter;
    paintCounter = &counter;
    view.installEventFilter(&counter);

    MarkerTool marker(&view, 40);
    view.setTool(&marker);
    view.normalSize();
    paintPending();
    benchMarker(view, document, "marker, size 40, zoom 1");
    view.zoomToFit();
    paintPending();
    std::printf("fit zoom %.4f\n", view.zoom);
    benchMarker(view, document, "marker, size 40, fit zoom (stroke width 187 image pixels)");

    std::vector<double> repaint;
    // repaint() paints synchronously, so each time covers a whole paint.
    for (int i = 0; i < 15; ++i)
        repaint.push_back(millisecondsOf([&] { view.repaint(); }));
    report("full repaint at the fit zoom", repaint);
    // The donor is shown only for the second series, which measures its extra cost, and is hidden
    // again afterwards.
    document.donor->setVisible(true);
    repaint.clear();
    for (int i = 0; i < 15; ++i)
        repaint.push_back(millisecondsOf([&] { view.repaint(); }));
    report("full repaint at the fit zoom, donor shown", repaint);
    document.donor->setVisible(false);

    // No tool is active between the measurements, and each wand run installs its own.
    view.setTool(nullptr);
    // Seeds are in photo coordinates: near the top for the sky, and on the house for a small
    // region.
    benchMagicWand(view, document, QPoint(3000, 400), "magic wand on the sky (large region)");
    benchMagicWand(view, document, QPoint(4300, 2500), "magic wand on the house wall (small region)");
    benchLasso(view, document);
    // The view drops its document before the locals are destroyed.
    view.setDocument(nullptr);
    return 0;
}
