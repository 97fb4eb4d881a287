// Saves a made-up photo with EXIF and a colour profile to the file named by the
// first argument, with only as much more address space as the second argument
// gives in bytes, and prints "saved" or "failed". A process of its own: the
// test's heap keeps what earlier work freed, which a limit does not hold back.
#include "app/ImageFiles.h"
#include "app/ImageMetadata.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <sys/resource.h>

#include <cstdio>

namespace {

QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < height; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), width);
    return image;
}

qint64 addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

} // namespace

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
    if (headroom > 0) {
        const rlimit limit{rlim_t(addressSpaceInUse() + headroom), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return 3;
    }
    std::printf("%s\n", saveImageFile(image, fileName, 100, metadata) ? "saved" : "failed");
    return 0;
}
