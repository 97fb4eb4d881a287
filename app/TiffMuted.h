#pragma once

#include <tiffio.h>

// Options for libtiff handles whose warnings and errors go nowhere: a file that
// cannot be read or written shows as a failed call, never as text on stderr.
TIFFOpenOptions *mutedTiffOptions();
