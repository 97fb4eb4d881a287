#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <exception>
#include <memory>

// Small image files with EXIF data, for the image-file tests and the fuzz seeds.
namespace ExifFixtures {

inline const QColor markColor(220, 30, 30);
inline const QColor groundColor(40, 60, 200);

// A photo of one colour with a block of markColor in its top-left corner, big
// enough to survive JPEG's blocks, so one can see where that corner went.
inline QImage markedPhoto(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    photo.fill(groundColor);
    const int block = qMax(1, qMin(width, height) / 4);
    for (int y = 0; y < block; ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < block; ++x)
            row[x] = markColor.rgb();
    }
    return photo;
}

inline QByteArray jpegThumbnail()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    markedPhoto(16, 12).save(&buffer, "JPEG", 50);
    return bytes;
}

// A camera's EXIF data: make, model, a date and, unless 0, the orientation,
// optionally with an embedded JPEG thumbnail.
inline Exiv2::ExifData cameraExif(int orientation, bool withThumbnail = false)
{
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Lumora";
    exif["Exif.Image.Model"] = "Fieldcam 7";
    exif["Exif.Photo.DateTimeOriginal"] = "2021:06:05 14:30:00";
    if (orientation != 0)
        exif["Exif.Image.Orientation"] = uint16_t(orientation);
    if (withThumbnail) {
        const QByteArray thumbnail = jpegThumbnail();
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte *>(thumbnail.constData()), thumbnail.size(),
            Exiv2::URational(72, 1), Exiv2::URational(72, 1), 2);
    }
    return exif;
}

// Adds exif to the image file at path (8-bit name); true when Exiv2 wrote them.
inline bool addExif(const QString &path, const Exiv2::ExifData &exif)
{
    try {
        const QByteArray name = QFile::encodeName(path);
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(name.toStdString()).release());
        image->readMetadata();
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

inline bool writeWithExif(const QString &path, const QImage &image, const char *format,
                          const Exiv2::ExifData &exif, int quality = 95)
{
    return image.save(path, format, quality) && (exif.empty() || addExif(path, exif));
}

} // namespace ExifFixtures
