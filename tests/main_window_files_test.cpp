#include "app/MainWindow.h"
#include "document/Document.h"
#include "document/ImageLayer.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/ModalDialogAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

QImage plainPhoto(const QSize &size = QSize(40, 30), QRgb color = 0xFF4080C0)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(color);
    return photo;
}

QString writeImage(const QTemporaryDir &dir, const QString &name, const QImage &image = plainPhoto())
{
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString saveQuestion = QStringLiteral("The image has been modified.\nDo you want to save your changes?");

} // namespace

class MainWindowFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadSetsTheCurrentFile();
    void recentFilesKeepFiveWithoutDuplicates();
    void recentFileActionsShowTheList();
    void saveQuestionAnswers_data();
    void saveQuestionAnswers();
    void unreadableFileAfterTheQuestionLeavesNoImage();
    void pasteWithoutAnImageSaysSo();
    void pasteAndCopy();
    void dropOpensTheFirstFile();
    void saveAsWritesInTheChosenFormat();
    void saveAsJpegAsksForTheQuality();
    void saveAsFollowsTheSuffix();
    void saveAsOffersTheStoredFilter_data();
    void saveAsOffersTheStoredFilter();
    void savePastedImageFailsWithoutAName();
    void unwritableTargetKeepsTheImageModified();
    void photoIsSavedBackInItsOwnFormat_data();
    void photoIsSavedBackInItsOwnFormat();
    void openStartsInAFolderThatExists();

private:
    MainWindow *makeWindow();
    MainWindow *windowWith(const QString &path);

    std::unique_ptr<IsolatedSettings> settings;
    std::unique_ptr<QTemporaryDir> files;
    QPointer<MainWindow> window;
};

void MainWindowFilesTest::initTestCase()
{
    Resources::initialise();
}

void MainWindowFilesTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
    files = std::make_unique<QTemporaryDir>();
    Settings::setShowWelcomeScreen(false);
}

void MainWindowFilesTest::cleanup()
{
    if (window)
        window->setWindowModified(false);
    delete window;
    files.reset();
    settings.reset();
}

MainWindow *MainWindowFilesTest::makeWindow()
{
    window = new MainWindow;
    return window;
}

MainWindow *MainWindowFilesTest::windowWith(const QString &path)
{
    makeWindow()->loadFile(path);
    return window;
}

void MainWindowFilesTest::loadSetsTheCurrentFile()
{
    const QString path = writeImage(*files, QStringLiteral("beach.2019.png"), plainPhoto(QSize(1024, 768)));
    MainWindow *w = windowWith(path);
    QVERIFY(w->document);
    QCOMPARE(w->windowFilePath(), QFileInfo(path).canonicalFilePath());
    QCOMPARE(QSettings().value(Settings::folderKey).toString(), QFileInfo(path).absolutePath());
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("File loaded 1024x768"));
    QCOMPARE(w->loadedFormat, QImage::Format_RGB32);
    QVERIFY(!w->isWindowModified());
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("beach.2019.png")));
}

void MainWindowFilesTest::recentFilesKeepFiveWithoutDuplicates()
{
    QStringList paths;
    for (int i = 1; i <= 6; ++i)
        paths << writeImage(*files, QStringLiteral("photo%1.png").arg(i));
    MainWindow *w = makeWindow();
    for (const QString &path : paths)
        w->loadFile(path);
    QCOMPARE(Settings::recentFiles(), (QStringList{paths[5], paths[4], paths[3], paths[2], paths[1]}));

    w->loadFile(paths[3]);
    QCOMPARE(Settings::recentFiles(), (QStringList{paths[3], paths[5], paths[4], paths[2], paths[1]}));

    // The same file written another way is another entry.
    const QString other = files->path() + QStringLiteral("/./photo1.png");
    w->loadFile(other);
    QCOMPARE(Settings::recentFiles().first(), other);
    QSettings store;
    store.beginGroup(Settings::recentFileGroup);
    QCOMPARE(store.childKeys(), (QStringList{"File1", "File2", "File3", "File4", "File5"}));
}

void MainWindowFilesTest::recentFileActionsShowTheList()
{
    QStringList paths;
    for (int i = 1; i <= 4; ++i)
        paths << writeImage(*files, QStringLiteral("shot %1.png").arg(i));
    MainWindow *w = makeWindow();
    QVERIFY(!w->clearRecentFilesAct->isEnabled());
    for (const QString &path : paths)
        w->loadFile(path);

    for (int i = 0; i < 4; ++i) {
        QVERIFY(w->recentFileActs[i]->isVisible());
        QCOMPARE(w->recentFileActs[i]->text(), QStringLiteral("%1 shot %2.png").arg(i + 1).arg(4 - i));
        QCOMPARE(w->recentFileActs[i]->data().toString(), paths[3 - i]);
    }
    QVERIFY(!w->recentFileActs[4]->isVisible());
    QVERIFY(w->clearRecentFilesAct->isEnabled());

    // The list outlives the window; an entry opens its file.
    delete w;
    w = makeWindow();
    QCOMPARE(w->recentFileActs[0]->text(), QStringLiteral("1 shot 4.png"));
    w->recentFileActs[2]->trigger();
    QCOMPARE(w->windowFilePath(), QFileInfo(paths[1]).canonicalFilePath());

    w->clearRecentFilesAct->trigger();
    for (QAction *action : w->recentFileActs)
        QVERIFY(!action->isVisible());
    QVERIFY(!w->clearRecentFilesAct->isEnabled());
    QVERIFY(!QSettings().childGroups().contains(Settings::recentFileGroup));
}

void MainWindowFilesTest::saveQuestionAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");

    QTest::newRow("No drops the changes") << "No" << true;
    QTest::newRow("Cancel keeps the image") << "Cancel" << false;
    QTest::newRow("Escape keeps the image") << "Escape" << false;
    QTest::newRow("the close button keeps the image") << "Close" << false;
    // Yes runs Save As; its dialog is cancelled here, which keeps the image.
    QTest::newRow("Yes, then no file chosen") << "Yes" << false;
}

void MainWindowFilesTest::saveQuestionAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));
    w->setWindowModified(true);

    ModalDialogAnswerer question;
    MessageAnswer asked;
    asked.arm(question, answer);
    ModalDialogAnswerer saveDialog;
    FileDialogAnswer cancelled;
    if (answer == QLatin1String("Yes"))
        cancelled.arm(saveDialog, QString());

    QCOMPARE(w->closeImage(), closed);
    QVERIFY(question.answered());
    QCOMPARE(asked.text, saveQuestion);
    QCOMPARE(bool(w->document), !closed);
    QCOMPARE(w->isWindowModified(), !closed);
    if (answer == QLatin1String("Yes"))
        QVERIFY(saveDialog.answered());
}

void MainWindowFilesTest::unreadableFileAfterTheQuestionLeavesNoImage()
{
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));
    w->setWindowModified(true);
    const QString broken = files->filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();

    ModalDialogAnswerer question;
    MessageAnswer asked;
    asked.arm(question, QStringLiteral("No"));
    // The error box follows the question: its answer is armed once the question is answered.
    ModalDialogAnswerer error;
    MessageAnswer reported;
    QTimer later;
    later.setInterval(5);
    connect(&later, &QTimer::timeout, [&] {
        if (question.answered() && !error.answered()) {
            later.stop();
            reported.arm(error, QStringLiteral("OK"));
        }
    });
    later.start();
    w->loadFile(broken);
    QCOMPARE(asked.text, saveQuestion);
    QVERIFY(error.answered());
    QCOMPARE(reported.text, QStringLiteral("Cannot read file %1.").arg(broken));
    QVERIFY(!w->document);
    QVERIFY(w->windowFilePath().isEmpty());
    QVERIFY(!w->saveAct->isEnabled());
}

void MainWindowFilesTest::pasteWithoutAnImageSaysSo()
{
    QApplication::clipboard()->setText(QStringLiteral("just text"));
    MainWindow *w = makeWindow();
    ModalDialogAnswerer answerer;
    MessageAnswer reported;
    reported.arm(answerer, QStringLiteral("OK"));
    w->pasteAct->trigger();
    QCOMPARE(reported.text, QStringLiteral("Cannot read image from clipboard."));
    QVERIFY(!w->document);
}

void MainWindowFilesTest::pasteAndCopy()
{
    QImage grey(30, 20, QImage::Format_Grayscale8);
    grey.fill(90);
    QApplication::clipboard()->setImage(grey);
    MainWindow *w = makeWindow();
    w->pasteAct->trigger();
    QVERIFY(w->document);
    QVERIFY(w->windowFilePath().isEmpty());
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("File loaded 30x20"));
    QCOMPARE(w->document->imageLayer->image->format(), QImage::Format_RGB32);

    QApplication::clipboard()->clear();
    w->copyAct->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(30, 20));
    QCOMPARE(qGray(copied.pixel(5, 5)), 90);
}

void MainWindowFilesTest::dropOpensTheFirstFile()
{
    const QString first = writeImage(*files, QStringLiteral("first.png"));
    const QString second = writeImage(*files, QStringLiteral("second.png"));
    MainWindow *w = makeWindow();

    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent textDrop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &textDrop);
    QVERIFY(!w->document);

    // A drop reaches the widget that accepted the drag's entry.
    QMimeData both;
    both.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDragEnterEvent enterAgain(QPoint(10, 10), Qt::CopyAction, &both, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enterAgain);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &both, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    QCOMPARE(w->windowFilePath(), QFileInfo(first).canonicalFilePath());
}

void MainWindowFilesTest::saveAsWritesInTheChosenFormat()
{
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("holiday.2019.png")));
    w->setWindowModified(true);
    const QString target = files->filePath(QStringLiteral("result.bmp"));

    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, target, QStringLiteral("BMP (*.bmp)"));
    QVERIFY(w->saveAs());
    QCOMPARE(dialog.offeredFilter, QStringLiteral("PNG (*.png)"));
    QCOMPARE(QFileInfo(dialog.offeredFiles.value(0)).fileName(), QStringLiteral("holiday"));
    QCOMPARE(fileBytes(target).left(2), QByteArray("BM"));
    QCOMPARE(Settings::formatIndex(), 1);
    QCOMPARE(w->windowFilePath(), QFileInfo(target).canonicalFilePath());
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("File saved"));
    QCOMPARE(Settings::recentFiles().first(), target);
}

void MainWindowFilesTest::saveAsJpegAsksForTheQuality()
{
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));
    w->setWindowModified(true);
    const QString target = files->filePath(QStringLiteral("photo.jpg"));

    ModalDialogAnswerer fileAnswerer;
    FileDialogAnswer dialog;
    dialog.arm(fileAnswerer, target, QStringLiteral("JPEG (*.jpg *.jpeg)"));
    ModalDialogAnswerer quality;
    quality.onlyFor("QualityDlg");
    quality.pressEscape();
    QVERIFY(!w->saveAs());
    QVERIFY(quality.answered());
    QVERIFY(!QFile::exists(target));
    QVERIFY(w->isWindowModified());
    QCOMPARE(Settings::formatIndex(), 0);

    // With OK the chosen quality is stored and the file written.
    dialog.arm(fileAnswerer, target, QStringLiteral("JPEG (*.jpg *.jpeg)"));
    quality.clickStandardButton(QDialogButtonBox::Ok);
    QVERIFY(w->saveAs());
    QCOMPARE(dialog.offeredFilter, QStringLiteral("JPEG (*.jpg *.jpeg)"));
    QCOMPARE(fileBytes(target).left(2), QByteArray("\xFF\xD8"));
    QCOMPARE(Settings::jpegQuality(), 85);
}

void MainWindowFilesTest::saveAsFollowsTheSuffix()
{
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));
    const QString target = files->filePath(QStringLiteral("written.jpg"));
    ModalDialogAnswerer fileAnswerer;
    FileDialogAnswer dialog;
    dialog.arm(fileAnswerer, target, QStringLiteral("PNG (*.png)"));
    ModalDialogAnswerer quality;
    quality.onlyFor("QualityDlg");
    quality.setTimeout(300);
    quality.pressEscape();
    QVERIFY(w->saveAs());
    QVERIFY(!quality.answered());   // no quality question with the PNG filter
    QCOMPARE(fileBytes(target).left(2), QByteArray("\xFF\xD8"));
    QCOMPARE(Settings::formatIndex(), 2);
}

void MainWindowFilesTest::saveAsOffersTheStoredFilter_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("offered");

    QTest::newRow("TIFF") << QVariant(3) << "TIFF(*.tif *.tiff)";
    QTest::newRow("JPEG") << QVariant(0) << "JPEG (*.jpg *.jpeg)";
    QTest::newRow("past the list") << QVariant(9) << "PNG (*.png)";
    QTest::newRow("negative") << QVariant(-1) << "PNG (*.png)";
    QTest::newRow("not a number") << QVariant("tiff") << "JPEG (*.jpg *.jpeg)";
}

void MainWindowFilesTest::saveAsOffersTheStoredFilter()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, offered);
    QSettings().setValue(Settings::formatIndexKey, stored);
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));

    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, QString());
    QVERIFY(!w->saveAs());
    QCOMPARE(dialog.offeredFilter, offered);
    QCOMPARE(QSettings().value(Settings::formatIndexKey), stored);   // cancelled: nothing stored
}

void MainWindowFilesTest::savePastedImageFailsWithoutAName()
{
    QApplication::clipboard()->setImage(plainPhoto());
    MainWindow *w = makeWindow();
    w->pasteAct->trigger();
    QVERIFY(w->document);

    ModalDialogAnswerer answerer;
    MessageAnswer reported;
    reported.arm(answerer, QStringLiteral("OK"));
    QVERIFY(!w->save());
    QCOMPARE(reported.text, QStringLiteral("Cannot write file ."));

    // Save As still opens its dialog, proposing no name.
    FileDialogAnswer dialog;
    dialog.arm(answerer, QString());
    QVERIFY(!w->saveAs());
    QVERIFY(answerer.answered());
}

void MainWindowFilesTest::unwritableTargetKeepsTheImageModified()
{
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));
    w->setWindowModified(true);
    const QString current = w->windowFilePath();
    // Not even root may create files in /proc.
    const QString target = QStringLiteral("/proc/fillora-test.png");

    ModalDialogAnswerer fileAnswerer;
    FileDialogAnswer dialog;
    dialog.arm(fileAnswerer, target);
    ModalDialogAnswerer error;
    MessageAnswer reported;
    reported.arm(error, QStringLiteral("OK"));
    QVERIFY(!w->saveAs());
    QCOMPARE(reported.text, QStringLiteral("Cannot write file %1.").arg(target));
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->windowFilePath(), current);
    QCOMPARE(Settings::recentFiles().size(), 1);
}

void MainWindowFilesTest::photoIsSavedBackInItsOwnFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("grey scale") << int(QImage::Format_Grayscale8);
    QTest::newRow("indexed") << int(QImage::Format_Indexed8);
    QTest::newRow("with alpha") << int(QImage::Format_ARGB32);
}

void MainWindowFilesTest::photoIsSavedBackInItsOwnFormat()
{
    QFETCH(int, format);
    QImage photo = plainPhoto(QSize(40, 30), 0xFF808080).convertToFormat(QImage::Format(format));
    const QString path = writeImage(*files, QStringLiteral("photo.png"), photo);
    MainWindow *w = windowWith(path);
    const QImage::Format loaded = QImage(path).format();
    QCOMPARE(w->loadedFormat, loaded);
    QVERIFY(w->document->imageLayer->image->format() == QImage::Format_RGB32
            || w->document->imageLayer->image->format() == QImage::Format_ARGB32);

    const QString target = files->filePath(QStringLiteral("saved.png"));
    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, target);
    QVERIFY(w->saveAs());
    QCOMPARE(QImage(target).format(), loaded);
}

void MainWindowFilesTest::openStartsInAFolderThatExists()
{
    const QString gone = files->filePath(QStringLiteral("gone"));
    Settings::setFolder(gone);
    MainWindow *w = makeWindow();
    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, QString());
    w->openAct->trigger();
    QVERIFY(answerer.answered());
    // The Pictures folder, or home where there is none.
    QVERIFY(dialog.offeredDirectory != gone);
    QVERIFY(QDir(dialog.offeredDirectory).exists());
    QVERIFY(Settings::defaultFolder() != gone);
    QCOMPARE(Settings::folder(), gone);   // kept until the next load or save
}

QTEST_MAIN(MainWindowFilesTest)
#include "main_window_files_test.moc"
