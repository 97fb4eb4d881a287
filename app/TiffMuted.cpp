/*
 * Opens files for libtiff only after checking their first four bytes, so other files never reach
 * the library. The options built here send every warning and error to a handler that prints
 * nothing, and every handle opened with them shares them.
 */
#include "app/TiffMuted.h"

#include <QFile>
#include <QString>

namespace {

int ignore(TIFF *, void *, const char *, const char *, va_list)
{
    return 1; // handled: the library prints nothing
}

} // namespace

TIFFOpenOptions *mutedTiffOptions()
{
    // Built once on the first call and kept for the life of the process.
    static TIFFOpenOptions *const options = [] {
        TIFFOpenOptions *made = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(made, ignore, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(made, ignore, nullptr);
        return made;
    }();
    return options;
}

TiffHandle openTiffToRead(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return TiffHandle();
    const QByteArray start = file.read(4);
    // The starting bytes of classic TIFF and BigTIFF, each in both byte orders.
    const bool tiff = start == QByteArray("II*\0", 4) || start == QByteArray("MM\0*", 4)
        || start == QByteArray("II+\0", 4) || start == QByteArray("MM\0+", 4);
    if (!tiff)
        return TiffHandle();
    // The name is passed in the file system's local 8-bit encoding.
    return TiffHandle(TIFFOpenExt(QFile::encodeName(fileName).constData(), "r", mutedTiffOptions()));
}
