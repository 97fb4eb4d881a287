/*
 * Decodes CMYK JPEG and TIFF files that embed an ICC profile into RGB32 images. cmykThroughProfile
 * looks at the first bytes to choose the JPEG or TIFF path. Each path builds a CmykToSrgb
 * transform from the embedded profile and converts one scan line at a time into an opaque image.
 * The JPEG path is split: decodeJpeg holds the setjmp point, while cmykJpeg owns the file,
 * transform, image and row buffer, so a longjmp never skips their destructors.
 */
#include "app/CmykDecoding.h"
#include "app/JpegErrors.h"
#include "app/TiffMuted.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <lcms2.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

// A transform from the file's CMYK profile to sRGB, into QRgb's byte order.
// Extra channels are left alone, so the opaque alpha filled in stays.
class CmykToSrgb
{
public:
    CmykToSrgb() = default;
    ~CmykToSrgb()
    {
        if (transform)
            cmsDeleteTransform(transform);
    }
    CmykToSrgb(const CmykToSrgb &) = delete;
    CmykToSrgb &operator=(const CmykToSrgb &) = delete;

    // inks is LittleCMS's input format: TYPE_CMYK_8, TYPE_CMYK_16, or
    // TYPE_CMYK_8_REV for inks stored as 255 minus the ink (Adobe's JPEGs).
    bool open(const QByteArray &profile, cmsUInt32Number inks)
    {
        cmsHPROFILE cmyk = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        // Only a profile whose header says CMYK gets a transform. Both profiles are closed either
        // way, and on failure transform stays null and open returns false.
        if (cmyk && srgb && cmsGetColorSpace(cmyk) == cmsSigCmykData)
            transform = cmsCreateTransform(cmyk, inks, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
        if (cmyk)
            cmsCloseProfile(cmyk);
        if (srgb)
            cmsCloseProfile(srgb);
        return transform != nullptr;
    }

    void convert(const uchar *inks, QImage *image, int y) const
    {
        // Converts one row of width pixels from inks straight into row y of the image. inks must
        // hold width pixels of four channels in the format given to open.
        cmsDoTransform(transform, inks, image->scanLine(y), cmsUInt32Number(image->width()));
    }

private:
    cmsHTRANSFORM transform = nullptr;
};

QImage opaqueImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(0xffffffff);
    // A null image from a failed allocation is returned unfilled for the caller to test.
    return image;
}

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

// The JPEG part; every object with a destructor lives in the caller, where
// libjpeg's jump out of a failure cannot skip it.
bool decodeJpeg(FILE *file, CmykToSrgb *toSrgb, QImage *image, QByteArray *profile, std::vector<uchar> *row)
{
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = quietJpegErrors(&failure);
    // setjmp returns nonzero when the error handler jumps back here; the decompressor is then
    // destroyed and the call fails.
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // APP2 markers, which carry ICC profiles, have to be saved before the header is read, or
    // jpeg_read_icc_profile finds nothing.
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xffff);
    jpeg_read_header(&info, TRUE);
    JOCTET *iccData = nullptr;
    unsigned int iccSize = 0;
    // JPEGs that are not CMYK or YCCK return false here, before any profile is read.
    if (info.jpeg_color_space != JCS_CMYK && info.jpeg_color_space != JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The profile buffer comes from malloc, hence std::free. Without a profile, profile stays
    // empty and open below fails.
    if (jpeg_read_icc_profile(&info, &iccData, &iccSize)) {
        *profile = QByteArray(reinterpret_cast<const char *>(iccData), int(iccSize));
        std::free(iccData);
    }
    // Files with an Adobe marker store inverted inks, so the reversed 8-bit input format is used
    // for them.
    if (!toSrgb->open(*profile, info.saw_Adobe_marker ? TYPE_CMYK_8_REV : TYPE_CMYK_8)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Asking for JCS_CMYK also makes libjpeg turn YCCK data into CMYK.
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    *image = opaqueImage(int(info.output_width), int(info.output_height));
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Unit 1 is dots per inch and 2 is dots per centimetre; 300 dpi gives int(300 / 0.0254 + 0.5)
    // = 11811. Unit 0 leaves the image's default.
    if (info.density_unit == 1 || info.density_unit == 2) {
        const double perMetre = info.density_unit == 1 ? 1 / 0.0254 : 100;
        image->setDotsPerMeterX(int(info.X_density * perMetre + 0.5));
        image->setDotsPerMeterY(int(info.Y_density * perMetre + 0.5));
    }
    row->resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row->data()};
        // output_scanline is read before jpeg_read_scanlines advances it, so y is the index of the
        // row about to be read.
        const int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        toSrgb->convert(row->data(), image, y);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

QImage cmykJpeg(const QString &fileName)
{
    const std::unique_ptr<FILE, FileCloser> file(std::fopen(QFile::encodeName(fileName).constData(), "rb"));
    if (!file)
        return QImage();
    CmykToSrgb toSrgb;
    QImage image;
    QByteArray profile;
    std::vector<uchar> row;
    if (!decodeJpeg(file.get(), &toSrgb, &image, &profile, &row))
        return QImage();
    return image;
}

QImage cmykTiff(const QString &fileName)
{
    const TiffHandle tiff = openTiffToRead(fileName);
    if (!tiff)
        return QImage();
    quint16 photometric = 0, samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG, inks = INKSET_CMYK;
    quint32 width = 0, height = 0, profileSize = 0;
    void *profileData = nullptr;
    // Tiled files, files that are not colour separations, and files without an embedded profile
    // all give a null image.
    if (TIFFIsTiled(tiff.get()) || !TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric)
        || photometric != PHOTOMETRIC_SEPARATED || !TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profileData))
        return QImage();
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_INKSET, &inks);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    // Only contiguous four-ink CMYK at 8 or 16 bits is accepted. The 2^30 cap keeps the int
    // conversions of width and height positive.
    if (samples != 4 || (bits != 8 && bits != 16) || planar != PLANARCONFIG_CONTIG || inks != INKSET_CMYK || width == 0
        || height == 0 || width > 1u << 30 || height > 1u << 30)
        return QImage();
    CmykToSrgb toSrgb;
    const QByteArray profile(static_cast<const char *>(profileData), int(profileSize));
    if (!toSrgb.open(profile, bits == 8 ? TYPE_CMYK_8 : TYPE_CMYK_16)
        || TIFFScanlineSize64(tiff.get()) != quint64(width) * 4 * bits / 8)
        return QImage();
    QImage image = opaqueImage(int(width), int(height));
    if (image.isNull())
        return QImage();
    float xResolution = 0, yResolution = 0;
    quint16 unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    // Resolution is applied only when both values exist and the unit is inch or centimetre; 72 per
    // inch gives int(72 / 0.0254 + 0.5) = 2835.
    if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &xResolution) && TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &yResolution)
        && (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER)) {
        const double perMetre = unit == RESUNIT_INCH ? 1 / 0.0254 : 100;
        image.setDotsPerMeterX(int(xResolution * perMetre + 0.5));
        image.setDotsPerMeterY(int(yResolution * perMetre + 0.5));
    }
    std::vector<uchar> row(size_t(width) * 4 * bits / 8);
    for (int y = 0; y < image.height(); ++y) {
        // A single failed scan line discards the whole image.
        if (TIFFReadScanline(tiff.get(), row.data(), quint32(y), 0) < 0)
            return QImage();
        toSrgb.convert(row.data(), &image, y);
    }
    return image;
}

} // namespace

QImage cmykThroughProfile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray start = file.read(4);
    file.close();
    // Files starting with the JPEG start-of-image bytes take the JPEG path; every other file is
    // tried as TIFF.
    if (start.startsWith("\xff\xd8"))
        return cmykJpeg(fileName);
    return cmykTiff(fileName);
}
