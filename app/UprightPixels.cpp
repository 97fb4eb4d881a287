#include "app/UprightPixels.h"
#include "app/HugePageImage.h"

#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QStringList>
#include <QTransform>

#include <exiv2/exiv2.hpp>

#include <algorithm>

namespace {

// The source pixel for the first pixel of a target row, and the step to the
// source of the next one, for a clockwise turn by rotation degrees (the mapping
// of QImage::transformed).
struct SourceWalk {
    const uchar *start;
    qsizetype step;
};

SourceWalk sourceWalk(const QImage &from, int targetRow, qsizetype pixelBytes, int rotation)
{
    const uchar *bits = from.constBits();
    const qsizetype line = from.bytesPerLine();
    switch (rotation) {
    case 90:
        return {bits + (from.height() - 1) * line + targetRow * pixelBytes, -line};
    case 180:
        return {bits + (from.height() - 1 - targetRow) * line + (from.width() - 1) * pixelBytes, -pixelBytes};
    default: // 270
        return {bits + (from.width() - 1 - targetRow) * pixelBytes, line};
    }
}

// Copies from into the turned image, in tiles that keep the strided side in cache.
template <typename Pixel>
void turnPixels(const QImage &from, QImage *to, int rotation)
{
    const int tile = 64;
    uchar *target = to->bits();
    const qsizetype targetLine = to->bytesPerLine();
    for (int top = 0; top < to->height(); top += tile) {
        const int bottom = std::min(to->height(), top + tile);
        for (int left = 0; left < to->width(); left += tile) {
            const int right = std::min(to->width(), left + tile);
            for (int y = top; y < bottom; ++y) {
                const SourceWalk walk = sourceWalk(from, y, sizeof(Pixel), rotation);
                auto *row = reinterpret_cast<Pixel *>(target + y * targetLine);
                const uchar *source = walk.start + left * walk.step;
                for (int x = left; x < right; ++x, source += walk.step)
                    row[x] = *reinterpret_cast<const Pixel *>(source);
            }
        }
    }
}

// The bytes of one pixel for the formats turned here: whole-byte pixels without
// a palette. 0 for the rest.
int turnablePixelBytes(const QImage &image)
{
    const int depth = image.depth();
    const bool wholeBytes = depth == 8 || depth == 16 || depth == 32 || depth == 64;
    return wholeBytes && image.colorCount() == 0 ? depth / 8 : 0;
}

// image turned clockwise by 90, 180 or 270 degrees, with the metadata that
// QImage::transformed keeps; null without memory for it.
QImage turned(const QImage &image, int rotation)
{
    const int pixelBytes = turnablePixelBytes(image);
    const QSize size = rotation == 180 ? image.size() : image.size().transposed();
    QImage result = pixelBytes ? imageOnHugePages(size, image.format()) : QImage();
    if (result.isNull())
        return image.transformed(QTransform().rotate(rotation), Qt::FastTransformation);
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    result.setDevicePixelRatio(image.devicePixelRatio());
    const QStringList keys = image.textKeys();
    for (const QString &key : keys)
        result.setText(key, image.text(key));
    switch (pixelBytes) {
    case 1:
        turnPixels<quint8>(image, &result, rotation);
        break;
    case 2:
        turnPixels<quint16>(image, &result, rotation);
        break;
    case 4:
        turnPixels<quint32>(image, &result, rotation);
        break;
    default:
        turnPixels<quint64>(image, &result, rotation);
        break;
    }
    return result;
}

// Qt's names for the eight EXIF orientations: mirror or flip first, then turn.
QImageIOHandler::Transformations transformationFor(long orientation)
{
    switch (orientation) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default: // unknown values stay as read
        return QImageIOHandler::TransformationNone;
    }
}

// image as the transformation shows it; null without memory for it.
QImage transformed(const QImage &image, QImageIOHandler::Transformations transformation)
{
    if (transformation == QImageIOHandler::TransformationRotate180)
        return turned(image, 180);
    if (transformation == QImageIOHandler::TransformationRotate270)
        return turned(image, 270);
    const bool horizontal = transformation.testFlag(QImageIOHandler::TransformationMirror);
    const bool vertical = transformation.testFlag(QImageIOHandler::TransformationFlip);
    const QImage mirrored = horizontal || vertical ? image.mirrored(horizontal, vertical) : image;
    if (mirrored.isNull() || !transformation.testFlag(QImageIOHandler::TransformationRotate90))
        return mirrored;
    return turned(mirrored, 90);
}

} // namespace

void applyOrientation(QImage *image, Exiv2::ExifData *exifData)
{
    const auto datum = exifData->findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (datum == exifData->end())
        return;
    const long orientation = datum->count() > 0 ? datum->toLong(0) : 0;
    if (orientation == 1 && datum->typeId() == Exiv2::unsignedShort)
        return;
    const QImageIOHandler::Transformations transformation = transformationFor(orientation);
    if (transformation != QImageIOHandler::TransformationNone) {
        const QImage upright = transformed(*image, transformation);
        // Without memory for the upright copy the pixels stay as read and the
        // datum keeps saying how to show them.
        if (upright.isNull())
            return;
        *image = upright;
    }
    // A SHORT, as EXIF defines the tag: read from the text "1", a value stored
    // with another type (a rational 6/1, say) would stay as it was or read back
    // as something else.
    *datum = uint16_t(1);
}
