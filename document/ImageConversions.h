#pragma once

#include <QImage>

#include <opencv2/core.hpp>

// Crossings between the editor's QImage pictures and the engine's OpenCV matrices.
// Colour matrices are CV_8UC3 with the bytes blue, green, red of each 32-bit pixel.

// Fills mat with the colour bytes of a 32-bit image (RGB32 or ARGB32); alpha is dropped.
// A matrix that already has the image's size and CV_8UC3 is overwritten in place.
void imageToMat(const QImage &image, cv::Mat &mat);

// Writes a CV_8UC3 matrix into an existing 32-bit image as opaque pixels; image pixels
// beyond the matrix are left alone.
void matToImage(const cv::Mat &mat, QImage &image);
