#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QRandomGenerator>

#include <sys/resource.h>

// For tests of running out of memory part-way through a save.

// The process's address space in use now (VmSize); 0 when it cannot be read.
inline qint64 addressSpaceInUse()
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

// Leaves the process headroom bytes of address space beyond what it uses now.
inline bool limitAddressSpace(qint64 headroom)
{
    const rlimit limit{rlim_t(addressSpaceInUse() + headroom), RLIM_INFINITY};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// A photo of random pixels, which compresses about as badly as a photo can, the
// same for every call.
inline QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < height; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), width);
    return image;
}
