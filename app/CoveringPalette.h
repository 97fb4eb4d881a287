#pragma once

#include <QRgb>
#include <QVector>

class QImage;

// The colour table of a palette image (8-bit indexed or one bit) for a file:
// at least one entry, at most what the depth indexes, and reaching the largest
// index the pixels use. A table that was shorter (a file's palette that was
// short) is filled up with opaque black, as the photo was shown (Qt's RGB32 of
// it): a palette that stops short of an index makes the file invalid.
QVector<QRgb> coveringPalette(const QImage &image);
