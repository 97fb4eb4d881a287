#pragma once

#include "document/ScribbleAction.h"

#include <QRgb>

// A brush line through the pointer's positions, with round caps and joins.
class MarkerAction : public ScribbleAction
{
public:
    MarkerAction(int width, QRgb color);

    void paint(QPainter *painter) const override;
    // The points' bounds grown by half the width and a margin; null while all points coincide.
    QRect boundingRect() const override;
    void read(const QJsonObject &json) override;
    void write(QJsonObject &json) const override;

    // Paints only the newest segment (live drawing while the pointer moves) and returns
    // the rectangle it may have touched; the null rectangle when nothing was painted.
    QRect paintLastSegment(QPainter *painter) const;

    QPolygon points;   // brush centres, image coordinates, drawing order
    int width = 0;     // pen width in image pixels
    QRgb color = 0;

private:
    void preparePainter(QPainter *painter) const;
    int margin() const { return width / 2 + 2; }
};
