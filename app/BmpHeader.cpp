/*
 * Reads only the 14-byte file header and the first 12 bytes of the info header, which is enough to
 * get a bitmap's pixel size without decoding it.
 */
#include "app/BmpHeader.h"

#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdlib>
#include <limits>

QSize bmpHeaderSize(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const int fileHeaderBytes = 14;
    const QByteArray start = file.read(fileHeaderBytes + 12);
    if (start.size() < fileHeaderBytes + 12 || !start.startsWith("BM"))
        return QSize();
    const char *info = start.constData() + fileHeaderBytes;
    const quint32 infoBytes = qFromLittleEndian<quint32>(info);
    if (infoBytes == 12) // the OS/2 header: 16-bit sizes
        return QSize(qFromLittleEndian<quint16>(info + 4), qFromLittleEndian<quint16>(info + 6));
    // Any other header shorter than 40 bytes gives an invalid size.
    if (infoBytes < 40)
        return QSize();
    const qint32 width = qFromLittleEndian<qint32>(info + 4);
    const qint32 height = qFromLittleEndian<qint32>(info + 8); // negative: rows top down
    // The minimum int32 is refused because std::abs of it overflows. A top-down height of -300
    // gives a height of 300.
    if (width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min())
        return QSize();
    return QSize(width, std::abs(height));
}
