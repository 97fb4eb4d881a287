#pragma once

#include <QRgb>

// Stroke colours, compared as whole 32-bit pixel values everywhere (the fill engine
// codes exactly these values as hole and source).
constexpr QRgb maskColor = 0xFFFF0000;     // opaque red: the region to fill
constexpr QRgb donorColor = 0xFF00FF00;    // opaque green: where fill material may come from
constexpr QRgb eraserColor = 0xFFFFFFFF;   // strokes in this colour clear what they cover
