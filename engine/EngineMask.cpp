/*
 * Walks both layers' scan lines in step, writing one code byte per pixel into the engine mask,
 * which is reallocated only when its shape, type or data do not match.
 */
#include "engine/EngineMask.h"

#include "document/LayerColors.h"

void maskToMat(const QImage &maskImage, const QImage &donorImage, cv::Mat &mask)
{
    const int width = maskImage.width();
    const int height = maskImage.height();
    if (mask.dims > 2 || mask.rows != height || mask.cols != width || mask.type() != CV_8UC1
        || !mask.data)
        mask.create(height, width, CV_8UC1);
    // A donor image of another size would be read past its end; it then donates nothing.
    const bool donorFits = donorImage.size() == maskImage.size() && donorImage.depth() == 32;
    for (int y = 0; y < height; ++y) {
        const QRgb *maskRow = reinterpret_cast<const QRgb *>(maskImage.constScanLine(y));
        // A null row pointer makes every pixel that misses the mask code 0.
        const QRgb *donorRow =
            donorFits ? reinterpret_cast<const QRgb *>(donorImage.constScanLine(y)) : nullptr;
        uchar *target = mask.ptr<uchar>(y);
        for (int x = 0; x < width; ++x) {
            // Tested first, so a pixel painted in both layers codes 255, not 128.
            if (maskRow[x] == maskColor)
                target[x] = 255;
            else if (donorRow && donorRow[x] == donorColor)
                target[x] = 128;
            else
                target[x] = 0;
        }
    }
}
