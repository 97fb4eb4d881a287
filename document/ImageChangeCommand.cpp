#include "document/ImageChangeCommand.h"

#include "document/ImageLayer.h"
#include "document/ImageRegions.h"
#include "document/SnapshotFile.h"
#include "view/MainView.h"

#include <QImage>

SnapshotFile *saveRegionToTempFile(const QImage &image, const QRect &rect, QString *failedName)
{
    // A rectangle off the photo could never be pasted back: refuse it now, not at undo.
    if (!rect.isValid() || !image.rect().contains(rect))
        return nullptr;
    const QImage region = image.copy(rect);
    if (region.isNull())
        return nullptr;
    const QByteArray png = SnapshotFile::encode(region);
    if (png.isEmpty())
        return nullptr;
    return SnapshotFile::create(png, failedName);
}

ImageChangeCommand::ImageChangeCommand(ImageLayer *layer, SnapshotFile *before,
                                       SnapshotFile *after, const QRect &rect)
    : layer(layer)
    , before(before)
    , after(after)
    , rect(rect)
{
}

ImageChangeCommand::~ImageChangeCommand()
{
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
    unread = Unread();
    if (applied)
        return;
    unread.fileName = snapshot ? snapshot->fileName() : QString();
    unread.onUndo = onUndo;
}

ImageChangeCommand::Unread ImageChangeCommand::takeUnread() const
{
    const Unread taken = unread;
    unread = Unread();
    return taken;
}

bool ImageChangeCommand::apply(const SnapshotFile *snapshot)
{
    if (!snapshot || !layer->image)
        return false;
    const QImage image = snapshot->read(rect.size());
    // A damaged or foreign snapshot would make the paste read or write out of bounds.
    const QImage &photo = *layer->image;
    if (image.depth() != 32 || image.size() != rect.size() || photo.depth() != 32
        || !photo.rect().contains(rect))
        return false;
    pasteImage(*layer->image, image, rect);
    if (layer->view)
        layer->view->updateImageRect(rect);
    return true;
}
