#include "document/ImageConversions.h"

#include <algorithm>

void imageToMat(const QImage &image, cv::Mat &mat)
{
    // Other formats would be read past their scan lines; valid callers never pay for this.
    if (!image.isNull() && image.depth() != 32) {
        imageToMat(image.convertToFormat(QImage::Format_RGB32), mat);
        return;
    }
    const int width = image.width();
    const int height = image.height();
    mat.create(height, width, CV_8UC3);   // keeps a buffer of the right size and type
    for (int y = 0; y < height; ++y) {
        const QRgb *source = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *target = mat.ptr<uchar>(y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = source[x];
            target[0] = uchar(pixel & 0xFF);
            target[1] = uchar((pixel >> 8) & 0xFF);
            target[2] = uchar((pixel >> 16) & 0xFF);
            target += 3;
        }
    }
}

void matToImage(const cv::Mat &mat, QImage &image)
{
    if (image.depth() != 32 || mat.type() != CV_8UC3)
        return;
    // Writing past a smaller image would corrupt memory; the overlap is all that fits.
    const int rows = std::min(mat.rows, image.height());
    const int cols = std::min(mat.cols, image.width());
    for (int y = 0; y < rows; ++y) {
        const uchar *source = mat.ptr<uchar>(y);
        QRgb *target = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < cols; ++x) {
            target[x] = 0xFF000000u | QRgb(source[2]) << 16 | QRgb(source[1]) << 8 | source[0];
            source += 3;
        }
    }
}
