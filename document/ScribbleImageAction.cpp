#include "document/ScribbleImageAction.h"

#include <QPainter>

ScribbleImageAction::ScribbleImageAction(const QImage &image, const QRect &rect)
    : image(image)
    , rect(rect)
{
}

void ScribbleImageAction::paint(QPainter *painter) const
{
    if (painter)
        painter->drawImage(rect, image, image.rect());
}

QRect ScribbleImageAction::boundingRect() const
{
    return rect;
}

void ScribbleImageAction::read(const QJsonObject &)
{
}

void ScribbleImageAction::write(QJsonObject &) const
{
}
