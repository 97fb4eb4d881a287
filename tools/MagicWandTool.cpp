#include "tools/MagicWandTool.h"

#include "document/Document.h"
#include "document/ImageConversions.h"
#include "engine/ValueBoundingRect.h"
#include "document/Scribble.h"
#include "document/ImageLayer.h"
#include "document/ScribbleImageAction.h"
#include "document/ScribbleChangeCommand.h"
#include "document/Settings.h"
#include "document/WaitCursor.h"
#include "view/MainView.h"

#include <QMouseEvent>

#include <opencv2/imgproc.hpp>

#include <algorithm>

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
    auto *layer = qobject_cast<Scribble *>(view->currentLayer);
    Document *document = view->document;
    if (!layer || !document || !document->imageLayer || !document->imageLayer->image)
        return;
    const QImage &photo = *document->imageLayer->image;
    const QPoint seed = event->pos();
    if (!photo.rect().contains(seed))
        return;

    const WaitCursor busy;
    const cv::Mat mask = selectionMask(photo, seed);
    const cv::Rect r = valueBoundingRect(mask, 255);
    const QImage bitmap = matRegionToImage(mask, r, color);
    if (bitmap.isNull())
        return;
    // The mask has a one-pixel frame around the photo.
    const QRect area(r.x - 1, r.y - 1, r.width, r.height);
    document->undoStack.push(
        new ScribbleChangeCommand(layer, new ScribbleImageAction(bitmap, area)));
}

void MagicWandTool::mouseMoveEvent(QMouseEvent *)
{
}

void MagicWandTool::mouseReleaseEvent(QMouseEvent *)
{
}

cv::Mat MagicWandTool::selectionMask(const QImage &photo, const QPoint &seed) const
{
    cv::Mat pixels;
    imageToMat(photo, pixels);
    cv::Mat mask = cv::Mat::zeros(pixels.rows + 2, pixels.cols + 2, CV_8UC1);

    // A negative distance makes OpenCV throw; a hand-edited setting must not do that.
    const double t = std::clamp(tolerance, 0, 255);
    const int flags = 4 | (255 << 8) | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY;
    cv::floodFill(pixels, mask, cv::Point(seed.x(), seed.y()), cv::Scalar(0), nullptr,
                  cv::Scalar(t, t, t, 0), cv::Scalar(t, t, t, 0), flags);

    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5), cv::Point(2, 2));
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
                     cv::morphologyDefaultBorderValue());
    cv::threshold(mask, mask, 128, 255, cv::THRESH_BINARY);
    cv::morphologyEx(mask, mask, cv::MORPH_DILATE, kernel, cv::Point(-1, -1), 1,
                     cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    return mask;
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
