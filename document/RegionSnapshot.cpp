/*
 * Copies a rectangle of the photo, encodes it and writes the encoding into a new snapshot file for
 * the undo history.
 */
#include "document/RegionSnapshot.h"

#include "document/SnapshotFile.h"

RegionSnapshot RegionSnapshot::take(const QImage &image, const QRect &rect)
{
    RegionSnapshot snapshot;
    // A rectangle off the photo could never be pasted back.
    if (!rect.isValid() || !image.rect().contains(rect))
        return snapshot;
    snapshot.pixels = image.copy(rect);
    if (snapshot.pixels.isNull())
        return snapshot;
    const QByteArray png = SnapshotFile::encode(snapshot.pixels);
    // A failed encoding leaves file null and failedName empty.
    if (!png.isEmpty())
        snapshot.file.reset(SnapshotFile::create(png, &snapshot.failedName));
    return snapshot;
}
