#pragma once

#include <QtGlobal>

class QImage;
class QString;

// The compression code of a TIFF file's first image; 0 for any other file.
quint16 tiffCompression(const QString &fileName);

// A TIFF file's first image when it holds RGB with unassociated alpha in 8 or
// 16 bits, read as stored (Qt's reader would premultiply it, rounding the
// colours of every translucent pixel): RGBA8888 or RGBA64, rows as stored.
// Null for every other file, and when the image cannot be read or held.
QImage unassociatedAlphaTiff(const QString &fileName);
