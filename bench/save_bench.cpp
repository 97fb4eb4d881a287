// Times the saves of one photo as the window's Save writes them, and prints the
// median of RUNS and the file's size for each format:
//
//   save_bench PHOTO [RUNS] [FORMAT...]
//
// FORMAT is a suffix (png, jpg, tif, bmp; default png). The photo is read as the
// window reads it, with its metadata, and saved in its loaded pixel format to a
// scratch folder (kept, and named, with SAVE_BENCH_KEEP=1); the photo itself is
// never written.

#include "bench/BenchTiming.h"

#include "app/ImageFiles.h"
#include "app/ImageMetadata.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: save_bench PHOTO [RUNS] [FORMAT...]\n");
        return 2;
    }
    const int runs = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 5;
    QStringList formats = arguments.mid(3);
    if (formats.isEmpty())
        formats << QStringLiteral("png");

    ImageMetadata metadata;
    const std::unique_ptr<QImage> photo(loadImageWithOrientation(arguments.at(1), &metadata));
    if (!photo) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    std::printf("%s: %d x %d, format %d\n", qPrintable(arguments.at(1)), photo->width(), photo->height(),
                int(photo->format()));
    QTemporaryDir scratch;
    if (qEnvironmentVariableIntValue("SAVE_BENCH_KEEP")) {
        scratch.setAutoRemove(false);
        std::printf("files in %s\n", qPrintable(scratch.path()));
    }
    for (const QString &format : formats) {
        const QString target = scratch.filePath(QStringLiteral("saved.") + format);
        std::vector<double> times;
        bool saved = true;
        for (int run = 0; run < runs; ++run)
            times.push_back(millisecondsOf([&] { saved = saveImageFile(*photo, target, 85, metadata) && saved; }));
        std::printf("save-%s %.0f ms  %lld bytes%s\n", qPrintable(format), median(times),
                    QFileInfo(target).size(), saved ? "" : "  (FAILED)");
    }
    return 0;
}
