#include "document/ImageChangeCommand.h"

#include "document/ImageLayer.h"
#include "document/ImageRegions.h"
#include "document/SnapshotFile.h"
#include "document/SnapshotFolder.h"
#include "view/MainView.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>

namespace {
// Qt maps a PNG quality q to zlib level (100 - q) * 9 / 91: 85 gives level 1.
constexpr int fastPngQuality = 85;
}

SnapshotFile *saveRegionToTempFile(const QImage &image, const QRect &rect)
{
    // A rectangle off the photo could never be pasted back: refuse it now, not at undo.
    if (!rect.isValid() || !image.rect().contains(rect))
        return nullptr;
    const QImage region = image.copy(rect);
    if (region.isNull())
        return nullptr;
    const QString folder = SnapshotFolder::path();
    if (folder.isEmpty())
        return nullptr;
    QString fileName;
    {
        // On any failure the temporary file removes what was written when it goes.
        QTemporaryFile file(folder + QStringLiteral("/snapshot-XXXXXX.png"));
        if (!file.open())
            return nullptr;
        QImageWriter writer(&file, "PNG");
        // The fastest zlib level: a snapshot lives only as long as the history, and
        // the default level takes several times as long on a large fill.
        writer.setQuality(fastPngQuality);
        const bool written = writer.write(region);
        const bool flushed = file.flush();
        if (!written || !flushed || file.error() != QFileDevice::NoError)
            return nullptr;
        file.setAutoRemove(false);
        fileName = file.fileName();
    }   // only destroying a QTemporaryFile gives its descriptor back; close() keeps it
    return new SnapshotFile(fileName);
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
    QFile file(snapshot->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&file, "PNG");
    const QImage image = reader.read();
    file.close();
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
