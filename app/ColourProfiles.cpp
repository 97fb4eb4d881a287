/*
 * Works with ICC profile bytes: reads the colour-space signature from a profile's header, builds
 * an sRGB profile once, and checks that a profile's space matches the grey or RGB pixels the
 * chosen writer stores.
 */
#include "app/ColourProfiles.h"
#include "app/JpegWriter.h"

#include <QImage>

#include <lcms2.h>

namespace {

const int colourSpaceOffset = 16;

bool storedAsGrey(const QImage &image, const QByteArray &format)
{
    if (format == "jpg" || format == "jpeg")
        return JpegWriter::writesGrey(image);
    return image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
}

} // namespace

QByteArray profileColourSpace(const QByteArray &profile)
{
    return profile.size() < colourSpaceOffset + 4 ? QByteArray() : profile.mid(colourSpaceOffset, 4);
}

QByteArray srgbProfile()
{
    // Built on the first call only. If LittleCMS fails, the array is empty, and every later call
    // returns that same empty array.
    static const QByteArray profile = [] {
        QByteArray bytes;
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsUInt32Number size = 0;
        // The first save, with a null buffer, only reports the size needed.
        if (srgb && cmsSaveProfileToMem(srgb, nullptr, &size) && size > 0) {
            bytes.resize(int(size));
            if (!cmsSaveProfileToMem(srgb, bytes.data(), &size))
                bytes.clear();
        }
        if (srgb)
            cmsCloseProfile(srgb);
        return bytes;
    }();
    return profile;
}

bool profileFitsPixels(const QByteArray &profile, const QImage &image, const QByteArray &format)
{
    return profileColourSpace(profile) == (storedAsGrey(image, format) ? QByteArray("GRAY") : QByteArray("RGB "));
}
