#include "app/TiffMuted.h"

namespace {

int ignore(TIFF *, void *, const char *, const char *, va_list)
{
    return 1; // handled: the library prints nothing
}

} // namespace

TIFFOpenOptions *mutedTiffOptions()
{
    static TIFFOpenOptions *const options = [] {
        TIFFOpenOptions *made = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(made, ignore, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(made, ignore, nullptr);
        return made;
    }();
    return options;
}
