#pragma once

#include "document/ScribbleAction.h"

#include <QImage>

// A bitmap region (magic wand, loaded mask), drawn scaled into its rectangle.
class ScribbleImageAction : public ScribbleAction
{
public:
    ScribbleImageAction(const QImage &image, const QRect &rect);

    void paint(QPainter *painter) const override;
    QRect boundingRect() const override;
    void read(const QJsonObject &json) override;          // no JSON form
    void write(QJsonObject &json) const override;

    QImage image;
    QRect rect;
};
