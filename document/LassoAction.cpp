/*
 * Paints a lasso as a one-pixel outline plus an odd-even filled polygon, with the eraser colour
 * clearing pixels instead, and stores its vertices through the shared point helpers.
 */
#include "document/LassoAction.h"

#include "document/LayerColors.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

LassoAction::LassoAction(QRgb color)
    : color(color)
{
}

void LassoAction::paint(QPainter *painter) const
{
    // Fewer than two vertices paint nothing.
    if (!painter || points.size() < 2)
        return;
    const QColor colour = QColor::fromRgba(color);
    const QBrush brush(colour);
    QPainterPath path;
    path.addPolygon(points);
    if (color == eraserColor)
        painter->setCompositionMode(QPainter::CompositionMode_Clear);
    painter->setPen(QPen(brush, 1));
    // The painter's brush is left empty, so this draws the outline alone.
    painter->drawPolygon(points, Qt::OddEvenFill);
    // A QPainterPath fills by the odd-even rule by default, matching the outline.
    painter->fillPath(path, brush);
}

QRect LassoAction::boundingRect() const
{
    if (points.isEmpty())
        return QRect();
    return points.boundingRect();
}

void LassoAction::read(const QJsonObject &json)
{
    readPoints(json, points);
}

void LassoAction::write(QJsonObject &json) const
{
    writePoints(json, color, points);
}
