// Bringing an image in and taking it out again: open, paste, drop, save, copy,
// close with the save question, the current file and the recent files.
#include "app/MainWindow.h"
#include "app/ImageFiles.h"

#include "app/MessageDlg.h"
#include "app/QualityDlg.h"
#include "document/Document.h"
#include "document/Donor.h"
#include "document/ImageLayer.h"
#include "document/Scribble.h"
#include "document/Settings.h"
#include "engine/FilloraWorker.h"
#include "view/MainView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include <new>

namespace {

const QString openFilter = QStringLiteral("*.jpg *.jpeg *.bmp *.png *.tif *.tiff");

// In the order of the stored format index.
const QStringList saveFilters = {
    QStringLiteral("JPEG (*.jpg *.jpeg)"),
    QStringLiteral("BMP (*.bmp)"),
    QStringLiteral("PNG (*.png)"),
    QStringLiteral("TIFF(*.tif *.tiff)"),
};

} // namespace

void MainWindow::open()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open Image"), defaultFolder(), openFilter);
    if (!fileName.isEmpty())
        loadFile(fileName);
}

QString MainWindow::defaultFolder()
{
    return Settings::defaultFolder();
}

int MainWindow::savedFormatIndex()
{
    return Settings::formatIndex();
}

void MainWindow::loadFile(const QString &fileName)
{
    if (!closeImage())
        return;
    QImage *image = loadImageWithOrientation(fileName, &exifData);
    if (!image) {
        filloraError(tr("Cannot read file %1.").arg(fileName));
        return;
    }
    setCurrentFile(fileName);
    setImage(image);
}

void MainWindow::setImage(QImage *image)
{
    if (!image)
        return;
    loadedFormat = image->format();
    if (loadedFormat != QImage::Format_RGB32 && loadedFormat != QImage::Format_ARGB32) {
        auto *converted = new QImage(image->convertToFormat(QImage::Format_RGB32));
        delete image;
        image = converted;
    }
    deleteDocument();
    try {
        // A photo too large for its four layers is refused, not half opened.
        if (image->isNull())
            throw std::bad_alloc();
        document = new Document(image);
    } catch (const std::bad_alloc &) {
        document = nullptr;
        exifData.clear();
        setCurrentFile(QString());
        updateActions();
        filloraError(FilloraWorker::outOfMemoryText());
        return;
    }

    undoGroup.addStack(&document->undoStack);
    undoGroup.setActiveStack(&document->undoStack);
    view->setDocument(document);
    updateActions();
    view->zoomToFit();
    setMarker();
    setMaskMode();

    const QSize size = document->imageLayer->image->size();
    statusBar()->showMessage(tr("File loaded") + QStringLiteral(" %1x%2").arg(size.width()).arg(size.height()), 2000);
    connect(document->mask, &Layer::changed, this, &MainWindow::maskOrDonorChanged);
    connect(document->donor, &Layer::changed, this, &MainWindow::maskOrDonorChanged);
}

void MainWindow::deleteDocument()
{
    // A run still reading copies of this document must not bring its result back.
    cancel();
    hideOriginal();
    view->setDocument(nullptr);
    if (!document)
        return;
    undoGroup.removeStack(&document->undoStack);
    delete document;
    document = nullptr;
}

bool MainWindow::closeImage()
{
    if (!maybeSave())
        return false;
    deleteDocument();
    exifData.clear();
    setCurrentFile(QString());
    updateActions();
    return true;
}

bool MainWindow::maybeSave()
{
    if (!isWindowModified())
        return true;
    MessageDlg question(this);
    question.label->setText(tr("The image has been modified.\nDo you want to save your changes?"));
    question.buttonBox->addButton(tr("Yes"), QDialogButtonBox::YesRole);
    question.buttonBox->addButton(tr("No"), QDialogButtonBox::NoRole);
    question.buttonBox->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    switch (question.exec()) {
    case QDialogButtonBox::YesRole:
        return saveAs();
    case QDialogButtonBox::NoRole:
        return true;
    default:
        // Cancel, and also Escape or the close button: the user's work is kept.
        return false;
    }
}

bool MainWindow::save()
{
    return saveFile(windowFilePath(), QualityDlg::savedQuality());
}

bool MainWindow::saveAs()
{
    const QFileInfo current(windowFilePath());
    const QString proposal = current.path() + QLatin1Char('/') + current.baseName();
    QString selectedFilter = saveFilters.value(savedFormatIndex());
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save As"), proposal,
                                                          saveFilters.join(QStringLiteral(";;")), &selectedFilter);
    if (fileName.isEmpty())
        return false;
    const int index = saveFilters.indexOf(selectedFilter);
    if (index >= 0)
        Settings::setFormatIndex(index);
    if (selectedFilter == saveFilters.first()) {
        QualityDlg quality(this);
        if (!quality.exec())
            return false;
    }
    return saveFile(fileName, QualityDlg::savedQuality());
}

bool MainWindow::saveFile(const QString &fileName, int quality)
{
    if (!imageOpen())
        return false;
    const QImage &source = *document->imageLayer->image;
    const QImage written = source.format() == loadedFormat ? source : source.convertToFormat(loadedFormat);
    if (!saveImageFile(written, fileName, quality, exifData)) {
        filloraError(tr("Cannot write file %1.").arg(fileName));
        return false;
    }
    setCurrentFile(fileName);
    statusBar()->showMessage(tr("File saved"), 2000);
    return true;
}

void MainWindow::setCurrentFile(const QString &fileName)
{
    setWindowModified(false);
    if (fileName.isEmpty()) {
        setWindowFilePath(QString());
        return;
    }
    const QFileInfo info(fileName);
    setWindowFilePath(info.canonicalFilePath());
    Settings::setFolder(info.absoluteDir().absolutePath());
    Settings::addRecentFile(fileName);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            window->updateRecentFileActions();
    }
}

void MainWindow::updateRecentFileActions()
{
    const QStringList files = Settings::recentFiles();
    const int count = std::min(int(files.size()), maxRecentFiles);
    for (int i = 0; i < maxRecentFiles; ++i) {
        QAction *action = recentFileActs[i];
        if (i >= count) {
            action->setVisible(false);
            continue;
        }
        // A "&" in a file name is shown as it is, not taken as a mnemonic.
        QString name = displayFileName(files.at(i));
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        action->setText(QStringLiteral("%1 %2").arg(i + 1).arg(name));
        action->setData(files.at(i));
        action->setVisible(true);
    }
    clearRecentFilesAct->setEnabled(count > 0);
}

QString MainWindow::displayFileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

void MainWindow::openRecentFile()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        loadFile(action->data().toString());
}

void MainWindow::clearRecentFilesList()
{
    Settings::clearRecentFiles();
    updateRecentFileActions();
}

void MainWindow::openFromClipboard()
{
    if (!closeImage())
        return;
    auto *image = new QImage(QApplication::clipboard()->image(QClipboard::Clipboard));
    if (image->isNull()) {
        delete image;
        filloraError(tr("Cannot read image from clipboard."));
        return;
    }
    setImage(image);
}

void MainWindow::copyToClipboard()
{
    if (imageOpen())
        QApplication::clipboard()->setImage(*document->imageLayer->image, QClipboard::Clipboard);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    const QString fileName = urls.first().toLocalFile();
    if (!fileName.isEmpty())
        loadFile(fileName);
}
