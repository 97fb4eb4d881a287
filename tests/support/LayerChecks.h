#pragma once

#include "document/Scribble.h"

#include <QImage>

// What a stroke layer's image would be if rebuilt from its stroke list alone:
// live preview pixels that never became a stroke are not in it.
inline QImage rerendered(const Scribble &layer)
{
    Scribble fresh(layer.image->size());
    fresh.actions = layer.actions;
    fresh.render(true);
    return *fresh.image;
}

// Number of pixels that are not fully transparent.
inline int paintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(row[x]) != 0;
    }
    return count;
}
