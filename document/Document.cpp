#include "document/Document.h"

#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"

#include <memory>

Document::Document(QImage *image)
{
    std::unique_ptr<QImage> ownedImage(image);
    auto photo = std::make_unique<ImageLayer>(ownedImage.get());
    ownedImage.release();
    const QSize size = image ? image->size() : QSize();
    // Built in unique_ptrs so that a failed allocation of a later layer frees the earlier ones.
    auto maskLayer = std::make_unique<Scribble>(size);
    // The donor connects to the mask first, so it has followed the mask before any
    // later listener of the same signal runs.
    auto donorLayer = std::make_unique<Donor>(maskLayer.get());
    donorLayer->setVisible(false);
    auto guideLayer = std::make_unique<GuideLayer>(size);

    imageLayer = photo.release();
    mask = maskLayer.release();
    donor = donorLayer.release();
    guides = guideLayer.release();
}

Document::~Document()
{
    delete mask;
    delete donor;
    delete imageLayer;
    delete guides;
    // undoStack goes after the layers; its commands then delete the strokes they own.
}
