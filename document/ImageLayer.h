#pragma once

#include "document/Layer.h"

// The photo itself (RGB32 or ARGB32), or the stored file shown while View Original is held.
class ImageLayer : public Layer
{
    Q_OBJECT

public:
    explicit ImageLayer(QImage *image);   // takes ownership
};
