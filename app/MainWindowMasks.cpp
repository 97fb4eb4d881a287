// Mask files and the View Original comparison.
#include "app/MainWindow.h"
#include "app/FileDlg.h"
#include "app/ImageFiles.h"

#include "document/Document.h"
#include "document/ImageLayer.h"
#include "document/ImageRegions.h"
#include "document/LayerColors.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleImageAction.h"
#include "document/WaitCursor.h"
#include "view/MainView.h"

#include <QFileInfo>

namespace {

// Masks are saved and loaded only as PNG. The same filter serves both file dialogs.
const QString maskFilter = QStringLiteral("PNG (*.png)");

} // namespace

void MainWindow::saveMask()
{
    if (!document)
        return;
    const QFileInfo current(windowFilePath());
    // This proposes a name beside the open image. For /photos/beach.final.jpg, baseName gives
    // "beach", so the proposal is /photos/beach-mask.
    const QString proposal = current.path() + QLatin1Char('/') + current.baseName() + QStringLiteral("-mask");
    const QString confirmed = FileDlg::getSaveFileName(this, tr("Save As"), proposal, maskFilter);
    if (confirmed.isEmpty())
        return;
    QString fileName = confirmed;
    // A name typed without a suffix gets .png, so "beach-mask" is written as "beach-mask.png".
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".png");
    if (!replaceConfirmed(confirmed, fileName))
        return;
    bool saved = false;
    {
        // The wait cursor is scoped to the write alone, so it is gone before any error message
        // appears.
        const WaitCursor busy;
        saved = saveMaskFile(*document->mask->image, fileName);
    }
    if (!saved)
        filloraError(tr("Cannot write file %1.").arg(fileName));
}

void MainWindow::loadMask()
{
    if (!document)
        return;
    const QString fileName = FileDlg::getOpenFileName(this, tr("Open Mask"),
                                                          QFileInfo(windowFilePath()).canonicalPath(), maskFilter);
    if (fileName.isEmpty())
        return;
    ReadFailure failure = ReadFailure::None;
    QImage mask;
    QRect marked;
    {
        const WaitCursor busy;
        // The image layer's size is passed so that the read can report WrongSize. That case is
        // tested before the null image because it has its own message.
        mask = readImageFile(fileName, document->imageLayer->image->size(), &failure);
        // Marks are compared as whole 32-bit values, whatever depth the file has.
        if (!mask.isNull() && mask.depth() != 32)
            mask = mask.convertToFormat(QImage::Format_ARGB32);
        if (!mask.isNull())
            marked = colorBoundingRect(mask, mask.rect(), maskColor);
    }
    if (failure == ReadFailure::WrongSize) {
        filloraError(tr("Mask size not equal image size."));
        return;
    }
    if (mask.isNull()) {
        filloraError(tr("Cannot read file %1.").arg(fileName));
        return;
    }
    if (!marked.isValid()) {
        filloraError(tr("Empty mask"));
        return;
    }
    // The mark is cropped to its bounding box. clearAll first pushes its own undo macro, and then
    // the load is pushed as a separate command.
    auto *action = new ScribbleImageAction(mask.copy(marked), marked);
    clearAll();
    document->undoStack.push(new ScribbleChangeCommand(document->mask, action));
}

void MainWindow::viewOriginal()
{
    // Any earlier comparison layer is removed first, so repeated calls never stack two originals.
    hideOriginal();
    // A document that has never been saved has no file path, so there is nothing to compare with.
    if (!document || windowFilePath().isEmpty())
        return;
    // The stored file's own metadata are read into a scratch record: the kept ones stay.
    ImageMetadata scratch;
    QImage *stored = nullptr;
    {
        const WaitCursor busy;
        stored = loadImageWithOrientation(windowFilePath(), &scratch);
    }
    if (!stored)
        return;
    // The comparison stays in the view until hideOriginal removes it. A non-null pointer is what
    // tells hideOriginal that one is shown.
    comparisonLayer = new ImageLayer(stored);
    view->addLayer(comparisonLayer);
    view->update();
}

void MainWindow::hideOriginal()
{
    if (!comparisonLayer)
        return;
    view->removeLayer(comparisonLayer);
    // The layer is removed from the view before it is deleted. Resetting the pointer makes a
    // second call to hideOriginal do nothing.
    delete comparisonLayer;
    comparisonLayer = nullptr;
    view->update();
}
