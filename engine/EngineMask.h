#pragma once

#include <QImage>

#include <opencv2/core.hpp>

// Codes the engine mask from the two stroke layers, one byte per pixel: 255 where
// the mask image holds maskColor (the hole wins over the donor), 128 where the donor
// image holds donorColor, 0 elsewhere. Only exact 32-bit values count. A mask
// matrix of the right size and type is written in place.
void maskToMat(const QImage &maskImage, const QImage &donorImage, cv::Mat &mask);
