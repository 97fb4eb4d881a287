/*
 * Walks a PNG's chunks after its signature, storing the data of a 4-byte gAMA and a 32-byte cHRM
 * chunk in *encoding, and stops at the first IDAT or IEND, a short read or a failed seek.
 */
#include "app/PngColourChunks.h"
#include "app/FileEncoding.h"

#include <QFile>
#include <QString>
#include <QtEndian>

void readPngColourChunks(const QString &fileName, FileEncoding *encoding)
{
    QFile file(fileName);
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!file.open(QIODevice::ReadOnly) || file.read(signature.size()) != signature)
        return;
    const int gammaBytes = 4;
    const int chromaticityBytes = 32;
    for (;;) {
        const QByteArray frame = file.read(8);
        if (frame.size() != 8)
            return;
        const quint32 length = qFromBigEndian<quint32>(frame.constData());
        const QByteArray type = frame.mid(4);
        if (type == "IDAT" || type == "IEND")
            return;
        if ((type == "gAMA" && length == gammaBytes) || (type == "cHRM" && length == chromaticityBytes)) {
            const QByteArray data = file.read(length);
            if (data.size() != int(length))
                return;
            (type == "gAMA" ? encoding->pngGamma : encoding->pngChromaticities) = data;
            file.read(4); // checksum
        } else if (!file.seek(file.pos() + qint64(length) + 4)) {
            return;
        }
    }
}
