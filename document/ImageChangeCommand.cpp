#include "document/ImageChangeCommand.h"

#include "document/ImageLayer.h"
#include "document/ImageRegions.h"
#include "document/RegionSnapshot.h"
#include "document/SnapshotCache.h"
#include "document/SnapshotFile.h"
#include "document/SnapshotFolder.h"
#include "view/MainView.h"

#include <QBuffer>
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
    return RegionSnapshot::take(image, rect).file.release();
}

QByteArray encodeSnapshot(const QImage &region)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (region.isNull() || !buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImageWriter writer(&buffer, "PNG");
    // The fastest zlib level: a snapshot lives only as long as the history, and
    // the default level takes several times as long on a large fill.
    writer.setQuality(fastPngQuality);
    if (!writer.write(region))
        return QByteArray();
    buffer.close();
    return png;
}

SnapshotFile *writeSnapshotFile(const QByteArray &png)
{
    const QString folder = SnapshotFolder::path();
    if (folder.isEmpty() || png.isEmpty())
        return nullptr;
    QString fileName;
    {
        // On any failure the temporary file removes what was written when it goes.
        QTemporaryFile file(folder + QStringLiteral("/snapshot-XXXXXX.png"));
        if (!file.open())
            return nullptr;
        const bool written = file.write(png) == png.size();
        const bool flushed = file.flush();
        if (!written || !flushed || file.error() != QFileDevice::NoError)
            return nullptr;
        file.setAutoRemove(false);
        fileName = file.fileName();
    }   // only destroying a QTemporaryFile gives its descriptor back; close() keeps it
    return new SnapshotFile(fileName);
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
    QImage image = cache ? cache->find(snapshot) : QImage();
    if (image.isNull()) {
        image = pixelsOf(snapshot);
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

QImage ImageChangeCommand::pixelsOf(const SnapshotFile *snapshot) const
{
    QFile file(snapshot->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file, "PNG");
    return reader.read();
}

bool ImageChangeCommand::fits(const QImage &image) const
{
    const QImage &photo = *layer->image;
    return image.depth() == 32 && image.size() == rect.size() && photo.depth() == 32
           && photo.rect().contains(rect);
}
