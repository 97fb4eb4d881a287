/*
 * Wraps a photo image as a layer; Layer's destructor deletes it.
 */
#include "document/ImageLayer.h"

ImageLayer::ImageLayer(QImage *image)
{
    this->image = image;
}
