#pragma once

#include "document/ScribbleAction.h"

#include <QImage>

// A bitmap region (magic wand, loaded mask), drawn scaled into its rectangle. A bitmap
// of one colour over full transparency (what the wand and a loaded mask give) is kept
// as one bit per pixel, so the undo history holds an eighth of a byte per pixel.
class ScribbleImageAction : public ScribbleAction
{
public:
    ScribbleImageAction(const QImage &image, const QRect &rect);
    // A region of one colour: bits is Format_Mono, 1 where the colour is painted.
    ScribbleImageAction(const QImage &bits, QRgb color, const QRect &rect);

    void paint(QPainter *painter) const override;
    QRect boundingRect() const override;
    void read(const QJsonObject &json) override;          // no JSON form
    void write(QJsonObject &json) const override;

    // The bitmap as it is drawn, ARGB32, of the size it was given.
    QImage image() const;
    // What the stroke keeps in memory for its pixels.
    qint64 heldBytes() const;

    QRect rect;

private:
    void keepCompactly(const QImage &image);
    // Writes the opaque colour straight into the painter's image where it can (no
    // scaling, a whole-pixel shift, plain source-over, a rectangular clip); false
    // when the painter must do it.
    bool paintDirectly(QPainter *painter) const;
    // Rows [top, top + count) of the bits in colour, into an ARGB32 image.
    void expandRows(int top, int count, QImage &target) const;

    QImage pixels;   // any other bitmap, as given; null while bits hold the stroke
    QImage bits;     // Format_Mono; null unless the bitmap is one colour
    QRgb color = 0;
};
