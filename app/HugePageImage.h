#pragma once

#include <QImage>

class QSize;

// A photo-sized image on huge pages, laid out as Qt lays out its own: the first
// touch of a fresh buffer costs a page fault per 4 KB, on a virtual machine more
// than decoding or turning the pixels. Null when the memory is not to be had.
QImage imageOnHugePages(const QSize &size, QImage::Format format);
