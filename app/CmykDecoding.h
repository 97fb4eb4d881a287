#pragma once

class QImage;
class QString;

// A CMYK JPEG, or TIFF of 8 or 16 bits per ink, that embeds its colour profile, decoded
// and converted through that profile to sRGB with LittleCMS, as RGB32 with the
// file's resolution. Null for every other file, and when the file, the profile
// or the memory for the image fail.
QImage cmykThroughProfile(const QString &fileName);
