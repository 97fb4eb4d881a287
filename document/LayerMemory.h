#pragma once

#include <QImage>

// A fully transparent ARGB32 image for a layer, on memory the system hands out
// already zeroed and, where it can, in 2 MB pages. A layer of a large photo is then
// ready at once: nothing is written until something is painted, pages untouched by
// strokes cost no memory, and the first touch costs one fault per 2 MB instead of
// one per 4 KB (slow enough on a virtual machine to show when a photo opens).
// Null when the memory cannot be had.
QImage transparentLayerImage(int width, int height);
