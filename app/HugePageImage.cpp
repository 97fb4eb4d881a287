/*
 * Builds a QImage over a huge-page buffer, null when the size, the format or the memory fails;
 * freeHugePages releases the buffer with the image's last copy.
 */
#include "app/HugePageImage.h"
#include "document/HugePages.h"

#include <QSize>

#include <limits>

QImage imageOnHugePages(const QSize &size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    const qint64 bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are padded to 32 bits, so 3 pixels of 24 bits take 12 bytes.
    const qint64 bytesPerLine = (size.width() * bitsPerPixel + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<int>::max())
        return QImage();
    void *data = allocateHugePages(size_t(bytesPerLine) * size_t(size.height()));
    if (!data)
        return QImage();
    QImage image(static_cast<uchar *>(data), size.width(), size.height(), int(bytesPerLine), format,
                 freeHugePages, data);
    if (image.isNull())
        freeHugePages(data);
    return image;
}
