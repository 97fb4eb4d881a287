// Saves a made-up photo with EXIF and a colour profile to the file named by the
// first argument, with only as much more address space as the second argument
// gives in bytes, and prints "saved" or "failed". A process of its own: the
// test's heap keeps what earlier work freed, which a limit does not hold back.
#include "app/ImageFiles.h"
#include "app/ImageMetadata.h"
#include "tests/support/MemoryLimits.h"

#include <QColorSpace>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    const QImage image = noise(1600, 1200);
    ImageMetadata metadata;
    metadata.exif["Exif.Image.Artist"] = "Ann";
    metadata.iccProfile = QColorSpace(QColorSpace::SRgb).iccProfile();
    const qint64 headroom = QByteArray(argv[2]).toLongLong();
    if (headroom > 0 && !limitAddressSpace(headroom))
        return 3;
    std::printf("%s\n", saveImageFile(image, fileName, 100, metadata) ? "saved" : "failed");
    return 0;
}
