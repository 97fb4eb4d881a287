// Times a whole fill-worker run on a document, next to the conversions it makes,
// so the cost around the engine is visible:
//
//   worker_bench PHOTO MASK [RUNS] [--donor all] [--threads N]
//
// MASK marks the hole where a pixel's red, green or blue is at least 128; the
// donor is the document's automatic rectangle, as in the application, or with
// --donor all a donor stroke over the whole photo.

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

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>

#include <opencv2/core/utility.hpp>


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

// The donor layer painted everywhere, as one bitmap stroke.
void paintWholeDonor(Document &document)
{
    QImage everywhere(document.donor->image->size(), QImage::Format_ARGB32);
    everywhere.fill(donorColor);
    document.undoStack.push(new ScribbleChangeCommand(
        document.donor, new ScribbleImageAction(everywhere, everywhere.rect())));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Times whole fill-worker runs on a document.");
    parser.addHelpOption();
    parser.addPositionalArgument("photo", "The photo, any format Qt reads.");
    parser.addPositionalArgument("mask", "Hole mask of the photo's size: any channel >= 128 is hole.");
    parser.addPositionalArgument("runs", "Number of runs (default 3).", "[runs]");
    parser.addOption({"donor", "\"all\" paints the donor over the whole photo.", "all"});
    parser.addOption({"threads", "Number of threads the engine may use.", "n"});
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() < 2 || positional.size() > 3
        || (parser.isSet("donor") && parser.value("donor") != "all"))
        parser.showHelp(2);
    const int runs = positional.size() > 2 ? std::max(1, positional[2].toInt()) : 3;
    const bool wholeDonor = parser.isSet("donor");
    if (parser.isSet("threads")) {
        const int threads = parser.value("threads").toInt();
        if (threads < 1) {
            std::fprintf(stderr, "worker_bench: --threads needs a positive integer\n");
            return 2;
        }
        cv::setNumThreads(threads);
    }
    QImage photo(positional[0]);
    const QImage maskFile(positional[1]);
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
        if (wholeDonor)
            paintWholeDonor(document);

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
    std::printf("donor          %s\n", wholeDonor ? "whole photo" : "automatic rectangle");
    std::printf("threads        %d\n", cv::getNumThreads());
    std::printf("photo to mat   %.0f ms\n", median(photoIn));
    std::printf("mask to mat    %.0f ms\n", median(maskIn));
    std::printf("mat to image   %.0f ms\n", median(resultOut));
    std::printf("worker run     %.0f ms (conversions %.1f%%)\n", median(whole),
                100.0 * conversions / median(whole));
    std::printf("peak RSS       %.0f MB\n", peakResidentMegabytes());
    return 0;
}
