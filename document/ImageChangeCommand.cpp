#include "document/ImageChangeCommand.h"

#include "document/ImageLayer.h"
#include "document/ImageRegions.h"
#include "view/MainView.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>

#include <memory>

QTemporaryFile *saveRegionToTempFile(const QImage &image, const QRect &rect)
{
    // A rectangle off the photo could never be pasted back: refuse it now, not at undo.
    if (!rect.isValid() || !image.rect().contains(rect))
        return nullptr;
    auto file = std::make_unique<QTemporaryFile>();
    file->setAutoRemove(true);
    if (!file->open())
        return nullptr;
    const QImage region = image.copy(rect);
    if (region.isNull())
        return nullptr;
    QImageWriter writer(file.get(), "PNG");
    const bool written = writer.write(region);
    const bool flushed = file->flush();
    file->close();
    if (!written || !flushed || file->error() != QFileDevice::NoError)
        return nullptr;   // deleting the file removes what was written
    return file.release();
}

ImageChangeCommand::ImageChangeCommand(ImageLayer *layer, QTemporaryFile *before,
                                       QTemporaryFile *after, const QRect &rect)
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
    apply(after);
}

void ImageChangeCommand::undo()
{
    apply(before);
}

bool ImageChangeCommand::apply(QTemporaryFile *file)
{
    if (!file || !layer->image || !file->open())
        return false;
    QImageReader reader(file, "PNG");
    const QImage snapshot = reader.read();
    file->close();
    // A damaged or foreign snapshot would make the paste read or write out of bounds.
    const QImage &photo = *layer->image;
    if (snapshot.depth() != 32 || snapshot.size() != rect.size() || photo.depth() != 32
        || !photo.rect().contains(rect))
        return false;
    pasteImage(*layer->image, snapshot, rect);
    if (layer->view)
        layer->view->updateImageRect(rect);
    return true;
}
