/*
 * Paints a marker stroke, whole or one segment at a time, with one shared pen setup, and reports
 * the area it may touch, padded by margin: half the pen width plus two pixels.
 */
#include "document/MarkerAction.h"

#include "document/LayerColors.h"

#include <QColor>
#include <QLine>
#include <QPainter>
#include <QPen>

MarkerAction::MarkerAction(int width, QRgb color)
    : width(width)
    , color(color)
{
}

void MarkerAction::preparePainter(QPainter *painter) const
{
    // The eraser colour clears pixels rather than painting white.
    if (color == eraserColor)
        painter->setCompositionMode(QPainter::CompositionMode_Clear);
    painter->setPen(QPen(QBrush(QColor::fromRgba(color)), qreal(width), Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
}

void MarkerAction::paint(QPainter *painter) const
{
    if (!painter || points.size() < 2)
        return;
    preparePainter(painter);
    painter->drawPolyline(points);
}

QRect MarkerAction::boundingRect() const
{
    if (points.isEmpty())
        return QRect();
    const QRect box = points.boundingRect();
    // Points that all coincide count as an empty stroke.
    if (box.left() == box.right() && box.top() == box.bottom())
        return QRect();
    const int m = margin();
    return box.adjusted(-m, -m, m, m);
}

QRect MarkerAction::paintLastSegment(QPainter *painter) const
{
    if (!painter || points.size() < 2)
        return QRect();
    const QPoint a = points.at(points.size() - 2);
    const QPoint b = points.last();
    preparePainter(painter);
    const QLine segment(a, b);
    painter->drawLines(&segment, 1);
    const int m = margin();
    // For example, a=(10,5), b=(4,9) and width 6 give margin 5 and the rectangle from (-1,0) to
    // (15,14).
    return QRect(a, b).normalized().adjusted(-m, -m, m, m);
}

void MarkerAction::read(const QJsonObject &json)
{
    readPoints(json, points);
}

void MarkerAction::write(QJsonObject &json) const
{
    writePoints(json, color, points);
    // The width goes in under its own key after the shared point fields.
    json.insert(QStringLiteral("LineWidth"), width);
}
