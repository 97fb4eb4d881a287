#pragma once

#include "document/ScribbleAction.h"

#include <QRgb>

// A filled polygon (odd-even rule) with its one-pixel outline.
class LassoAction : public ScribbleAction
{
public:
    explicit LassoAction(QRgb color);

    void paint(QPainter *painter) const override;
    QRect boundingRect() const override;   // the vertices' bounds, no margin
    void read(const QJsonObject &json) override;
    void write(QJsonObject &json) const override;

    QPolygon points;   // vertices, image coordinates
    QRgb color = 0;
};
