#pragma once

#include <QByteArray>

class QImage;

// The colour space of an ICC profile as its header names it (bytes 16 to 19:
// "RGB ", "GRAY", "CMYK", ...); empty for data too short to be a profile.
QByteArray profileColourSpace(const QByteArray &profile);

// An sRGB profile made by LittleCMS, for pixels converted to sRGB.
QByteArray srgbProfile();

// Whether a profile describes the pixels that the writer of format stores for
// image: grey for the grey formats (and for JPEG, a palette of greys, which Qt's
// writer stores as grey), RGB for every other image.
bool profileFitsPixels(const QByteArray &profile, const QImage &image, const QByteArray &format);
