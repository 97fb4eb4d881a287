#include "document/RegionSnapshot.h"

#include "document/ImageChangeCommand.h"

RegionSnapshot RegionSnapshot::take(const QImage &image, const QRect &rect)
{
    RegionSnapshot snapshot;
    // A rectangle off the photo could never be pasted back.
    if (!rect.isValid() || !image.rect().contains(rect))
        return snapshot;
    snapshot.pixels = image.copy(rect);
    const QByteArray png = encodeSnapshot(snapshot.pixels);
    if (!png.isEmpty())
        snapshot.file.reset(writeSnapshotFile(png));
    return snapshot;
}
