/*
 * Reads a TIFF file's compression and, for one layout only, its pixel rows straight into a QImage.
 * holdsUnassociatedAlpha lets through only strip-stored, contiguous RGB plus one unassociated
 * alpha sample in unsigned 8 or 16 bits. Each scanline of that layout has the same bytes as the
 * start of a row of RGBA8888 or RGBA64, since libtiff returns samples in host byte order.
 */
#include "app/TiffReading.h"
#include "app/TiffMuted.h"

#include <QImage>
#include <QString>

#include <tiffio.h>

#include <climits>
#include <memory>

namespace {

bool holdsUnassociatedAlpha(TIFF *tiff, quint16 *bitsPerSample)
{
    quint16 photometric = 0, samples = 0, planar = PLANARCONFIG_CONTIG, extraCount = 0;
    quint16 *extraTypes = nullptr;
    // TIFFReadScanline reads strips only, so tiled files fail. Photometric and ExtraSamples have
    // no default, so a file lacking either is refused.
    if (TIFFIsTiled(tiff) || !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, bitsPerSample)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar)
        || !TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes))
        return false;
    quint16 format = SAMPLEFORMAT_UINT;
    // Without the tag samples count as unsigned; signed or float samples fail the test below.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    return photometric == PHOTOMETRIC_RGB && samples == 4 && planar == PLANARCONFIG_CONTIG && extraCount == 1
        && extraTypes[0] == EXTRASAMPLE_UNASSALPHA && format == SAMPLEFORMAT_UINT
        && (*bitsPerSample == 8 || *bitsPerSample == 16);
}

} // namespace

quint16 tiffCompression(const QString &fileName)
{
    const TiffHandle tiff = openTiffToRead(fileName);
    quint16 compression = 0;
    // Yields COMPRESSION_NONE when the tag is absent, and 0 for a file that is no TIFF.
    if (!tiff || !TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression))
        return 0;
    return compression;
}

QImage unassociatedAlphaTiff(const QString &fileName)
{
    const TiffHandle tiff = openTiffToRead(fileName);
    quint16 bitsPerSample = 0;
    if (!tiff || !holdsUnassociatedAlpha(tiff.get(), &bitsPerSample))
        return QImage();
    quint32 width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    // QImage takes int sizes, so larger dimensions cannot be held.
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return QImage();
    QImage image(int(width), int(height), bitsPerSample == 8 ? QImage::Format_RGBA8888 : QImage::Format_RGBA64);
    // Each scanline must fit the row it is read into: 100 pixels of 16 bits need 100 * 4 * 16 / 8
    // = 800 bytes, one RGBA64 row. A null image means allocation failed.
    if (image.isNull() || TIFFScanlineSize64(tiff.get()) != quint64(width) * 4 * bitsPerSample / 8)
        return QImage();
    for (int y = 0; y < image.height(); ++y) {
        // One failed row discards the whole image.
        if (TIFFReadScanline(tiff.get(), image.scanLine(y), quint32(y), 0) < 0)
            return QImage();
    }
    return image;
}
