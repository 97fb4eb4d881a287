#pragma once

class QString;

// True when fileName is an image file of several pages (a multi-page TIFF). A
// save writes one page, so such a file is never replaced by one.
bool isMultiPageFile(const QString &fileName);
