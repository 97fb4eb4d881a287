// Writes a synthetic photo and a hole mask for fillora_bench:
//
//   make_bench_input [--rectangle] WIDTH HEIGHT HOLE_PERCENT PHOTO MASK [SEED [GUIDE]]
//
// The photo has structure at several scales (soft shading, blotches, grain and a
// few hard edges), so that the fill has real choices to make; the mask is a white
// blob of about HOLE_PERCENT of the image on black, or with --rectangle a white
// rectangle of that share and the photo's proportions. GUIDE, when named, gets a
// guide image: a few coloured lines across the hole on black, as guide lines
// render.

#include "document/ImageConversions.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QStringList>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>

namespace {

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "make_bench_input: %s\n", message);
    std::exit(1);
}

// Random noise at a scale of one value per cell pixels, smoothly enlarged.
cv::Mat octave(const cv::Size &size, int cell, double amplitude, cv::RNG &rng)
{
    cv::Mat coarse(size.height / cell + 2, size.width / cell + 2, CV_32FC3);
    rng.fill(coarse, cv::RNG::NORMAL, 0.0, amplitude);
    cv::Mat fine;
    cv::resize(coarse, fine, size, 0, 0, cv::INTER_CUBIC);
    return fine;
}

cv::Mat synthesisePhoto(const cv::Size &size, cv::RNG &rng)
{
    cv::Mat photo(size, CV_32FC3, cv::Scalar(110, 125, 140));
    const int longSide = std::max(size.width, size.height);
    photo += octave(size, std::max(1, longSide / 6), 40.0, rng);
    photo += octave(size, std::max(1, longSide / 60), 20.0, rng);
    photo += octave(size, 8, 10.0, rng);
    photo += octave(size, 1, 4.0, rng);
    for (int i = 0; i < 12; ++i) { // a few hard-edged shapes
        const cv::Point a(rng.uniform(0, size.width), rng.uniform(0, size.height));
        const cv::Point b(rng.uniform(0, size.width), rng.uniform(0, size.height));
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        cv::line(photo, a, b, colour, std::max(2, longSide / 300), cv::LINE_AA);
    }
    cv::Mat bytes;
    photo.convertTo(bytes, CV_8UC3);
    return bytes;
}

// An ellipse of about the asked share of the image, a little off centre.
cv::Mat synthesiseHole(const cv::Size &size, double percent)
{
    const double area = size.area() * percent / 100.0;
    const double a = std::sqrt(area / M_PI * 1.5); // 1.5 : 1 upright blob
    const double b = area / M_PI / a;
    cv::Mat mask(size, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::ellipse(mask, cv::Point(size.width * 9 / 20, size.height * 11 / 20),
                cv::Size(int(b), int(a)), 0, 0, 360, cv::Scalar(255, 255, 255), cv::FILLED);
    return mask;
}

// A rectangle of about the asked share of the image and its proportions, where
// the ellipse would be.
cv::Mat synthesiseRectangle(const cv::Size &size, double percent)
{
    const double side = std::sqrt(percent / 100.0);
    const cv::Size hole(std::max(1, int(std::lround(size.width * side))), std::max(1, int(std::lround(size.height * side))));
    const cv::Point centre(size.width * 9 / 20, size.height * 11 / 20);
    cv::Mat mask(size, CV_8UC3, cv::Scalar(0, 0, 0));
    const cv::Rect rect(centre.x - hole.width / 2, centre.y - hole.height / 2, hole.width, hole.height);
    mask(rect & cv::Rect(cv::Point(), size)).setTo(cv::Scalar(255, 255, 255));
    return mask;
}

// Guide lines through the hole's centre and beside it, in distinct colours.
cv::Mat synthesiseGuide(const cv::Size &size)
{
    cv::Mat guide(size, CV_8UC3, cv::Scalar(0, 0, 0));
    const cv::Point centre(size.width * 9 / 20, size.height * 11 / 20);
    const int width = std::max(2, std::max(size.width, size.height) / 400);
    cv::line(guide, cv::Point(0, centre.y), cv::Point(size.width - 1, centre.y - size.height / 8),
             cv::Scalar(0, 0, 255), width);
    cv::line(guide, cv::Point(centre.x, 0), cv::Point(centre.x + size.width / 10, size.height - 1),
             cv::Scalar(0, 255, 0), width);
    cv::line(guide, cv::Point(0, 0), cv::Point(size.width - 1, size.height - 1),
             cv::Scalar(255, 128, 0), width);
    return guide;
}

void write(const cv::Mat &mat, const QString &path)
{
    QImage image(mat.cols, mat.rows, QImage::Format_RGB32);
    matToImage(mat, image);
    QImageWriter writer(path);
    if (!path.endsWith(".png", Qt::CaseInsensitive))
        writer.setQuality(95); // photo-like JPEG; PNG masks keep the default compression
    if (!writer.write(image))
        fail(qPrintable(QString("cannot write %1: %2").arg(path, writer.errorString())));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool rectangle = args.removeAll(QStringLiteral("--rectangle")) > 0;
    if (args.size() < 6 || args.size() > 8)
        fail("usage: make_bench_input [--rectangle] WIDTH HEIGHT HOLE_PERCENT PHOTO MASK [SEED [GUIDE]]");
    const cv::Size size(args[1].toInt(), args[2].toInt());
    const double percent = args[3].toDouble();
    if (size.width <= 0 || size.height <= 0 || percent <= 0 || percent >= 100)
        fail("the size must be positive and the hole share between 0 and 100");
    cv::RNG rng(args.size() >= 7 ? args[6].toULongLong() : 1);
    write(synthesisePhoto(size, rng), args[4]);
    write(rectangle ? synthesiseRectangle(size, percent) : synthesiseHole(size, percent), args[5]);
    if (args.size() == 8)
        write(synthesiseGuide(size), args[7]);
    return 0;
}
