#pragma once

#include <QtGlobal>

class QImage;
class QSize;
class QString;
struct ImageMetadata;

// Why an image file was not read.
enum class ReadFailure {
    None,
    Unreadable,   // not a regular file, not an image, damaged
    TooLarge,     // more pixels than this machine holds through a fill
    WrongSize,    // not the size the caller asked for
};

// The largest pixel count an opened image may have: what the machine's physical
// memory holds of the document, the window and a fill's working copies.
qint64 maxImagePixels();

// The one reader of image files, for photos and masks alike. Only regular files
// are read, and the size in the file's header is checked (against requiredSize
// when that is valid, else against maxImagePixels) before any pixel is decoded.
// Pixels come as stored, not turned. Returns a null image on failure, with the
// reason in *failure when given.
QImage readImageFile(const QString &fileName, const QSize &requiredSize, ReadFailure *failure = nullptr);

// Reads fileName as an image, turned and mirrored upright by its EXIF orientation
// (any value other than 1 then reads 1), and replaces *metadata by what
// the file carries besides the pixels. Returns a new image that the caller owns,
// or null when the file cannot be read (the reason in *failure when given).
// Metadata errors are swallowed: the image comes back as far as it was turned.
QImage *loadImageWithOrientation(const QString &fileName, ImageMetadata *metadata,
                                 ReadFailure *failure = nullptr);

// Writes image to fileName in the format its suffix names (JPEG with the given
// quality), carrying metadata where the format allows: the primary image's EXIF
// data without their thumbnail (it shows the picture before editing), the file's
// IPTC datasets with the program's two set on top, the XMP packet and the colour
// profile, and a JPEG's comment and Photoshop resources into a JPEG.
// Metadata that cannot be added are left out silently; the image's own text keys
// are never written. The file is replaced only once the whole encoded image is
// written: on false (unknown suffix, encoder failure, a target that cannot be
// written, a target of several pages) any existing file is untouched.
bool saveImageFile(const QImage &image, const QString &fileName, int quality, const ImageMetadata &metadata);

// Writes a mask layer's image as PNG, as Qt's writer encodes it by default and
// without metadata, replacing fileName only once the whole file is written.
bool saveMaskFile(const QImage &mask, const QString &fileName);

// For tests: every later write of a saved file fails once this many bytes are
// written (a full disk part-way through); a negative count writes everything.
void failSavesAfterBytes(qint64 bytes);
