#include "app/ColourProfiles.h"

#include <QImage>
#include <QVector>

#include <lcms2.h>

namespace {

const int colourSpaceOffset = 16;

bool greyPalette(const QImage &image)
{
    const QVector<QRgb> table = image.colorTable();
    return std::all_of(table.begin(), table.end(), [](QRgb colour) { return qIsGray(colour); });
}

bool storedAsGrey(const QImage &image, const QByteArray &format)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return true;
    case QImage::Format_Grayscale16: // Qt's JPEG writer takes it as colour
        return format != "jpg" && format != "jpeg";
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return (format == "jpg" || format == "jpeg") && greyPalette(image);
    default:
        return false;
    }
}

} // namespace

QByteArray profileColourSpace(const QByteArray &profile)
{
    return profile.size() < colourSpaceOffset + 4 ? QByteArray() : profile.mid(colourSpaceOffset, 4);
}

QByteArray srgbProfile()
{
    static const QByteArray profile = [] {
        QByteArray bytes;
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsUInt32Number size = 0;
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
