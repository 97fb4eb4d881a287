#pragma once

class QString;
struct FileEncoding;

// Reads the gAMA and cHRM chunks of a PNG file (before its image data) into
// *encoding, as stored; chunks of the wrong length and other files leave it alone.
void readPngColourChunks(const QString &fileName, FileEncoding *encoding);
