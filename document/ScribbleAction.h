#pragma once

#include <QJsonObject>
#include <QPolygon>
#include <QRect>
#include <QRgb>

class QPainter;

// One completed stroke of a mask or donor layer. The layer re-creates its image by
// letting each stroke paint itself, so a stroke describes what it covers.
class ScribbleAction
{
public:
    virtual ~ScribbleAction() = default;

    // Paints the stroke in image coordinates.
    virtual void paint(QPainter *painter) const = 0;
    // The image rectangle the stroke may change.
    virtual QRect boundingRect() const = 0;
    virtual void read(const QJsonObject &json) = 0;
    virtual void write(QJsonObject &json) const = 0;

protected:
    // The JSON form shared by the point-based strokes.
    static void readPoints(const QJsonObject &json, QPolygon &points);
    static void writePoints(QJsonObject &json, QRgb color, const QPolygon &points);
};
