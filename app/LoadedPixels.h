#pragma once

class QImage;

// The image that a save writes for a photo loaded as `loaded` and edited as
// `edited` (its 32-bit working copy, of the same size): `loaded` in its own
// format, alpha, depth and palette included, with only the pixels that the edit
// changed taken from `edited` (their colour; the alpha stays the loaded one).
// Pixels the user did not change are written exactly as they were read.
QImage editsInLoadedForm(const QImage &loaded, const QImage &edited);
