// Bringing an image in and taking it out again: open, paste, drop, save, copy,
// close with the save question, the current file and the recent files.
#include "app/MainWindow.h"
#include "app/FileDlg.h"
#include "app/ImageFiles.h"
#include "app/LoadedPixels.h"

#include "app/MessageDlg.h"
#include "app/MultiPageFiles.h"
#include "app/QualityDlg.h"
#include "document/Document.h"
#include "document/Donor.h"
#include "document/ImageLayer.h"
#include "document/Scribble.h"
#include "document/Settings.h"
#include "document/WaitCursor.h"
#include "engine/FilloraWorker.h"
#include "view/MainView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QRegularExpression>
#include <QUrl>

#include <memory>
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

// Without a file the title has nothing to show but the modified mark.
const QString pastedImageTitle = QStringLiteral("[*]");

// "jpg" for "JPEG (*.jpg *.jpeg)"; empty for a filter that names none.
QString firstSuffix(const QString &filter)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The writer picks the format by the suffix; a desktop's own dialog may not add it.
QString withSuffix(const QString &fileName, const QString &suffix)
{
    if (suffix.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + (fileName.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffix;
}

// A name from the command line or a file-open event is relative to a folder the
// window may leave; the current file and the recent list hold it absolutely.
QString absoluteName(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isRelative())
        return fileName;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

void MainWindow::open()
{
    const QString fileName = FileDlg::getOpenFileName(this, tr("Open Image"), defaultFolder(), openFilter);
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
    const QString path = absoluteName(fileName);
    ImageMetadata read;
    // The current image stays until the new one is known to be readable.
    std::unique_ptr<QImage> image = readToOpen(path, fileName, &read);
    if (!image)
        return;
    const int savesBefore = savedFiles;
    // A stop request during the save question ends the program instead.
    if (!closeImage() || !askBeforeClosing)
        return;
    // "Yes" in the save question may have written over this very file.
    if (savedFiles != savesBefore) {
        image = readToOpen(path, fileName, &read);
        if (!image)
            return;
    }
    metadata = std::move(read);
    setCurrentFile(path);
    setImage(image.release());
}

std::unique_ptr<QImage> MainWindow::readToOpen(const QString &path, const QString &fileName, ImageMetadata *read)
{
    ReadFailure failure = ReadFailure::None;
    std::unique_ptr<QImage> image;
    {
        const WaitCursor busy;
        image.reset(loadImageWithOrientation(path, read, &failure));
    }
    if (!image)
        filloraError(failure == ReadFailure::TooLarge ? FilloraWorker::outOfMemoryText()
                                                      : tr("Cannot read file %1.").arg(fileName));
    return image;
}

void MainWindow::setImage(QImage *image)
{
    if (!image)
        return;
    loadedFormat = image->format();
    deleteDocument();
    loadedImage = QImage();
    bool made = true;
    {
        const WaitCursor busy;
        try {
            if (loadedFormat != QImage::Format_RGB32) {
                // Kept as read (shared, not copied): saves write the unchanged
                // pixels from it, alpha, depth and palette included.
                loadedImage = *image;
                if (loadedFormat != QImage::Format_ARGB32)
                    *image = image->convertToFormat(QImage::Format_RGB32);
            }
            // A photo too large for its four layers is refused, not half opened.
            if (image->isNull()) {
                delete image;
                throw std::bad_alloc();
            }
            document = new Document(image);
        } catch (const std::bad_alloc &) {
            document = nullptr;
            made = false;
        }
    }
    if (!made) {
        loadedImage = QImage();
        metadata.clear();
        setCurrentFile(QString());
        updateActions();
        filloraError(FilloraWorker::outOfMemoryText());
        return;
    }

    undoGroup.addStack(&document->undoStack);
    undoGroup.setActiveStack(&document->undoStack);
    if (windowFilePath().isEmpty())
        setWindowTitle(pastedImageTitle);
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
    loadedImage = QImage();
    metadata.clear();
    setCurrentFile(QString());
    updateActions();
    return true;
}

bool MainWindow::maybeSave()
{
    // Once the system asked the program to stop, nobody may be there to answer.
    if (!isWindowModified() || !askBeforeClosing)
        return true;
    MessageDlg question(this);
    question.label->setText(tr("The image has been modified.\nDo you want to save your changes?"));
    question.buttonBox->addButton(tr("Yes"), QDialogButtonBox::YesRole);
    question.buttonBox->addButton(tr("No"), QDialogButtonBox::NoRole);
    question.buttonBox->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    const int answer = question.exec();
    if (!askBeforeClosing)
        return true;
    switch (answer) {
    case QDialogButtonBox::YesRole:
        // A stop request during Save As cancels its dialogs; the program ends all the same.
        return saveAs() || !askBeforeClosing;
    case QDialogButtonBox::NoRole:
        return true;
    default:
        // Cancel, and also Escape or the close button: the user's work is kept.
        return false;
    }
}

bool MainWindow::save()
{
    // A pasted image has no file to write to; a file of several pages is not
    // replaced by the one page that a save writes.
    if (windowFilePath().isEmpty() || isMultiPageFile(windowFilePath()))
        return saveAs();
    return saveFile(windowFilePath(), QualityDlg::savedQuality());
}

bool MainWindow::saveAs()
{
    const QFileInfo current(windowFilePath());
    const QString folder = windowFilePath().isEmpty() ? defaultFolder() : current.path();
    const QString proposal = folder + QLatin1Char('/') + current.baseName();
    FileDlg dialog(this, tr("Save As"), proposal, saveFilters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectNameFilter(saveFilters.value(savedFormatIndex()));
    // The dialog adds the selected filter's suffix to a name without one, and
    // asks before it replaces the file of that name.
    dialog.setDefaultSuffix(firstSuffix(dialog.selectedNameFilter()));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString &filter) { dialog.setDefaultSuffix(firstSuffix(filter)); });
    if (!dialog.exec() || dialog.selectedFiles().isEmpty())
        return false;
    const QString selectedFilter = dialog.selectedNameFilter();
    const QString confirmed = dialog.selectedFiles().first();
    const QString fileName = withSuffix(confirmed, firstSuffix(selectedFilter));
    if (!replaceConfirmed(confirmed, fileName))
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

bool MainWindow::replaceConfirmed(const QString &confirmed, const QString &fileName)
{
    // A desktop's own dialog asked about the name as typed, not about the one
    // with the suffix added: ask the toolkit's question, in its own words.
    if (fileName == confirmed || !QFileInfo::exists(fileName))
        return true;
    static const char context[] = "QFileDialog";
    static const char question[] = "%1 already exists.\nDo you want to replace it?";
    const QString text = QCoreApplication::translate(context, question).arg(QFileInfo(fileName).fileName());
    return QMessageBox::warning(this, tr("Save As"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool MainWindow::saveFile(const QString &fileName, int quality)
{
    // A dialog closed by a stop request is no answer to write on.
    if (!imageOpen() || !askBeforeClosing)
        return false;
    bool saved = false;
    {
        const WaitCursor busy;
        saved = saveImageFile(imageToSave(), fileName, quality, metadata);
    }
    if (!saved) {
        filloraError(tr("Cannot write file %1.").arg(fileName));
        return false;
    }
    ++savedFiles;
    setCurrentFile(fileName);
    statusBar()->showMessage(tr("File saved"), 2000);
    return true;
}

QImage MainWindow::imageToSave() const
{
    const QImage &edited = *document->imageLayer->image;
    if (!loadedImage.isNull())
        return editsInLoadedForm(loadedImage, edited);
    return edited.format() == loadedFormat ? edited : edited.convertToFormat(loadedFormat);
}

void MainWindow::setCurrentFile(const QString &fileName)
{
    setWindowModified(false);
    // The title follows the file path; only a pasted image sets its own
    // (setImage). Clearing a title that the path gave would leave the title bar
    // empty while the path stays the same, as it does when a save writes the
    // current file.
    if (windowTitle() == pastedImageTitle)
        setWindowTitle(QString());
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
    std::unique_ptr<QImage> image;
    {
        const WaitCursor busy;
        image = std::make_unique<QImage>(QApplication::clipboard()->image(QClipboard::Clipboard));
    }
    // The current image stays until the clipboard is known to hold one that fits.
    if (image->isNull()) {
        filloraError(tr("Cannot read image from clipboard."));
        return;
    }
    if (qint64(image->width()) * image->height() > maxImagePixels()) {
        filloraError(FilloraWorker::outOfMemoryText());
        return;
    }
    if (!closeImage() || !askBeforeClosing)
        return;
    setImage(image.release());
}

void MainWindow::copyToClipboard()
{
    if (!imageOpen())
        return;
    const WaitCursor busy;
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
