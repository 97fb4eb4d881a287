#pragma once

#include "document/Layer.h"

#include <QLine>
#include <QSize>
#include <QVector>

#include <functional>

// The guide lines and their rendering for the fill: each line lays a translucent,
// randomly coloured band pattern over the image that changes only across the line.
// The view never shows the image; the guide-line tool draws the lines itself.
class GuideLayer : public Layer
{
    Q_OBJECT

public:
    // Source of the non-negative random numbers behind the band colours; replaceable so
    // that tests can see the order of the draws.
    using RandomSource = std::function<int()>;

    explicit GuideLayer(const QSize &size);

    // Replaces the lines, renders them and repaints the whole view.
    void setLines(const QVector<QLine> &lines);

    void draw(QPainter *painter, const QRectF &exposed) override;

    // Re-creates the image from lines; every render draws new colours.
    virtual void render(bool clear);

    QVector<QLine> lines;   // image coordinates, in drawing order
    RandomSource random;    // the C runtime's rand() unless replaced
};
