/*
 * Converts point strokes to and from JSON: an object with a Type, a Color name, and a Points array
 * of objects holding x and y.
 */
#include "document/ScribbleAction.h"

#include <QColor>
#include <QJsonArray>

void ScribbleAction::readPoints(const QJsonObject &json, QPolygon &points)
{
    // Emptied first, so a missing Points entry yields an empty polygon; a missing coordinate reads
    // as 0.
    points.clear();
    const QJsonArray array = json.value(QStringLiteral("Points")).toArray();
    for (const QJsonValue &value : array) {
        const QJsonObject point = value.toObject();
        points.append(QPoint(point.value(QStringLiteral("x")).toInt(),
                             point.value(QStringLiteral("y")).toInt()));
    }
}

void ScribbleAction::writePoints(QJsonObject &json, QRgb color, const QPolygon &points)
{
    // Every point stroke calls itself a marker; readers tell them apart by nothing else.
    json.insert(QStringLiteral("Type"), QStringLiteral("Marker"));
    // QColor::name() gives #rrggbb, so the colour's alpha is not stored.
    json.insert(QStringLiteral("Color"), QColor(color).name());
    QJsonArray array;
    for (const QPoint &point : points)
        array.append(QJsonObject{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}});
    json.insert(QStringLiteral("Points"), array);
}
