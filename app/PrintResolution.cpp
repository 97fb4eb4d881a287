#include "app/PrintResolution.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <exception>

namespace {

enum class Stated { Yes, No };

// Whether a JPEG's JFIF segment gives dots per inch or per centimetre (units 1
// or 2; 0 gives only the pixels' aspect).
Stated jpegStatesResolution(QFile *file)
{
    for (;;) {
        const QByteArray marker = file->read(4);
        if (marker.size() != 4 || uchar(marker[0]) != 0xff)
            return Stated::No;
        const uchar type = uchar(marker[1]);
        if (type == 0xda || type == 0xd9) // scan data, end of image
            return Stated::No;
        const int length = qFromBigEndian<quint16>(marker.constData() + 2);
        if (length < 2)
            return Stated::No;
        const qint64 next = file->pos() + length - 2;
        if (type == 0xe0) {
            const QByteArray jfif = file->read(8);
            if (jfif.startsWith(QByteArray("JFIF\0", 5)) && jfif.size() == 8)
                return jfif[7] == 1 || jfif[7] == 2 ? Stated::Yes : Stated::No;
        }
        if (!file->seek(next))
            return Stated::No;
    }
}

// Whether a PNG has a pHYs chunk in metres before its image data.
Stated pngStatesResolution(QFile *file)
{
    for (;;) {
        const QByteArray frame = file->read(8);
        if (frame.size() != 8)
            return Stated::No;
        const quint32 length = qFromBigEndian<quint32>(frame.constData());
        const QByteArray type = frame.mid(4);
        if (type == "IDAT" || type == "IEND")
            return Stated::No;
        if (type == "pHYs") {
            const QByteArray data = file->read(9);
            return data.size() == 9 && data[8] == 1 ? Stated::Yes : Stated::No;
        }
        if (!file->seek(file->pos() + qint64(length) + 4))
            return Stated::No;
    }
}

// Yes for every file that is neither JPEG nor PNG: their readers take the
// resolution the file has.
Stated statesResolution(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Stated::Yes;
    const QByteArray start = file.read(8);
    if (start.startsWith("\xff\xd8")) {
        file.seek(2);
        return jpegStatesResolution(&file);
    }
    if (start == QByteArray("\x89PNG\r\n\x1a\n", 8))
        return pngStatesResolution(&file);
    return Stated::Yes;
}

// Dots per metre from an EXIF resolution datum, 0 when it holds none usable.
int dotsPerMeter(const Exiv2::ExifData &exif, const char *key, double metresPerUnit)
{
    const auto datum = exif.findKey(Exiv2::ExifKey(key));
    if (datum == exif.end() || datum->count() == 0)
        return 0;
    const double perUnit = datum->toFloat(0);
    const double perMetre = perUnit / metresPerUnit;
    if (!std::isfinite(perMetre) || perMetre < 1 || perMetre > 1e7)
        return 0;
    return int(std::lround(perMetre));
}

} // namespace

void takeExifResolution(const QString &fileName, const Exiv2::ExifData &exif, QImage *image)
{
    try {
        const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
        const long unitCode = unit != exif.end() && unit->count() > 0 ? unit->toLong(0) : 2;
        if (unitCode != 2 && unitCode != 3) // 1: no absolute unit
            return;
        const double metresPerUnit = unitCode == 3 ? 0.01 : 0.0254;
        const int x = dotsPerMeter(exif, "Exif.Image.XResolution", metresPerUnit);
        const int y = dotsPerMeter(exif, "Exif.Image.YResolution", metresPerUnit);
        if (x == 0 || y == 0 || statesResolution(fileName) == Stated::Yes)
            return;
        image->setDotsPerMeterX(x);
        image->setDotsPerMeterY(y);
    } catch (const std::exception &) {
        // Damaged EXIF: the reader's resolution stays.
    }
}
