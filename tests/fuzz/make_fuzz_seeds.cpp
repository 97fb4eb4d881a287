// Writes small JPEG, PNG and TIFF files with EXIF data into a folder, as seeds
// for load_image_fuzzer:   make_fuzz_seeds FOLDER

#include "tests/support/ExifFixtures.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

using namespace ExifFixtures;

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    const QImage photo = markedPhoto(16, 12);
    int written = 0;
    for (const char *format : {"jpg", "png", "tif"}) {
        for (const int orientation : {0, 1, 3, 6, 8, 2}) {
            for (const bool thumbnail : {false, true}) {
                if (thumbnail && orientation > 1)
                    continue; // one thumbnail seed per format and orientation kind is enough
                const QString name = QStringLiteral("%1-o%2%3.%1")
                                         .arg(QLatin1String(format))
                                         .arg(orientation)
                                         .arg(thumbnail ? QStringLiteral("-thumb") : QString());
                if (writeWithExif(folder.filePath(name), photo, format,
                                  cameraExif(orientation, thumbnail), 75))
                    ++written;
            }
        }
    }
    std::printf("%d seeds in %s\n", written, qPrintable(folder.path()));
    return written > 0 ? 0 : 1;
}
