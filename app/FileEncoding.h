#pragma once

#include <QByteArray>

// How the loaded file stored its pixels, beyond what QImage keeps: what its
// saves take over so that a photo comes back as it was written.
struct FileEncoding
{
    QByteArray pngGamma;            // a PNG's gAMA chunk data, empty when it had none
    QByteArray pngChromaticities;   // its cHRM chunk data
    quint16 tiffCompression = 0;    // a TIFF's compression code, 0 for other files

    void clear() { *this = FileEncoding(); }
};
