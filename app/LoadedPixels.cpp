#include "app/LoadedPixels.h"

#include <QColor>
#include <QImage>
#include <QVector>

#include <cstring>

namespace {

bool hasPalette(const QImage &image)
{
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB;
}

// The edited colour at 16 bits per channel, with the loaded pixel's alpha.
QColor editedColour(QRgb edited, const QColor &loaded)
{
    return QColor::fromRgba64(qRed(edited) * 257, qGreen(edited) * 257, qBlue(edited) * 257,
                              loaded.rgba64().alpha());
}

// The loaded palette, which holds every unchanged colour, with the edit's new
// colours added while there is room; the rest map to their nearest entry.
QVector<QRgb> paletteWithEdits(const QImage &loaded, const QImage &merged, const QImage &start)
{
    QVector<QRgb> palette = loaded.colorTable();
    const int room = loaded.format() == QImage::Format_Indexed8 ? 256 : 2;
    for (int y = 0; y < merged.height() && palette.size() < room; ++y) {
        const auto *before = reinterpret_cast<const QRgb *>(start.constScanLine(y));
        const auto *after = reinterpret_cast<const QRgb *>(merged.constScanLine(y));
        for (int x = 0; x < merged.width() && palette.size() < room; ++x) {
            if (after[x] != before[x] && !palette.contains(after[x]))
                palette.append(after[x]);
        }
    }
    return palette;
}

} // namespace

QImage editsInLoadedForm(const QImage &loaded, const QImage &edited)
{
    if (loaded.isNull() || loaded.size() != edited.size())
        return edited;
    // What the working copy was made from: a pixel equal to it was not changed.
    const QImage start = loaded.convertToFormat(edited.format());
    if (start.isNull())
        return QImage();
    // Palette formats take no colour pixel by pixel: they are edited in 32 bits
    // and mapped back onto their own palette, which holds every unchanged colour.
    QImage result;
    const int rowBytes = edited.width() * 4;
    for (int y = 0; y < edited.height(); ++y) {
        const auto *before = reinterpret_cast<const QRgb *>(start.constScanLine(y));
        const auto *after = reinterpret_cast<const QRgb *>(edited.constScanLine(y));
        if (std::memcmp(before, after, size_t(rowBytes)) == 0)
            continue;
        if (result.isNull()) {
            result = hasPalette(loaded) ? loaded.convertToFormat(QImage::Format_ARGB32) : loaded.copy();
            if (result.isNull())
                return QImage();
        }
        for (int x = 0; x < edited.width(); ++x) {
            if (before[x] != after[x])
                result.setPixelColor(x, y, editedColour(after[x], result.pixelColor(x, y)));
        }
    }
    if (result.isNull())
        return loaded;
    if (hasPalette(loaded)) {
        const QImage loadedColours = loaded.convertToFormat(QImage::Format_ARGB32);
        return result.convertToFormat(loaded.format(), paletteWithEdits(loaded, result, loadedColours));
    }
    return result;
}
