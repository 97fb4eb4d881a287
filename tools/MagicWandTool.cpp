#include "tools/MagicWandTool.h"

#include "tools/ColorFlood.h"

#include "document/Document.h"
#include "document/HugePages.h"
#include "document/ImageLayer.h"
#include "document/MemoryText.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleImageAction.h"
#include "document/Settings.h"
#include "document/ValueBoundingRect.h"
#include "document/WaitCursor.h"
#include "view/MainView.h"

#include <QMouseEvent>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <new>

namespace {

// The closing and the dilation reach 4 pixels past the flooded region; past 6 the
// work area's own border cannot change what they give.
constexpr int morphologyMargin = 6;

// 255 in mask where the flood joined the pixel; mask covers the part of the bordered
// mask that starts at origin.
void markRegion(const ColorFlood &flood, const QRect &region, const cv::Point &origin, cv::Mat &mask)
{
    for (int y = region.top(); y <= region.bottom(); ++y) {
        uchar *out = mask.ptr<uchar>(y + 1 - origin.y) + 1 - origin.x;
        for (int x = region.left(); x <= region.right(); ++x) {
            if (flood.joined(x, y))
                out[x] = 255;
        }
    }
}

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
    cv::Point origin;
    const cv::Mat mask = selectionMask(photo, seed, origin);
    const cv::Rect r = valueBoundingRect(mask, 255);
    if (r.width < 1 || r.height < 1)
        return;
    const QImage bits = packBits(mask, r);
    // The mask has a one-pixel frame around the photo.
    const QRect area(origin.x + r.x - 1, origin.y + r.y - 1, r.width, r.height);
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

cv::Mat MagicWandTool::selectionMask(const QImage &photo, const QPoint &seed, cv::Point &origin) const
{
    cv::Mat planes = allocateMatrix(2 * photo.height(), ColorFlood::bytesPerRow(photo.width()));
    // A negative distance would select nothing sensible; a hand-edited setting must not matter.
    ColorFlood flood(photo, std::clamp(tolerance, 0, 255), planes);
    const QRect region = flood.fill(seed);

    const QRect bordered(0, 0, photo.width() + 2, photo.height() + 2);
    const QRect work = region.translated(1, 1).adjusted(-morphologyMargin, -morphologyMargin,
                                                         morphologyMargin, morphologyMargin) & bordered;
    origin = cv::Point(work.x(), work.y());
    cv::Mat mask = allocateMatrix(work.height(), work.width());
    markRegion(flood, region, origin, mask);
    planes.release();

    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5), cv::Point(2, 2));
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
                     cv::morphologyDefaultBorderValue());
    cv::threshold(mask, mask, 128, 255, cv::THRESH_BINARY);
    cv::morphologyEx(mask, mask, cv::MORPH_DILATE, kernel, cv::Point(-1, -1), 1,
                     cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    return mask;
}

QImage MagicWandTool::packBits(const cv::Mat &mask, const cv::Rect &r) const
{
    QImage bits = allocateBits(QSize(r.width, r.height));
    if (bits.isNull())
        throw std::bad_alloc();
    bits.fill(0);
    for (int i = 0; i < r.height; ++i) {
        const uchar *in = mask.ptr<uchar>(r.y + i) + r.x;
        uchar *out = bits.scanLine(i);
        for (int j = 0; j < r.width; ++j) {
            if (in[j] == 255)
                out[j >> 3] |= uchar(0x80 >> (j & 7));
        }
    }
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
