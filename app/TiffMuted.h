#pragma once

#include <tiffio.h>

#include <memory>

class QString;

// Options for libtiff handles whose warnings and errors go nowhere: a file that
// cannot be read or written shows as a failed call, never as text on stderr.
TIFFOpenOptions *mutedTiffOptions();

struct TiffCloser {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};

// An open libtiff handle, closed when it goes.
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// fileName opened for reading with the muted options; null when it is no TIFF.
TiffHandle openTiffToRead(const QString &fileName);
