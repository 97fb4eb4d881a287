/*
 * Keeps an undo step that swaps a rectangle of the photo between two snapshot files: redo and undo
 * hand the after or before snapshot to apply, which takes the pixels from the cache or the file,
 * checks them with fits and pastes them, and note records a failed paste in unread until
 * takeUnread hands it out.
 */
#include "document/ImageChangeCommand.h"

#include "document/ImageLayer.h"
#include "document/ImageRegions.h"
#include "document/RegionSnapshot.h"
#include "document/SnapshotCache.h"
#include "document/SnapshotFile.h"
#include "view/MainView.h"

#include <QImage>

SnapshotFile *saveRegionToTempFile(const QImage &image, const QRect &rect, QString *failedName)
{
    RegionSnapshot snapshot = RegionSnapshot::take(image, rect);
    if (failedName)
        *failedName = snapshot.failedName;
    // release hands ownership of the snapshot file to the caller; the failure name is copied only
    // when a place for it is given.
    return snapshot.file.release();
}

ImageChangeCommand::ImageChangeCommand(ImageLayer *layer, SnapshotFile *before,
                                       SnapshotFile *after, const QRect &rect, SnapshotCache *cache)
    : layer(layer)
    , before(before)
    , after(after)
    , rect(rect)
    , cache(cache)
{
}

ImageChangeCommand::~ImageChangeCommand()
{
    if (cache) {
        // Each snapshot is dropped from the cache before it is deleted, so the cache keeps no
        // entry for a deleted snapshot.
        cache->remove(before);
        cache->remove(after);
    }
    delete before;
    delete after;
}

void ImageChangeCommand::redo()
{
    note(apply(after), after, false);
}

void ImageChangeCommand::undo()
{
    note(apply(before), before, true);
}

void ImageChangeCommand::note(bool applied, const SnapshotFile *snapshot, bool onUndo)
{
    // Cleared first, so a step that succeeds wipes out an earlier failure.
    unread = Unread();
    if (applied)
        return;
    unread.fileName = snapshot ? snapshot->fileName() : QString();
    unread.onUndo = onUndo;
}

ImageChangeCommand::Unread ImageChangeCommand::takeUnread() const
{
    const Unread taken = unread;
    // A second call with no undo or redo in between returns an empty record.
    unread = Unread();
    return taken;
}

bool ImageChangeCommand::apply(const SnapshotFile *snapshot)
{
    if (!snapshot || !layer->image)
        return false;
    QImage image = cache ? cache->find(snapshot) : QImage();
    if (image.isNull()) {
        image = snapshot->read(rect.size());
        if (cache && fits(image))
            cache->insert(snapshot, image);
    }
    // A damaged or foreign snapshot would make the paste read or write out of bounds.
    if (!fits(image))
        return false;
    pasteImage(*layer->image, image, rect);
    if (layer->view)
        layer->view->updateImageRect(rect);
    return true;
}

bool ImageChangeCommand::fits(const QImage &image) const
{
    const QImage &photo = *layer->image;
    return image.depth() == 32 && image.size() == rect.size() && photo.depth() == 32
           && photo.rect().contains(rect);
}
