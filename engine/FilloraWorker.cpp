#include "engine/FilloraWorker.h"

#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/HugePages.h"
#include "document/ImageConversions.h"
#include "document/ImageLayer.h"
#include "document/MemoryText.h"
#include "document/Scribble.h"
#include "engine/EngineMask.h"
#include "engine/LevelMats.h"
#include "engine/LevelProgress.h"
#include "engine/Pyramid.h"
#include "engine/ThreadStarts.h"

#include <opencv2/core.hpp>

#include <future>
#include <limits>
#include <new>
#include <system_error>

namespace {

const char unknownErrorText[] = "Unknown Error!";

QImage copyOf(const Layer *layer)
{
    return layer && layer->image ? *layer->image : QImage();
}

// Encodes the snapshot on a thread of its own, beside the engine; on this thread
// when no thread can be started. The future's destructor waits for the thread, so
// that no path out of the run leaves it behind.
std::future<RegionSnapshot> takeSnapshotBeside(const QImage &image, const QRect &rect)
{
    try {
        return std::async(std::launch::async, RegionSnapshot::take, image, rect);
    } catch (const std::system_error &) {
        std::promise<RegionSnapshot> taken;
        taken.set_value(RegionSnapshot::take(image, rect));
        return taken.get_future();
    }
}

} // namespace

FilloraWorker::FilloraWorker(Document *document, LevelProgress *progress)
    : document(document)
    , progress(progress)
{
    if (!document)
        return;
    photo = copyOf(document->imageLayer);
    maskImage = copyOf(document->mask);
    donorImage = copyOf(document->donor);
    guideImage = copyOf(document->guides);
    hasGuides = document->guides && !document->guides->lines.isEmpty();
    snapshotRect = document->mask ? document->mask->bounds : QRect();
    historyIndex = document->undoStack.index();
}

FilloraWorker::~FilloraWorker() = default;

QString FilloraWorker::outOfMemoryText()
{
    return ::outOfMemoryText();
}

void FilloraWorker::doWork()
{
    if (cancelled) {
        emit finished();
        return;
    }
    emit started();
    try {
        run();
    } catch (const std::bad_alloc &) {
        result = QImage();
        emit error(outOfMemoryText());
    } catch (const cv::Exception &failure) {
        // OpenCV reports a matrix it cannot allocate as an error of its own.
        result = QImage();
        emit error(failure.code == cv::Error::StsNoMem ? outOfMemoryText() : QString::fromLatin1(unknownErrorText));
    } catch (const std::exception &failure) {
        // A thread the system refuses is one more resource the run cannot get.
        result = QImage();
        emit error(ThreadStarts::isThreadFailure(failure) ? outOfMemoryText()
                                                          : QString::fromLatin1(unknownErrorText));
    } catch (...) {
        result = QImage();
        emit error(QString::fromLatin1(unknownErrorText));
    }
    releaseInputs();
    emit finished();
}

// The photo's pixels stay shared with the document's until now: the paste of the
// result must not find them shared and copy the whole photo on the GUI thread.
void FilloraWorker::releaseInputs()
{
    photo = QImage();
    maskImage = QImage();
    donorImage = QImage();
    guideImage = QImage();
}

void FilloraWorker::cancel()
{
    cancelled = true;
}

bool FilloraWorker::runEngine(const LevelMats &input)
{
    return runPyramid(input, progress, &cancelled);
}

// On huge pages, like the engine's matrices: the first touch of a fresh
// photo-sized buffer otherwise costs a page fault per 4 KB.
QImage FilloraWorker::allocateResult(const QSize &size) const
{
    if (size.isEmpty())
        return QImage(size, QImage::Format_ARGB32);
    if (size.width() > std::numeric_limits<int>::max() / 4)
        return QImage();
    const int bytesPerLine = size.width() * 4;
    void *data = allocateHugePages(static_cast<size_t>(bytesPerLine) * size.height());
    if (!data)
        return QImage();
    return QImage(static_cast<uchar *>(data), size.width(), size.height(), bytesPerLine,
                  QImage::Format_ARGB32, freeHugePages, data);
}

void FilloraWorker::run()
{
    std::future<RegionSnapshot> before = takeSnapshotBeside(photo, snapshotRect);
    cv::Mat image = emptyHugePageMat();
    imageToMat(photo, image);
    cv::Mat mask = emptyHugePageMat();
    maskToMat(maskImage, donorImage, mask);
    LevelMats input{&image, &mask, nullptr};
    if (progress) {
        progress->percent = 0;
        progress->level = 0;
        progress->levelCount = 1;
    }
    cv::Mat guide = emptyHugePageMat();
    if (hasGuides) {
        imageToMat(guideImage, guide);
        input.guide = &guide;
    }
    const bool ok = runEngine(input);
    if (cancelled || !ok)
        return;
    result = composeResult(image, mask);
    afterSnapshot = RegionSnapshot::take(result, snapshotRect);
    beforeSnapshot = before.get();
}

// The filled photo as an ARGB32 image: filled pixels opaque, every pixel outside the
// hole exactly as the photo had it, so transparency outside the marks survives.
QImage FilloraWorker::composeResult(const cv::Mat &filled, const cv::Mat &mask) const
{
    QImage image = allocateResult(photo.size());
    if (image.isNull() || image.size() != photo.size())
        throw std::bad_alloc();
    matToImage(filled, image);
    if (!photo.hasAlphaChannel())
        return image;   // opaque photo: outside the hole the colours already agree
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *original = reinterpret_cast<const QRgb *>(photo.constScanLine(y));
        const uchar *coding = mask.ptr<uchar>(y);
        QRgb *target = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool wasHole = coding[x] == 255 || coding[x] == 1;
            if (!wasHole)
                target[x] = original[x];
        }
    }
    return image;
}
