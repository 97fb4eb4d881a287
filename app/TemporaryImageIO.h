/*
 * Loads an image into a new QImage the caller owns, or returns null when loading fails, and saves
 * images and masks through QImage. The ExifData arguments are not read.
 */
#pragma once
// Placeholder until the metadata layer lands.
#include <QImage>
#include <QSaveFile>
#include <QImageWriter>
#include <QFileInfo>
#include <exiv2/exif.hpp>

inline QImage *loadImageWithOrientation(const QString &fileName, Exiv2::ExifData *)
{
    auto *image = new QImage;
    if (!image->load(fileName)) {
        delete image;
        return nullptr;
    }
    return image;
}

inline bool saveImageFile(const QImage &image, const QString &fileName, int quality, const Exiv2::ExifData &)
{
    return image.save(fileName, nullptr, quality);
}

inline bool saveMaskFile(const QImage &mask, const QString &fileName)
{
    return mask.save(fileName, "PNG");
}
