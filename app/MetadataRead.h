#pragma once

class QImage;
class QString;
struct ImageMetadata;

// Fills *metadata with what fileName carries besides its pixels and turns *image
// upright by its EXIF orientation. Metadata errors are swallowed: the image comes
// back as far as it was turned, the metadata as far as they were read.
void readFileMetadata(const QString &fileName, QImage *image, ImageMetadata *metadata);
