#pragma once

#include "app/FileEncoding.h"

#include <QByteArray>

#include <exiv2/exif.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/xmp_exiv2.hpp>

// What a loaded photo carries besides its pixels, kept for its saves.
struct ImageMetadata
{
    Exiv2::ExifData exif;     // orientation already 1 once the pixels are upright
    Exiv2::IptcData iptc;     // the file's own datasets; saves set the program's on top
    Exiv2::XmpData xmp;
    QByteArray xmpPacket;     // the packet as read, carried when Exiv2 could not parse it
    QByteArray iccProfile;    // empty when the photo has none
    QByteArray jpegComment;   // a JPEG's comment segment
    QByteArray photoshopResources; // a JPEG's Photoshop resource block (print settings, slices)
    FileEncoding encoding;    // how the file stored its pixels
    // The EXIF's byte order: maker notes are written back in it, some of them
    // (Minolta's) being read in no other.
    Exiv2::ByteOrder exifByteOrder = Exiv2::invalidByteOrder;

    // Nothing of the photo's own to carry: a save may then go out without the
    // program's IPTC datasets when they cannot be added.
    bool carriesNothing() const
    {
        return exif.empty() && iptc.empty() && xmp.empty() && xmpPacket.isEmpty() && iccProfile.isEmpty()
            && jpegComment.isEmpty() && photoshopResources.isEmpty();
    }

    void clear()
    {
        exif.clear();
        iptc.clear();
        xmp.clear();
        xmpPacket.clear();
        iccProfile.clear();
        jpegComment.clear();
        photoshopResources.clear();
        encoding.clear();
        exifByteOrder = Exiv2::invalidByteOrder;
    }
};
