// Runs the fill engine on image files and prints where the time goes.
//
//   fillora_bench PHOTO MASK [--donor FILE|all] [--guide FILE] [--threads N] [--seed N]
//                 [--out FILE] [--hashes] [--scan avx512|avx2|plain]
//
// MASK and a donor FILE mark pixels whose red, green or blue is at least 128, so
// a white-on-black mask and a red mask saved by Fillora both work. Without
// --donor the donor is Fillora's automatic rectangle around the mask. --hashes
// prints a checksum of the image, mask and match field after every level, so that
// two builds can be shown to make the very same decisions. --scan chooses what
// sums the exhaustive search's blocks (the best the processor has by default).

#include "bench/BenchTiming.h"
#include "bench/MaskFile.h"
#include "bench/MatHash.h"
#include "document/ImageConversions.h"
#include "document/ValueBoundingRect.h"
#include "engine/LevelProgress.h"
#include "engine/Pyramid.h"
#include "engine/SeedSource.h"
#include "engine/SourceScan.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <opencv2/core/utility.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options
{
    QString photo;
    QString mask;
    QString donor;          // empty: automatic rectangle; "all": every other pixel
    QString guide;          // empty: no guide
    QString out;
    bool fixedSeed = false;
    quint64 seed = 0;
    int threads = 0;        // 0: OpenCV's default
    bool hashes = false;
};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "fillora_bench: %s\n", qPrintable(message));
    std::exit(1);
}

void chooseScanUnit(const QString &name)
{
    for (const SourceScan::Unit unit : {SourceScan::Unit::avx512, SourceScan::Unit::avx2, SourceScan::Unit::plain}) {
        if (name != SourceScan::nameOf(unit))
            continue;
        SourceScan::setUnit(unit);
        if (SourceScan::unit() != unit)
            fail(QString("this processor cannot sum the search by %1").arg(name));
        return;
    }
    fail("--scan needs avx512, avx2 or plain");
}

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Runs the fill engine on a photo and a mask and times it.");
    parser.addHelpOption();
    parser.addPositionalArgument("photo", "The photo, any format Qt reads.");
    parser.addPositionalArgument("mask", "Hole mask of the photo's size: any channel >= 128 is hole.");
    parser.addOption({"donor", "Donor mask file, or \"all\" for every pixel outside the hole.", "file"});
    parser.addOption({"guide", "Guide image of the photo's size.", "file"});
    parser.addOption({"threads", "Number of threads the engine may use.", "n"});
    parser.addOption({"seed", "Fixed seed for a repeatable run.", "n"});
    parser.addOption({"out", "Filled photo (PNG); default: <photo>-filled.png.", "file"});
    parser.addOption({"hashes", "Print checksums of image, mask and matches after every level."});
    parser.addOption({"scan", "What sums the exhaustive search: avx512, avx2 or plain.", "unit"});
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        parser.showHelp(1);

    Options options;
    options.photo = positional[0];
    options.mask = positional[1];
    options.donor = parser.value("donor");
    options.guide = parser.value("guide");
    options.hashes = parser.isSet("hashes");
    if (parser.isSet("scan"))
        chooseScanUnit(parser.value("scan"));
    if (parser.isSet("threads")) {
        bool ok = false;
        options.threads = parser.value("threads").toInt(&ok);
        if (!ok || options.threads < 1)
            fail("--threads needs a positive integer");
    }
    if (parser.isSet("seed")) {
        bool ok = false;
        options.seed = parser.value("seed").toULongLong(&ok);
        if (!ok)
            fail("--seed needs a non-negative integer");
        options.fixedSeed = true;
    }
    const QFileInfo photoInfo(options.photo);
    options.out = parser.isSet("out") ? parser.value("out")
                                      : photoInfo.path() + "/" + photoInfo.completeBaseName() + "-filled.png";
    return options;
}

QImage readImage(const QString &path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        fail(QString("cannot read %1: %2").arg(path, reader.errorString()));
    return image.convertToFormat(QImage::Format_RGB32);
}

// 1 where any of red, green and blue is at least 128.
cv::Mat markedPixels(const QImage &image)
{
    cv::Mat marks(image.height(), image.width(), CV_8UC1);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *row = marks.ptr<uchar>(y);
        for (int x = 0; x < image.width(); ++x)
            row[x] = isMarkedPixel(line[x]) ? 1 : 0;
    }
    return marks;
}

// The mask's inclusive bounds widened by its width left and right and a tenth of
// its height above and below, cut at the photo's edges.
cv::Rect automaticDonorRect(const cv::Mat &hole)
{
    const cv::Rect bounds = valueBoundingRect(hole, 1);
    if (bounds.width < 0)
        return cv::Rect();
    const int w = bounds.width + 1;
    const int g = (bounds.height + 1) / 10;
    const int left = std::max(0, bounds.x - w);
    const int top = std::max(0, bounds.y - g);
    const int right = std::min(hole.cols - 1, bounds.x + bounds.width + w);
    const int bottom = std::min(hole.rows - 1, bounds.y + bounds.height + g);
    return cv::Rect(left, top, right - left + 1, bottom - top + 1);
}

// Engine coding: 255 hole, 128 donor, 0 neither; the hole wins.
cv::Mat engineMask(const cv::Mat &hole, const Options &options)
{
    cv::Mat mask(hole.size(), CV_8UC1, cv::Scalar(0));
    if (options.donor == "all") {
        mask.setTo(128);
    } else if (!options.donor.isEmpty()) {
        const QImage donorImage = readImage(options.donor);
        if (donorImage.width() != hole.cols || donorImage.height() != hole.rows)
            fail("the donor mask's size differs from the photo's");
        mask.setTo(128, markedPixels(donorImage));
    } else {
        mask(automaticDonorRect(hole)).setTo(128);
    }
    mask.setTo(255, hole);
    return mask;
}

// Samples the progress record the way the main window's timer does, only far
// more often, to learn when each level started.
class LevelClock
{
public:
    explicit LevelClock(const LevelProgress &progress)
        : progress(progress)
        , watcher([this] { watch(); })
    {
    }

    std::vector<double> stop(Clock::time_point end)
    {
        done = true;
        watcher.join();
        starts.resize(progress.levelCount, end);
        std::vector<double> seconds;
        for (size_t i = 0; i < starts.size(); ++i) {
            const Clock::time_point until = i + 1 < starts.size() ? starts[i + 1] : end;
            seconds.push_back(std::chrono::duration<double>(until - starts[i]).count());
        }
        return seconds;
    }

private:
    void watch()
    {
        starts.push_back(Clock::now());
        while (!done) {
            const int level = progress.level;
            while (static_cast<int>(starts.size()) <= level)
                starts.push_back(Clock::now());
            // Seldom enough not to take the engine's cores from it when it may use only a few.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const LevelProgress &progress;
    std::vector<Clock::time_point> starts;
    std::atomic<bool> done{false};
    std::thread watcher;
};

// User and system time of all threads, less disturbed than the clock on a busy machine.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app);
    if (options.threads > 0)
        cv::setNumThreads(options.threads);

    const QImage photo = readImage(options.photo);
    const QImage holeImage = readImage(options.mask);
    if (holeImage.size() != photo.size())
        fail("the mask's size differs from the photo's");
    cv::Mat image;
    imageToMat(photo, image);
    const cv::Mat hole = markedPixels(holeImage);
    cv::Mat mask = engineMask(hole, options);
    cv::Mat guide;
    if (!options.guide.isEmpty()) {
        const QImage guideImage = readImage(options.guide);
        if (guideImage.size() != photo.size())
            fail("the guide's size differs from the photo's");
        imageToMat(guideImage, guide);
    }

    const int holePixels = cv::countNonZero(mask == 255);
    const int donorPixels = cv::countNonZero(mask == 128);
    std::printf("image      %d x %d (%.1f MP)\n", image.cols, image.rows, image.total() / 1e6);
    std::printf("hole       %d pixels (%.2f%%)\n", holePixels, 100.0 * holePixels / image.total());
    std::printf("donor      %d pixels (%s)\n", donorPixels,
                options.donor.isEmpty() ? "automatic rectangle" : qPrintable(options.donor));
    std::printf("guide      %s\n", options.guide.isEmpty() ? "none" : qPrintable(options.guide));
    std::printf("threads    %d\n", cv::getNumThreads());

    LevelProgress progress;
    CancelFlag cancel{false};
    std::unique_ptr<SeedSource> seeds;
    if (options.fixedSeed)
        seeds = std::make_unique<SeedSource>(options.seed);
    LevelMats input{&image, &mask, guide.empty() ? nullptr : &guide};
    std::vector<QString> levelHashes;
    LevelSolved hashLevel;
    if (options.hashes) {
        hashLevel = [&levelHashes](int level, const LevelMats &mats, const cv::Mat &nnf) {
            levelHashes.push_back(QString("level %1 hashes image %2 mask %3 nnf %4")
                                      .arg(level)
                                      .arg(matHash(*mats.image), 16, 16, QChar('0'))
                                      .arg(matHash(*mats.mask), 16, 16, QChar('0'))
                                      .arg(matHash(nnf), 16, 16, QChar('0')));
        };
    }

    const double processorStart = processorSeconds();
    const Clock::time_point start = Clock::now();
    LevelClock levelClock(progress);
    runPyramid(input, &progress, &cancel, seeds.get(), hashLevel);
    const Clock::time_point end = Clock::now();
    const std::vector<double> levelSeconds = levelClock.stop(end);

    const int levels = progress.levelCount;
    std::printf("levels     %d\n", levels);
    for (int i = 0; i < levels; ++i) {
        const int level = levels - 1 - i;
        std::printf("level %d    %.3f s%s\n", level, levelSeconds[i],
                    i == 0 ? "  (with the pyramid build)" : "");
    }
    std::printf("engine     %.3f s\n", std::chrono::duration<double>(end - start).count());
    std::printf("cpu        %.3f s\n", processorSeconds() - processorStart);
    std::printf("peak RSS   %.0f MB\n", peakResidentMegabytes());
    for (const QString &line : levelHashes)
        std::printf("%s\n", qPrintable(line));

    QImage result(photo.size(), QImage::Format_ARGB32);
    matToImage(image, result);
    // light compression: a 24-megapixel PNG at the default level takes many seconds
    if (!result.save(options.out, "PNG", 90))
        fail(QString("cannot write %1").arg(options.out));
    std::printf("written    %s\n", qPrintable(options.out));
    return 0;
}
