#include "document/Layer.h"

#include "document/LayerMemory.h"

#include <QPainter>

#include <new>

Layer::~Layer()
{
    delete image;
}

void Layer::resize(int width, int height)
{
    const bool reusable = image && image->width() == width && image->height() == height
                          && image->format() == QImage::Format_ARGB32;
    if (reusable) {
        image->fill(0);
    } else {
        // QImage reports an allocation failure as a null image; a later scan line
        // would then be a null pointer, so it becomes an exception here.
        auto *fresh = new QImage(transparentLayerImage(width, height));
        if (fresh->isNull() && width > 0 && height > 0) {
            delete fresh;
            throw std::bad_alloc();
        }
        delete image;
        image = fresh;
    }
    bounds = QRect();
}

void Layer::draw(QPainter *painter, const QRectF &exposed)
{
    if (painter && image)
        painter->drawImage(exposed, *image, exposed);
}

void Layer::setVisible(bool visible)
{
    this->visible = visible;
}
