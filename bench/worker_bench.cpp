// Times a whole fill-worker run on a document, next to the conversions it makes,
// so the cost around the engine is visible:
//
//   worker_bench PHOTO MASK [RUNS]
//
// MASK marks the hole where a pixel's red, green or blue is at least 128; the
// donor is the document's automatic rectangle, as in the application.

#include "bench/BenchTiming.h"
#include "bench/MaskFile.h"
#include "document/Document.h"
#include "document/Donor.h"
#include "document/ImageConversions.h"
#include "document/ImageLayer.h"
#include "document/ImageRegions.h"
#include "document/LayerColors.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleImageAction.h"
#include "engine/EngineMask.h"
#include "engine/FilloraWorker.h"
#include "engine/LevelProgress.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

// The mask file as a stroke image in the mask colour.
QImage maskStrokeImage(const QImage &file)
{
    QImage marks(file.size(), QImage::Format_ARGB32);
    const QImage source = file.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(marks.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            out[x] = isMarkedPixel(in[x]) ? maskColor : 0;
    }
    return marks;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: worker_bench PHOTO MASK [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    QImage photo(QString::fromLocal8Bit(argv[1]));
    const QImage maskFile(QString::fromLocal8Bit(argv[2]));
    if (photo.isNull() || maskFile.isNull() || photo.size() != maskFile.size()) {
        std::fprintf(stderr, "worker_bench: cannot read the photo and a mask of its size\n");
        return 1;
    }
    photo = photo.convertToFormat(QImage::Format_RGB32);

    std::vector<double> photoIn, maskIn, resultOut, whole;
    for (int run = 0; run < runs; ++run) {
        Document document(new QImage(photo));
        // As a loaded mask file: one bitmap stroke cut to the marks' bounds, so the
        // automatic donor rectangle forms around the marks.
        const QImage marks = maskStrokeImage(maskFile);
        const QRect bounds = colorBoundingRect(marks, marks.rect(), maskColor);
        document.undoStack.push(new ScribbleChangeCommand(
            document.mask, new ScribbleImageAction(marks.copy(bounds), bounds)));

        cv::Mat image, mask;
        photoIn.push_back(millisecondsOf([&] { imageToMat(*document.imageLayer->image, image); }));
        maskIn.push_back(millisecondsOf(
            [&] { maskToMat(*document.mask->image, *document.donor->image, mask); }));
        QImage back(photo.size(), QImage::Format_ARGB32);
        resultOut.push_back(millisecondsOf([&] { matToImage(image, back); }));

        LevelProgress progress;
        FilloraWorker worker(&document, &progress);
        whole.push_back(millisecondsOf([&] { worker.doWork(); }));
        if (worker.result.isNull()) {
            std::fprintf(stderr, "worker_bench: the run gave no result\n");
            return 1;
        }
    }

    const double conversions = median(photoIn) + median(maskIn) + median(resultOut);
    std::printf("image          %d x %d (%.1f MP), %d runs, medians\n", photo.width(),
                photo.height(), photo.width() * photo.height() / 1e6, runs);
    std::printf("photo to mat   %.0f ms\n", median(photoIn));
    std::printf("mask to mat    %.0f ms\n", median(maskIn));
    std::printf("mat to image   %.0f ms\n", median(resultOut));
    std::printf("worker run     %.0f ms (conversions %.1f%%)\n", median(whole),
                100.0 * conversions / median(whole));
    return 0;
}
