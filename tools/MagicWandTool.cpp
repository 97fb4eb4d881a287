#include "tools/MagicWandTool.h"

#include "tools/BitSelection.h"
#include "tools/ColorFlood.h"

#include "document/Document.h"
#include "document/HugePages.h"
#include "document/ImageLayer.h"
#include "document/MemoryText.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleImageAction.h"
#include "document/Settings.h"
#include "document/WaitCursor.h"
#include "view/MainView.h"

#include <QMouseEvent>

#include <algorithm>
#include <new>

namespace {

// The closing and the dilation reach 4 pixels past the flooded region; past 6 the
// band's own edges cannot change what they give.
constexpr int morphologyMargin = 6;

} // namespace

MagicWandTool::MagicWandTool(MainView *view)
    : LayerTool(view)
    , tolerance(Settings::magicWandTolerance())
{
}

QCursor MagicWandTool::cursor() const
{
    return QCursor(Qt::CrossCursor);
}

void MagicWandTool::setTolerance(int value)
{
    tolerance = value;
}

void MagicWandTool::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Document *document = view->document;
    if (!qobject_cast<Scribble *>(view->currentLayer) || !document || !document->imageLayer
        || !document->imageLayer->image)
        return;
    const QImage &photo = *document->imageLayer->image;
    const QPoint seed = event->pos();
    if (!photo.rect().contains(seed))
        return;
    try {
        const WaitCursor busy;
        addSelection(photo, seed);
    } catch (const std::bad_alloc &) {
        emit error(outOfMemoryText());
    } catch (const cv::Exception &) {
        // OpenCV reports its own allocation failures this way.
        emit error(outOfMemoryText());
    }
}

void MagicWandTool::addSelection(const QImage &photo, const QPoint &seed)
{
    QRect area;
    const QImage bits = selectionBits(photo, seed, area);
    if (bits.isNull())
        return;
    auto *layer = qobject_cast<Scribble *>(view->currentLayer);
    view->document->undoStack.push(
        new ScribbleChangeCommand(layer, new ScribbleImageAction(bits, color, area)));
}

void MagicWandTool::mouseMoveEvent(QMouseEvent *)
{
}

void MagicWandTool::mouseReleaseEvent(QMouseEvent *)
{
}

cv::Mat MagicWandTool::allocateMatrix(int rows, int cols) const
{
    // Fresh memory in 4 KB pages costs a fault per page at its first touch.
    cv::Mat mat = hugePageMat(cv::Size(cols, rows), CV_8UC1);
    mat = cv::Scalar(0);
    return mat;
}

QImage MagicWandTool::allocateBits(const QSize &size) const
{
    return QImage(size, QImage::Format_Mono);
}

QImage MagicWandTool::selectionBits(const QImage &photo, const QPoint &seed, QRect &area) const
{
    cv::Mat floodPlanes = allocateMatrix(2 * photo.height(), ColorFlood::bytesPerRow(photo.width()));
    // A negative distance would select nothing sensible; a hand-edited setting must not matter.
    ColorFlood flood(photo, std::clamp(tolerance, 0, 255), floodPlanes);
    const QRect region = flood.fill(seed);

    // Rows of the bordered mask (one pixel of frame around the photo) near the region.
    const int maskWidth = photo.width() + 2;
    const int top = std::max(0, region.top() + 1 - morphologyMargin);
    const int bottom = std::min(photo.height() + 1, region.bottom() + 1 + morphologyMargin);
    cv::Mat planes = allocateMatrix(2 * (bottom - top + 1), BitSelection::bytesPerRow(maskWidth));
    BitSelection selection(planes, maskWidth, top, bottom - top + 1);
    selection.takeJoined(flood);
    floodPlanes.release();
    selection.close();
    selection.dilate();

    const cv::Rect r = selection.boundingRect();
    if (r.width < 1 || r.height < 1)
        return QImage();
    QImage bits = allocateBits(QSize(r.width, r.height));
    if (bits.isNull())
        throw std::bad_alloc();
    selection.pack(r, bits);
    // The mask's frame shifts it one pixel against the photo.
    area = QRect(r.x - 1, r.y - 1, r.width, r.height);
    return bits;
}

QImage matRegionToImage(const cv::Mat &mask, const cv::Rect &r, QRgb color)
{
    // Both sides must be positive: an empty search result has width and height -1.
    if (r.width < 1 || r.height < 1)
        return QImage();
    QImage image(r.width, r.height, QImage::Format_ARGB32);
    for (int i = 0; i < r.height; ++i) {
        const uchar *in = mask.ptr<uchar>(r.y + i) + r.x;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(i));
        for (int j = 0; j < r.width; ++j)
            out[j] = in[j] == 255 ? color : 0;
    }
    return image;
}
