#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <sys/resource.h>
#include <sys/stat.h>

// Small files that claim much more than they hold, and files that are no files,
// for the tests of the image reader and of the window's open and mask commands.
namespace HostileFiles {

inline QByteArray encodedAs(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian(QByteArray *bytes, int offset, quint32 value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        (*bytes)[offset + i] = char(value >> (8 * (size - 1 - i)));
}

// A valid one-pixel PNG whose header claims width x height pixels.
inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = encodedAs(QImage(1, 1, QImage::Format_RGB32), "png");
    const int ihdr = 12; // after the signature and the chunk length
    putBigEndian(&png, ihdr + 4, width);
    putBigEndian(&png, ihdr + 8, height);
    putBigEndian(&png, ihdr + 17, crc32(png.mid(ihdr, 17)));
    return png;
}

// A one-pixel PNG with a text chunk after its header that claims length bytes
// and holds a few.
inline QByteArray pngWithTextClaiming(quint32 length)
{
    QByteArray png = encodedAs(QImage(1, 1, QImage::Format_RGB32), "png");
    QByteArray chunk(4, '\0');
    putBigEndian(&chunk, 0, length);
    chunk += QByteArray("zTXtRaw profile type exif\0\0", 27) + QByteArray(64, 'x');
    const int afterHeader = 8 + 12 + 13;
    return png.insert(afterHeader, chunk);
}

// A small JPEG whose frame header claims width x height pixels.
inline QByteArray jpegClaiming(quint16 width, quint16 height)
{
    QImage photo(64, 64, QImage::Format_RGB32);
    photo.fill(0xFF336699);
    QByteArray jpeg = encodedAs(photo, "jpg");
    const int frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    if (frame >= 0) {
        putBigEndian(&jpeg, frame + 5, height, 2);
        putBigEndian(&jpeg, frame + 7, width, 2);
    }
    return jpeg;
}

// A drawing of a few bytes that renders at width x height pixels.
inline QByteArray svgClaiming(int width, int height)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"100%\" height=\"100%\" fill=\"red\"/></svg>")
        .arg(width)
        .arg(height)
        .toUtf8();
}

inline bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A named pipe: opening it for reading blocks until a writer comes.
inline bool makeFifo(const QString &fileName)
{
    return mkfifo(QFile::encodeName(fileName).constData(), 0600) == 0;
}

inline long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace HostileFiles
