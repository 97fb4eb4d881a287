/*
 * Qt Test suite for MainWindow's file handling: loading, pasting, dropping, saving and Save As,
 * the recent-file list, the question before unsaved changes are thrown away, JPEG quality, keeping
 * a photo's own format on save, and the file dialogs' layout. init gives every slot isolated
 * settings and a fresh temporary folder, and cleanup deletes the window before removing both.
 * Modal dialogs are answered by ModalDialogAnswerer objects armed before the call that opens them,
 * because that call blocks inside the dialog until it is answered. The helpers build inputs: flat
 * photos, a hand-made two-page TIFF, a 16-bit photo with varying alpha, and a worker whose run
 * ignores early cancellation.
 */
#include "app/FileDlg.h"
#include "app/ImageFiles.h"
#include "app/MainWindow.h"
#include "document/Document.h"
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"
#include "document/Settings.h"
#include "engine/FilloraWorker.h"
#include "resources/Resources.h"
#include "tests/support/ExifFixtures.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/InputEvents.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/ModalDialogAnswerer.h"
#include "view/MainView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QLabel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <memory>
#include <thread>

namespace {

// RGB32 matches what loadSetsTheCurrentFile expects as the loaded format of a file written from
// it.
QImage plainPhoto(const QSize &size = QSize(40, 30), QRgb color = 0xFF4080C0)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(color);
    return photo;
}

// QImage::save picks the format from the name's suffix; the path is returned for the slot's later
// checks.
QString writeImage(const QTemporaryDir &dir, const QString &name, const QImage &image = plainPhoto())
{
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// An empty array when the file cannot be opened, so comparing a missing file's bytes fails the
// check instead of throwing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A TIFF of two pages, each one grey pixel, uncompressed.
QByteArray twoPageTiff()
{
    // Each directory entry is 12 bytes: tag, type, a count of 1, then the value, written as 16
    // bits for type 3 and as 32 bits otherwise.
    auto entry = [](quint16 tag, quint16 type, quint32 value) {
        QByteArray bytes(12, '\0');
        qToLittleEndian(tag, bytes.data());
        qToLittleEndian(type, bytes.data() + 2);
        qToLittleEndian(quint32(1), bytes.data() + 4);
        if (type == 3)
            qToLittleEndian(quint16(value), bytes.data() + 8);
        else
            qToLittleEndian(value, bytes.data() + 8);
        return bytes;
    };
    // Two bytes of entry count, eight entries of 12 bytes and a 4-byte link: 2 + 96 + 4 = 102.
    const int directoryBytes = 2 + 8 * 12 + 4;
    // The 8-byte header's offset leads to the first directory at byte 8, which is where the loop
    // starts.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    for (int page = 0; page < 2; ++page) {
        const quint32 start = quint32(tiff.size());
        // Each page's single pixel byte follows its directory: page 0 starts at 8, so its pixel is
        // at 110.
        const quint32 pixel = start + directoryBytes;
        // The first directory links to the second one at 110 + 2 = 112; the last link is 0, ending
        // the chain.
        const quint32 next = page == 0 ? pixel + 2 : 0;
        QByteArray count(2, '\0');
        qToLittleEndian(quint16(8), count.data());
        tiff += count + entry(256, 3, 1) + entry(257, 3, 1) + entry(258, 3, 8) + entry(259, 3, 1)
              + entry(262, 3, 1) + entry(273, 4, pixel) + entry(278, 3, 1) + entry(279, 4, 1);
        QByteArray link(4, '\0');
        qToLittleEndian(next, link.data());
        // Grey values 80 and 170, each followed by a pad byte so the next directory starts exactly
        // where the link points: 8 + 102 + 2 = 112.
        tiff += link + QByteArray(1, char(80 + 90 * page)) + QByteArray(1, '\0');
    }
    return tiff;
}

// Compared word for word with the text of the question that saveQuestionAnswers answers.
const QString saveQuestion = QStringLiteral("The image has been modified.\nDo you want to save your changes?");

// A photo that 32 bits per pixel cannot hold: every alpha from opaque to clear,
// and at 16 bits channel values that 8 bits round.
QImage richPhoto(QImage::Format format)
{
    QImage photo(40, 30, QImage::Format_RGBA64);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 1601 + 3), quint16(y * 2111 + 5),
                                                         quint16((x * y * 37) % 65536),
                                                         quint16(65535 - (x + y) * 900)));
    return photo.convertToFormat(format);
}

// The first pixel where two images differ at 16 bits per channel, or (-1, -1).
QPoint firstDifference(const QImage &a, const QImage &b, const QRect &skipped = QRect())
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!skipped.contains(x, y) && a.pixelColor(x, y).rgba64() != b.pixelColor(x, y).rgba64())
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// The toolkit's own texts in a language for the time of a test; English has no catalogue.
class ToolkitLanguage
{
public:
    // English needs no catalogue, so installed stays true; otherwise it is true only when
    // qtbase_<language> loads from the library's translation folder and is installed.
    explicit ToolkitLanguage(const QString &language)
    {
        if (language == QLatin1String("en"))
            return;
        installed = translator.load(QStringLiteral("qtbase_") + language,
                                    QLibraryInfo::location(QLibraryInfo::TranslationsPath))
                    && QCoreApplication::installTranslator(&translator);
    }
    ~ToolkitLanguage() { remove(); }

    // Called early by slots that must fetch translated texts first and then leave the toolkit in
    // English for their checks; the destructor calls it again.
    void remove() { QCoreApplication::removeTranslator(&translator); }

    bool installed = true;

private:
    QTranslator translator;
};

// Runs to the end however early it is superseded: a run that finishes just as
// the user opens another photo.
class StubbornWorker : public FilloraWorker
{
public:
    using FilloraWorker::FilloraWorker;

protected:
    // Spins until cancelled or for 5 s, then clears the flag and hands over to the base engine, so
    // a superseded run still goes through to its end.
    bool runEngine(const LevelMats &input) override
    {
        QElapsedTimer waited;
        waited.start();
        while (!cancelled && waited.elapsed() < 5000)
            std::this_thread::yield();
        cancelled = false;
        return FilloraWorker::runEngine(input);
    }
};

class StubbornRunWindow : public MainWindow
{
protected:
    // The window's factory hook, so every run this window starts uses StubbornWorker with the
    // window's document and progress.
    FilloraWorker *makeWorker() override { return new StubbornWorker(document, &progress); }
};

// The override cursor's shape whenever Qt's image readers warn, that is while
// they decode.
Qt::CursorShape cursorWhileDecoding = Qt::ArrowCursor;
bool decoderWarned = false;

// Only messages mentioning JPEG count as the decoder's warnings; the override cursor seen at that
// moment, or the arrow when there is none, is what waitCursorWhileReading checks.
void recordCursor(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (!message.contains(QLatin1String("JPEG")))
        return;
    decoderWarned = true;
    const QCursor *cursor = QApplication::overrideCursor();
    cursorWhileDecoding = cursor ? cursor->shape() : Qt::ArrowCursor;
}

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
    void yesThenSaveAsCarriesOn_data();
    void yesThenSaveAsCarriesOn();
    void unreadableInputKeepsTheCurrentImage_data();
    void unreadableInputKeepsTheCurrentImage();
    void relativeNameBecomesAbsolute();
    void waitCursorWhileReading();
    void pasteWithoutAnImageSaysSo();
    void pasteAndCopy();
    void pasteAfterACameraPhotoSavesNoneOfItsExif();
    void dropOpensTheFirstFile();
    void saveAsWritesInTheChosenFormat();
    void saveAsJpegAsksForTheQuality();
    void jpegQualityReachesTheWriter();
    void saveAsFollowsTheSuffix();
    void saveAsOffersTheStoredFilter_data();
    void saveAsOffersTheStoredFilter();
    void pastedImageSavesThroughSaveAs();
    void titleBarShowsTheFileAfterEverySave();
    void saveAsAddsTheFilterSuffix_data();
    void saveAsAddsTheFilterSuffix();
    void suffixAddedAfterTheDialogAsksBeforeReplacing_data();
    void suffixAddedAfterTheDialogAsksBeforeReplacing();
    void interruptedSaveKeepsTheOriginal();
    void saveOnAMultiPageTiffAsksForANewName();
    void supersededRunNeverTouchesTheNextPhoto();
    void unwritableTargetKeepsTheImageModified();
    void photoIsSavedBackInItsOwnFormat_data();
    void photoIsSavedBackInItsOwnFormat();
    void openStartsInAFolderThatExists();
    void fileDialogsShowWholeColumns_data();
    void fileDialogsShowWholeColumns();
    void placesTakeTheWidthOfTheirNames();

private:
    MainWindow *makeWindow();
    MainWindow *windowWith(const QString &path);

    // Fresh for each slot in init, so recent files, folders, formats and qualities never leak
    // between slots.
    std::unique_ptr<IsolatedSettings> settings;
    std::unique_ptr<QTemporaryDir> files;
    // A QPointer, so a slot that deletes the window itself (recentFileActionsShowTheList) leaves
    // cleanup a null pointer instead of a deleted one.
    QPointer<MainWindow> window;
};

void MainWindowFilesTest::initTestCase()
{
    Resources::initialise();
}

// Resources are set up once for the whole run, before any window exists.
void MainWindowFilesTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
    files = std::make_unique<QTemporaryDir>();
    Settings::setShowWelcomeScreen(false);
}

// The modified flag is cleared first so the window has no unsaved state left to ask about when it
// goes; the folder and settings are removed only after the window.
void MainWindowFilesTest::cleanup()
{
    if (window)
        window->setWindowModified(false);
    delete window;
    files.reset();
    settings.reset();
}

// Kept in the member so cleanup finds and deletes the window.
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

// The dotted name checks that the title keeps the whole file name; the folder setting holds the
// file's absolute folder and the status bar gives the size as 1024x768.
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

// Six loads keep the five newest, newest first, so photo1 falls off the list.
void MainWindowFilesTest::recentFilesKeepFiveWithoutDuplicates()
{
    QStringList paths;
    for (int i = 1; i <= 6; ++i)
        paths << writeImage(*files, QStringLiteral("photo%1.png").arg(i));
    MainWindow *w = makeWindow();
    for (const QString &path : paths)
        w->loadFile(path);
    QCOMPARE(Settings::recentFiles(), (QStringList{paths[5], paths[4], paths[3], paths[2], paths[1]}));

    // Loading paths[3] again moves it to the front without a second entry: {5, 4, 3, 2, 1} becomes
    // {3, 5, 4, 2, 1}.
    w->loadFile(paths[3]);
    QCOMPARE(Settings::recentFiles(), (QStringList{paths[3], paths[5], paths[4], paths[2], paths[1]}));

    // The same file written another way is another entry.
    const QString other = files->path() + QStringLiteral("/./photo1.png");
    // Paths are compared as written, so "/./photo1.png" is a new first entry and the store still
    // holds exactly File1 to File5.
    w->loadFile(other);
    QCOMPARE(Settings::recentFiles().first(), other);
    QSettings store;
    store.beginGroup(Settings::recentFileGroup);
    QCOMPARE(store.childKeys(), (QStringList{"File1", "File2", "File3", "File4", "File5"}));
}

// No entry yet, so the clearing action starts disabled.
void MainWindowFilesTest::recentFileActionsShowTheList()
{
    QStringList paths;
    for (int i = 1; i <= 4; ++i)
        paths << writeImage(*files, QStringLiteral("shot %1.png").arg(i));
    MainWindow *w = makeWindow();
    QVERIFY(!w->clearRecentFilesAct->isEnabled());
    for (const QString &path : paths)
        w->loadFile(path);

    // Entry i shows its number i + 1 and the file name, newest first, and carries the full path as
    // data: action 0 is "1 shot 4.png".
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
    // Entry 2 is the third newest, "shot 2.png", which is paths[1].
    w->recentFileActs[2]->trigger();
    QCOMPARE(w->windowFilePath(), QFileInfo(paths[1]).canonicalFilePath());

    // Clearing hides every entry, disables itself and removes the whole group from the settings.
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

// Both answerers are armed before closeImage because the question is modal and closeImage only
// returns once it is answered.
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
    // Yes leads on to Save As; an empty file name cancels that dialog.
    if (answer == QLatin1String("Yes"))
        cancelled.arm(saveDialog, QString());

    // closeImage reports whether the image went; a kept image stays modified.
    QCOMPARE(w->closeImage(), closed);
    QVERIFY(question.answered());
    QCOMPARE(asked.text, saveQuestion);
    QCOMPARE(bool(w->document), !closed);
    QCOMPARE(w->isWindowModified(), !closed);
    if (answer == QLatin1String("Yes"))
        QVERIFY(saveDialog.answered());
}

void MainWindowFilesTest::yesThenSaveAsCarriesOn_data()
{
    QTest::addColumn<QString>("next");   // what asked the question
    QTest::newRow("close") << "close";
    QTest::newRow("open") << "open";
    QTest::newRow("paste") << "paste";
    QTest::newRow("open the file just saved over") << "open saved";
}

// "Yes" and a successful Save As write the edit and go on with what asked.
void MainWindowFilesTest::yesThenSaveAsCarriesOn()
{
    // The photo gets a red patch so the saved file can be compared with the edited pixels.
    QFETCH(QString, next);
    const QString other = writeImage(*files, QStringLiteral("other.png"), plainPhoto(QSize(40, 30), 0xFF20A020));
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));
    QPainter(w->document->imageLayer->image).fillRect(5, 5, 10, 8, Qt::red);
    w->setWindowModified(true);
    const QImage edited = w->document->imageLayer->image->copy();
    // A 12×9 yellow image on the clipboard, so the paste row can tell the pasted image from both
    // files.
    QApplication::clipboard()->setImage(plainPhoto(QSize(12, 9), 0xFFFFFF00));
    const bool overOther = next == QLatin1String("open saved");
    // The "open saved" row saves over other.png, the very file it opens next, so the box asking to
    // replace it must appear.
    const QString target = overOther ? other : files->filePath(QStringLiteral("saved.png"));

    ModalDialogAnswerer question;
    MessageAnswer asked;
    asked.arm(question, QStringLiteral("Yes"));
    ModalDialogAnswerer saveDialog;
    FileDialogAnswer saved;
    saved.arm(saveDialog, target, QStringLiteral("PNG (*.png)"));
    ModalDialogAnswerer replace;
    // Only a QMessageBox is answered here, with Yes, within 2 s; rows that save to a new name
    // never show one.
    replace.onlyFor("QMessageBox");
    replace.setTimeout(2000);
    replace.clickButton(QStringLiteral("Yes"));
    if (next == QLatin1String("close"))
        QVERIFY(w->closeImage());
    else if (next == QLatin1String("paste"))
        w->pasteAct->trigger();
    else
        w->loadFile(other);

    QVERIFY(question.answered());
    QVERIFY(saveDialog.answered());
    QCOMPARE(replace.answered(), overOther);
    // Both sides are compared as RGB32, the format the edit was made in.
    QCOMPARE(QImage(target).convertToFormat(QImage::Format_RGB32), edited);
    QVERIFY(!w->isWindowModified());
    if (next == QLatin1String("close")) {
        QVERIFY(!w->document);
        return;
    }
    QVERIFY(w->document);
    const QImage &shown = *w->document->imageLayer->image;
    if (next == QLatin1String("paste")) {
        QCOMPARE(shown.size(), QSize(12, 9));
        QVERIFY(w->windowFilePath().isEmpty());
        return;
    }
    // The open goes on after the save and shows other.png as it is on disk, also when the save has
    // just written the edit into it.
    QCOMPARE(w->windowFilePath(), QFileInfo(other).canonicalFilePath());
    // The file as it is now, also when the save just wrote it.
    QCOMPARE(shown, QImage(other).convertToFormat(QImage::Format_RGB32));
}

void MainWindowFilesTest::unreadableInputKeepsTheCurrentImage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");   // %1: the file's name

    const QString cannotRead = QStringLiteral("Cannot read file %1.");
    QTest::newRow("not an image") << "garbage" << cannotRead;
    QTest::newRow("fifo") << "fifo" << cannotRead;
    QTest::newRow("folder") << "folder" << cannotRead;
    // The JPEG header claims 65000×65000; the message expected is the worker's out-of-memory text,
    // not the plain read failure.
    QTest::newRow("jpeg claiming 65000 x 65000") << "huge" << FilloraWorker::outOfMemoryText();
    QTest::newRow("clipboard without an image") << "clipboard" << "Cannot read image from clipboard.";
}

// The new image is read first: only a readable one asks the save question and
// replaces the current one.
void MainWindowFilesTest::unreadableInputKeepsTheCurrentImage()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString photo = writeImage(*files, QStringLiteral("photo.png"));
    MainWindow *w = windowWith(photo);
    Document *current = w->document;
    w->setWindowModified(true);

    const QString name = files->filePath(QStringLiteral("input.jpg"));
    if (kind == QLatin1String("garbage"))
        QVERIFY(HostileFiles::writeFile(name, "not an image"));
    else if (kind == QLatin1String("fifo"))
        QVERIFY(HostileFiles::makeFifo(name));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(name));
    else if (kind == QLatin1String("huge"))
        QVERIFY(HostileFiles::writeFile(name, HostileFiles::jpegClaiming(65000, 65000)));
    else
        QApplication::clipboard()->setText(QStringLiteral("just text"));

    ModalDialogAnswerer answerer;
    MessageAnswer reported;
    bool busyCursorOverMessage = true;
    // Only the program's MessageDlg is answered; its label text and whether an override cursor is
    // still set while it shows are recorded.
    answerer.onlyFor("MessageDlg");
    answerer.clickButton(QStringLiteral("OK"), [&](QWidget *dialog) {
        reported.text = dialog->findChild<QLabel *>()->text();
        busyCursorOverMessage = QApplication::overrideCursor() != nullptr;
    });
    QElapsedTimer clock;
    clock.start();
    if (kind == QLatin1String("clipboard"))
        w->pasteAct->trigger();
    else
        w->loadFile(name);
    // The whole load must take under 3 s, which a read stuck on the fifo or a decode of the huge
    // claim would exceed.
    QVERIFY(clock.elapsed() < 3000);

    // The read message carries the file's name where the text has %1; the clipboard text has none.
    QCOMPARE(reported.text, message.contains(QLatin1String("%1")) ? message.arg(name) : message);
    QVERIFY(!busyCursorOverMessage);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(w->document, current);
    QCOMPARE(w->windowFilePath(), QFileInfo(photo).canonicalFilePath());
    QVERIFY(w->isWindowModified());
    // A failed load adds nothing to the recent files.
    QCOMPARE(Settings::recentFiles(), QStringList{photo});
}

// The working folder is changed only around the load and restored at once, so later slots and the
// canonical checks are not affected.
void MainWindowFilesTest::relativeNameBecomesAbsolute()
{
    const QString photo = writeImage(*files, QStringLiteral("photo.png"));
    const QString started = QDir::currentPath();
    QVERIFY(QDir::setCurrent(files->path()));
    MainWindow *w = windowWith(QStringLiteral("./photo.png"));
    QDir::setCurrent(started);

    // The window path, the recent list and the recent action all hold the canonical absolute path,
    // not "./photo.png".
    const QString canonical = QFileInfo(photo).canonicalFilePath();
    QCOMPARE(w->windowFilePath(), canonical);
    QCOMPARE(Settings::recentFiles(), QStringList{canonical});
    QCOMPARE(w->recentFileActs[0]->data().toString(), canonical);
}

void MainWindowFilesTest::waitCursorWhileReading()
{
    // A JPEG cut in its data decodes with a warning from the reader; one cut in
    // its headers fails with one.
    QImage noise(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    // Noise makes the JPEG's compressed data large, so cutting it at two thirds leaves complete
    // headers but partial data.
    const QByteArray jpeg = HostileFiles::encodedAs(noise, "jpg");
    const QString cut = files->filePath(QStringLiteral("cut.jpg"));
    QVERIFY(HostileFiles::writeFile(cut, jpeg.left(jpeg.size() * 2 / 3)));
    const QString headerOnly = files->filePath(QStringLiteral("header.jpg"));
    // The second file keeps only the bytes up to four past the first occurrence of the two-byte
    // marker searched for, and the slot expects its load to fail.
    QVERIFY(HostileFiles::writeFile(headerOnly, jpeg.left(jpeg.indexOf(QByteArray("\xff\xda", 2)) + 4)));

    MainWindow *w = makeWindow();
    // The handler is installed for both loads and the previous one restored before any check, so
    // failures are logged normally.
    const QtMessageHandler previous = qInstallMessageHandler(recordCursor);
    decoderWarned = false;
    w->loadFile(cut);
    const bool warnedOnSuccess = decoderWarned;
    const Qt::CursorShape onSuccess = cursorWhileDecoding;
    // The override cursor must be gone once the successful load returns.
    const bool restoredAfterSuccess = !QApplication::overrideCursor();

    decoderWarned = false;
    cursorWhileDecoding = Qt::ArrowCursor;
    ModalDialogAnswerer answerer;
    MessageAnswer reported;
    reported.arm(answerer, QStringLiteral("OK"));
    w->loadFile(headerOnly);
    qInstallMessageHandler(previous);

    QVERIFY(w->document);
    QVERIFY(warnedOnSuccess);
    QCOMPARE(onSuccess, Qt::WaitCursor);
    QVERIFY(restoredAfterSuccess);
    QCOMPARE(reported.text, QStringLiteral("Cannot read file %1.").arg(headerOnly));
    // The failing load may fail without a warning, so the cursor is checked only when the handler
    // saw one.
    if (decoderWarned)
        QCOMPARE(cursorWhileDecoding, Qt::WaitCursor);
    QVERIFY(!QApplication::overrideCursor());
}

// Pasting plain text opens a message and no document.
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
    // An 8-bit grey 30×20 image of value 90 checks that paste converts it to RGB32 and copy hands
    // the same pixels back.
    QImage grey(30, 20, QImage::Format_Grayscale8);
    grey.fill(90);
    QApplication::clipboard()->setImage(grey);
    MainWindow *w = makeWindow();
    w->pasteAct->trigger();
    QVERIFY(w->document);
    // A pasted image has no file path and starts unmodified.
    QVERIFY(w->windowFilePath().isEmpty());
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("File loaded 30x20"));
    QCOMPARE(w->document->imageLayer->image->format(), QImage::Format_RGB32);

    // The clipboard is cleared first so the size and grey value checked come from this copy.
    QApplication::clipboard()->clear();
    w->copyAct->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(30, 20));
    QCOMPARE(qGray(copied.pixel(5, 5)), 90);
}

// The kept metadata belong to the photo they came with: once it is closed, a
// pasted image saved as JPEG carries no camera, date or place of it.
void MainWindowFilesTest::pasteAfterACameraPhotoSavesNoneOfItsExif()
{
    // A camera photo with GPS tags, so the window holds EXIF data before the paste.
    Exiv2::ExifData exif = ExifFixtures::cameraExif(1);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 8/1 0/1";
    const QString camera = files->filePath(QStringLiteral("camera.jpg"));
    QVERIFY(ExifFixtures::writeWithExif(camera, plainPhoto(), "jpg", exif));
    MainWindow *w = windowWith(camera);
    QVERIFY(!w->metadata.exif.empty());

    QApplication::clipboard()->setImage(plainPhoto(QSize(30, 20)));
    w->pasteAct->trigger();
    QCOMPARE(w->document->imageLayer->image->size(), QSize(30, 20));
    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    const QString pasted = files->filePath(QStringLiteral("pasted.jpg"));
    // The name ends in .jpg while the filter is PNG; the suffix decides the format, so the pasted
    // image is written as JPEG, where EXIF could be carried.
    dialog.arm(answerer, pasted, QStringLiteral("PNG (*.png)"));
    QVERIFY(w->saveAs());

    QStringList carried;
    try {
        // The path is converted to the local file-name encoding for Exiv2, which takes a
        // std::string.
        const QByteArray name = QFile::encodeName(pasted);
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(name.toStdString()).release());
        image->readMetadata();
        for (const Exiv2::Exifdatum &datum : image->exifData())
            carried << QString::fromStdString(datum.key());
    } catch (const std::exception &error) {
        // Any Exiv2 error while reading the written file fails the slot with its text.
        QFAIL(error.what());
    }
    // No EXIF key of the closed photo's make, model, original date or GPS may be in the saved
    // file.
    QCOMPARE(carried.filter(QRegularExpression(QStringLiteral("Make|Model|DateTimeOriginal|GPS"))), QStringList());
}

void MainWindowFilesTest::dropOpensTheFirstFile()
{
    const QString first = writeImage(*files, QStringLiteral("first.png"));
    const QString second = writeImage(*files, QStringLiteral("second.png"));
    MainWindow *w = makeWindow();

    // A text drag's entry is accepted, yet dropping text opens nothing.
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
    // Of two dropped files only the first is opened.
    both.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDragEnterEvent enterAgain(QPoint(10, 10), Qt::CopyAction, &both, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enterAgain);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &both, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    QCOMPARE(w->windowFilePath(), QFileInfo(first).canonicalFilePath());
}

// Save writes one page: on a file of several it asks for a new name, and the
// original keeps all its pages.
void MainWindowFilesTest::saveOnAMultiPageTiffAsksForANewName()
{
    // The two-page TIFF is written by hand, and the reader must see both pages before the slot
    // goes on.
    const QString pages = files->filePath(QStringLiteral("pages.tif"));
    QFile file(pages);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(twoPageTiff());
    file.close();
    QCOMPARE(QImageReader(pages).imageCount(), 2);
    MainWindow *w = windowWith(pages);
    w->setWindowModified(true);
    const QString target = files->filePath(QStringLiteral("page.tif"));

    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, target, QStringLiteral("TIFF(*.tif *.tiff)"));
    // Save on a multi-page file goes through the file dialog; the original keeps its exact bytes
    // and the new file has one page.
    QVERIFY(w->save());
    QVERIFY(answerer.answered());
    QCOMPARE(fileBytes(pages), twoPageTiff());
    QCOMPARE(QImageReader(target).imageCount(), 1);
    QCOMPARE(w->windowFilePath(), QFileInfo(target).canonicalFilePath());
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
    // The dialog offers the photo's own format and a name cut at its first dot: "holiday.2019.png"
    // gives "holiday".
    QCOMPARE(dialog.offeredFilter, QStringLiteral("PNG (*.png)"));
    QCOMPARE(dialog.offeredName, QStringLiteral("holiday"));
    QCOMPARE(dialog.offeredDirectory, QFileInfo(files->path()).canonicalFilePath());
    QCOMPARE(fileBytes(target).left(2), QByteArray("BM"));
    // The stored index follows the filter chosen in the dialog, here BMP, at index 1.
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
    // Escape on the quality dialog cancels the whole Save As: no file, still modified, and the
    // stored index stays 0.
    quality.pressEscape();
    QVERIFY(!w->saveAs());
    QVERIFY(quality.answered());
    QVERIFY(!QFile::exists(target));
    QVERIFY(w->isWindowModified());
    QCOMPARE(Settings::formatIndex(), 0);

    // With OK the chosen quality is stored and the file written.
    dialog.arm(fileAnswerer, target, QStringLiteral("JPEG (*.jpg *.jpeg)"));
    // Accepting the quality dialog untouched stores the value it opened with, 85, and the file
    // starts with the JPEG start bytes.
    quality.clickStandardButton(QDialogButtonBox::Ok);
    QVERIFY(w->saveAs());
    QCOMPARE(dialog.offeredFilter, QStringLiteral("JPEG (*.jpg *.jpeg)"));
    QCOMPARE(fileBytes(target).left(2), QByteArray("\xFF\xD8"));
    QCOMPARE(Settings::jpegQuality(), 85);
}

// Save writes a JPEG with the stored quality and asks nothing; Save As with the
// quality the dialog was given.
void MainWindowFilesTest::jpegQualityReachesTheWriter()
{
    // Noise makes the JPEG's size depend strongly on quality.
    QImage noise(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 251, (x * 7 + y * 29) % 253));
    const QString path = files->filePath(QStringLiteral("photo.jpg"));
    QVERIFY(noise.save(path, "JPEG", 90));
    MainWindow *w = windowWith(path);
    ModalDialogAnswerer quality;
    quality.onlyFor("QualityDlg");
    // 300 ms are enough to show that Save asks no quality question.
    quality.setTimeout(300);
    quality.pressEscape();

    Settings::setJpegQuality(20);
    QVERIFY(w->save());
    QVERIFY(!quality.answered());
    const QByteArray low = fileBytes(path);
    Settings::setJpegQuality(95);
    QVERIFY(w->save());
    const QByteArray high = fileBytes(path);
    QCOMPARE(low.left(2), QByteArray("\xFF\xD8"));
    // Quality 20 must give under half the bytes of quality 95.
    QVERIFY2(low.size() * 2 < high.size(), qPrintable(QStringLiteral("%1 and %2 bytes").arg(low.size()).arg(high.size())));

    // The quality chosen in the dialog.
    const QString copy = files->filePath(QStringLiteral("copy.jpg"));
    ModalDialogAnswerer fileAnswerer;
    FileDialogAnswer dialog;
    dialog.arm(fileAnswerer, copy, QStringLiteral("JPEG (*.jpg *.jpeg)"));
    quality.setTimeout(5000);
    // The slider is set to 20 before OK; the copy's size equalling the quality-20 save shows the
    // chosen value reaches the writer.
    quality.clickStandardButton(QDialogButtonBox::Ok,
                                [](QWidget *box) { box->findChild<QSlider *>()->setValue(20); });
    QVERIFY(w->saveAs());
    QVERIFY(quality.answered());
    QCOMPARE(Settings::jpegQuality(), 20);
    QCOMPARE(fileBytes(copy).size(), low.size());
}

// A .jpg name with the PNG filter writes JPEG with no quality question, while the stored index is
// 2, the PNG filter's.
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
    // The stored index picks the offered filter: 0 JPEG, 1 BMP, 2 PNG, 3 TIFF.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("offered");

    QTest::newRow("TIFF") << QVariant(3) << "TIFF(*.tif *.tiff)";
    QTest::newRow("JPEG") << QVariant(0) << "JPEG (*.jpg *.jpeg)";
    QTest::newRow("past the list") << QVariant(9) << "PNG (*.png)";
    QTest::newRow("negative") << QVariant(-1) << "PNG (*.png)";
    // "tiff" reads as the number 0 and so offers JPEG; indices past the list or negative offer
    // PNG.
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
    // A cancelled dialog leaves the stored value as it was, even an invalid one.
    QCOMPARE(QSettings().value(Settings::formatIndexKey), stored);   // cancelled: nothing stored
}

void MainWindowFilesTest::pastedImageSavesThroughSaveAs()
{
    Settings::setFolder(files->path());
    QApplication::clipboard()->setImage(plainPhoto());
    MainWindow *w = makeWindow();
    w->pasteAct->trigger();
    QVERIFY(w->document);
    // A fill marks it modified, and the title shows it as a file's does.
    w->setWindowModified(true);
    QVERIFY(w->windowTitle().contains(QStringLiteral("[*]")));

    // Save has no file to write to: it asks for one, in the last used folder.
    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    // The name is typed without folder or suffix; it is written in the offered folder with .png
    // added.
    dialog.arm(answerer, QStringLiteral("pasted"), QStringLiteral("PNG (*.png)"));
    QVERIFY(w->save());
    // A pasted image has no file, so the dialog starts in the stored folder with no name.
    QCOMPARE(dialog.offeredDirectory, QFileInfo(files->path()).absoluteFilePath());
    QCOMPARE(dialog.offeredName, QString());
    const QString written = files->filePath(QStringLiteral("pasted.png"));
    QCOMPARE(fileBytes(written).left(4), QByteArray("\x89PNG"));
    QCOMPARE(w->windowFilePath(), QFileInfo(written).canonicalFilePath());
    QVERIFY(!w->isWindowModified());
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("pasted.png")));
}

// What the window system's title bar shows, before the program's name.
void MainWindowFilesTest::titleBarShowsTheFileAfterEverySave()
{
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The title the window system shows is the file name alone, with an asterisk only while
    // modified.
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("photo.png"));
    w->setWindowModified(true);
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("photo.png*"));

    w->saveAct->trigger();
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("photo.png"));
    w->setWindowModified(true);
    // The Save key sequence goes the same way as the Save action.
    QTest::keySequence(w, QKeySequence::Save);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("photo.png"));

    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, files->filePath(QStringLiteral("copy.png")), QStringLiteral("PNG (*.png)"));
    QVERIFY(w->saveAs());
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("copy.png"));
    QVERIFY(w->save());
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("copy.png"));

    // A pasted image has no name until it is saved.
    QApplication::clipboard()->setImage(plainPhoto());
    w->pasteAct->trigger();
    // After a paste the title is empty; the first Save asks for a name through the dialog armed
    // below.
    QCOMPARE(w->windowHandle()->title(), QString());
    dialog.arm(answerer, files->filePath(QStringLiteral("pasted.png")), QStringLiteral("PNG (*.png)"));
    QVERIFY(w->save());
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("pasted.png"));
    QVERIFY(w->save());
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("pasted.png"));
}

void MainWindowFilesTest::saveAsAddsTheFilterSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");

    const QByteArray jpeg("\xFF\xD8", 2);
    QTest::newRow("JPEG") << "holiday" << "JPEG (*.jpg *.jpeg)" << "holiday.jpg" << jpeg;
    QTest::newRow("BMP") << "holiday" << "BMP (*.bmp)" << "holiday.bmp" << QByteArray("BM");
    QTest::newRow("PNG") << "holiday" << "PNG (*.png)" << "holiday.png" << QByteArray("\x89PNG");
    QTest::newRow("TIFF") << "holiday" << "TIFF(*.tif *.tiff)" << "holiday.tif" << QByteArray("II*");
    // A typed suffix is kept, and it decides the format: holiday.jpeg written with the PNG filter
    // is JPEG.
    QTest::newRow("own suffix kept") << "holiday.jpeg" << "PNG (*.png)" << "holiday.jpeg" << jpeg;
    // "photo" becomes photo.png, the file that is open, so the replace question must come and is
    // answered Yes.
    QTest::newRow("replacing asks first") << "photo" << "PNG (*.png)" << "photo.png" << QByteArray("\x89PNG");
}

void MainWindowFilesTest::saveAsAddsTheFilterSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    const QString photo = writeImage(*files, QStringLiteral("photo.png"));
    MainWindow *w = windowWith(photo);

    ModalDialogAnswerer fileAnswerer;
    FileDialogAnswer dialog;
    dialog.arm(fileAnswerer, files->filePath(typed), filter);
    ModalDialogAnswerer quality;
    quality.onlyFor("QualityDlg");
    quality.clickStandardButton(QDialogButtonBox::Ok);
    ModalDialogAnswerer replace;
    replace.onlyFor("QMessageBox");
    replace.setTimeout(1000);
    replace.clickButton(QStringLiteral("Yes"));
    QVERIFY(w->saveAs());

    const QString target = files->filePath(written);
    QCOMPARE(fileBytes(target).left(magic.size()), magic);
    QCOMPARE(w->windowFilePath(), QFileInfo(target).canonicalFilePath());
    // The replace question appears only when the suffixed name hits an existing file, here only
    // the open photo.
    QCOMPARE(replace.answered(), target == photo);
}

void MainWindowFilesTest::suffixAddedAfterTheDialogAsksBeforeReplacing_data()
{
    // Save Mask passes no filter name; Save As passes PNG.
    QTest::addColumn<bool>("mask");   // Save Mask, else Save As
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("toolkitLanguage");

    QTest::newRow("Save As, No") << false << "No" << "en";
    QTest::newRow("Save As, Yes") << false << "Yes" << "en";
    QTest::newRow("Save As, in German") << false << "Nein" << "de";
    QTest::newRow("Save Mask, No") << true << "No" << "en";
    QTest::newRow("Save Mask, Yes") << true << "Yes" << "en";
}

// A desktop's own dialog confirms "holiday"; the program writes holiday.png.
void MainWindowFilesTest::suffixAddedAfterTheDialogAsksBeforeReplacing()
{
    QFETCH(bool, mask);
    QFETCH(QString, answer);
    QFETCH(QString, toolkitLanguage);
    ToolkitLanguage toolkit(toolkitLanguage);
    QVERIFY(toolkit.installed);
    MainWindow *w = windowWith(writeImage(*files, QStringLiteral("photo.png")));
    const QString existing = writeImage(*files, QStringLiteral("holiday.png"), plainPhoto(QSize(7, 5)));
    const QByteArray original = fileBytes(existing);

    ModalDialogAnswerer fileAnswerer;
    FileDialogAnswer dialog;
    // asTyped returns the name without the suffix the filter implies, as a desktop's own dialog
    // would, so the window adds .png and must ask about replacing by itself.
    dialog.asTyped = true;
    dialog.arm(fileAnswerer, files->filePath(QStringLiteral("holiday")), mask ? QString() : QStringLiteral("PNG (*.png)"));
    ModalDialogAnswerer replace;
    replace.onlyFor("QMessageBox");
    QString asked;
    replace.clickButton(answer, [&](QWidget *box) { asked = static_cast<QMessageBox *>(box)->text(); });
    bool saved = false;
    if (mask) {
        w->saveMask();
        // saveMask returns nothing here, so the mask is taken as saved when holiday.png's bytes
        // changed.
        saved = fileBytes(existing) != original;
    } else {
        saved = w->saveAs();
    }
    // The expected text is QFileDialog's own, translated while the catalogue is still installed;
    // the German row must not match the English text.
    const QString expected = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                 .arg(QStringLiteral("holiday.png"));
    toolkit.remove();

    QVERIFY(replace.answered());
    QVERIFY(replace.buttonFound());
    QCOMPARE(asked, expected);
    if (toolkitLanguage != QLatin1String("en"))
        QVERIFY(!asked.startsWith(QStringLiteral("holiday.png already exists")));
    const bool replaced = answer == QLatin1String("Yes");
    QCOMPARE(saved, replaced);
    // No leaves holiday.png byte for byte as it was; and in no row is a file named plain "holiday"
    // created.
    QCOMPARE(fileBytes(existing) == original, !replaced);
    QVERIFY(!QFile::exists(files->filePath(QStringLiteral("holiday"))));
}

void MainWindowFilesTest::interruptedSaveKeepsTheOriginal()
{
    const QString photo = writeImage(*files, QStringLiteral("photo.png"), plainPhoto(QSize(300, 200)));
    const QByteArray original = fileBytes(photo);
    MainWindow *w = windowWith(photo);
    QPainter(w->document->imageLayer->image).fillRect(10, 10, 50, 50, Qt::red);
    w->setWindowModified(true);

    ModalDialogAnswerer answerer;
    MessageAnswer reported;
    reported.arm(answerer, QStringLiteral("OK"));
    // Writes fail after 200 bytes during this save only; the limit is lifted at once so later
    // saves work.
    failSavesAfterBytes(200);
    const bool saved = w->save();
    failSavesAfterBytes(-1);

    QVERIFY(!saved);
    QCOMPARE(reported.text, QStringLiteral("Cannot write file %1.").arg(w->windowFilePath()));
    QCOMPARE(fileBytes(photo), original);
    QVERIFY(w->isWindowModified());
    // The failed save must leave the original's bytes and no other file, hidden ones included, in
    // the folder.
    QCOMPARE(QDir(files->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.png")});
}

void MainWindowFilesTest::supersededRunNeverTouchesTheNextPhoto()
{
    // Two photos of one size, so that only the run's identity tells them apart.
    const QString first = writeImage(*files, QStringLiteral("first.png"), plainPhoto(QSize(64, 48), 0xFF2050A0));
    const QString second = writeImage(*files, QStringLiteral("second.png"), plainPhoto(QSize(64, 48), 0xFFA05020));
    window = new StubbornRunWindow;
    MainWindow *w = window;
    w->loadFile(first);
    // Zoom 1 and a null offset make widget positions image positions for the drag that marks the
    // area to fill.
    w->view->zoom = 1.0f;
    w->view->offset = QPointF();
    InputEvents::drag(w->view, {QPointF(28, 24), QPointF(36, 24)});
    w->fillora();
    // A QPointer to the run, so the slot can wait for it to be deleted.
    const QPointer<FilloraWorker> run = w->worker;
    QVERIFY(run);

    w->loadFile(second);
    // Loading the second photo supersedes the run; the slot waits until it is gone and then
    // handles queued events, so any late result has had its chance to arrive.
    QTRY_VERIFY(!run);
    QCoreApplication::processEvents();

    QCOMPARE(w->windowFilePath(), QFileInfo(second).canonicalFilePath());
    QCOMPARE(w->document->undoStack.count(), 0);
    QVERIFY(!w->isWindowModified());
    // The second photo has no undo entries, is unmodified, and matches its file at 16 bits per
    // channel in every pixel.
    QCOMPARE(firstDifference(*w->document->imageLayer->image, QImage(second).convertToFormat(QImage::Format_RGB32)),
             QPoint(-1, -1));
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
    // The write into /proc fails: the error names the target, and the path, the modified flag and
    // the single recent entry are unchanged.
    QVERIFY(!w->saveAs());
    QCOMPARE(reported.text, QStringLiteral("Cannot write file %1.").arg(target));
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->windowFilePath(), current);
    QCOMPARE(Settings::recentFiles().size(), 1);
}

void MainWindowFilesTest::photoIsSavedBackInItsOwnFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("grey scale") << int(QImage::Format_Grayscale8) << "png";
    QTest::newRow("indexed") << int(QImage::Format_Indexed8) << "png";
    QTest::newRow("with alpha") << int(QImage::Format_ARGB32) << "png";
    QTest::newRow("16-bit with alpha") << int(QImage::Format_RGBA64) << "png";
    QTest::newRow("16-bit grey") << int(QImage::Format_Grayscale16) << "png";
    QTest::newRow("tiff with alpha") << int(QImage::Format_ARGB32) << "tif";
    QTest::newRow("16-bit tiff") << int(QImage::Format_RGBA64) << "tif";
}

// Saved over the file it came from, a photo keeps every pixel the user did not
// change exactly as it was read: alpha, depth and palette included.
void MainWindowFilesTest::photoIsSavedBackInItsOwnFormat()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    QImage photo = richPhoto(QImage::Format(format));
    // An indexed image of the rich photo would depend on the conversion's colour choice, so a flat
    // grey one is used instead.
    if (photo.format() == QImage::Format_Indexed8)
        photo = plainPhoto(QSize(40, 30), 0xFF808080).convertToFormat(QImage::Format_Indexed8);
    const QString path = writeImage(*files, QStringLiteral("photo.") + suffix, photo);
    // As the program reads it: a TIFF's unassociated alpha as stored, not premultiplied.
    const QImage loaded = readImageFile(path, QSize());
    MainWindow *w = windowWith(path);
    QCOMPARE(w->loadedFormat, loaded.format());
    // The document always edits in RGB32 or ARGB32 while the window remembers the file's own
    // format.
    QVERIFY(w->document->imageLayer->image->format() == QImage::Format_RGB32
            || w->document->imageLayer->image->format() == QImage::Format_ARGB32);

    // Without an edit the file is written back as it was read.
    QVERIFY(w->save());
    QImage saved = readImageFile(path, QSize());
    QCOMPARE(saved.format(), loaded.format());
    // An unedited save must give back the loaded image at 16 bits per channel in every pixel.
    QCOMPARE(firstDifference(saved, loaded), QPoint(-1, -1));

    // A filled patch takes the edited colour and keeps the loaded alpha.
    const QRect patch(8, 6, 5, 4);
    QPainter(w->document->imageLayer->image).fillRect(patch, QColor(250, 20, 30));
    QVERIFY(w->save());
    saved = readImageFile(path, QSize());
    QCOMPARE(saved.format(), loaded.format());
    QCOMPARE(firstDifference(saved, loaded, patch), QPoint(-1, -1));
    const QColor filled = saved.pixelColor(patch.center());
    QVERIFY(filled.rgba64() != loaded.pixelColor(patch.center()).rgba64());
    QCOMPARE(filled.rgba64().alpha(), loaded.pixelColor(patch.center()).rgba64().alpha());
    // Grey and indexed files cannot hold the red fill exactly, so only colour formats check its
    // RGB value.
    if (!saved.isGrayscale() && saved.format() != QImage::Format_Indexed8)
        QCOMPARE(filled.rgb() & 0xFFFFFF, QColor(250, 20, 30).rgb() & 0xFFFFFF);
}

// The stored folder no longer exists, so Open starts in an existing folder; the setting itself
// stays until a load or save replaces it.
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

void MainWindowFilesTest::fileDialogsShowWholeColumns_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("toolkitLanguage");
    QTest::newRow("Open") << "open" << "en";
    QTest::newRow("Save As, in German") << "saveAs" << "de";
    QTest::newRow("Save Mask") << "saveMask" << "en";
    QTest::newRow("Load Mask, in Japanese") << "loadMask" << "ja";
}

// Sizes, types, dates and the places are shown whole, not cut short.
void MainWindowFilesTest::fileDialogsShowWholeColumns()
{
    QFETCH(QString, command);
    QFETCH(QString, toolkitLanguage);
    ToolkitLanguage toolkit(toolkitLanguage);
    QVERIFY(toolkit.installed);
    const QString photo = writeImage(*files, QStringLiteral("photo.png"));
    // A second file of 139801 bytes gives the size column a longer value to fit.
    QVERIFY(HostileFiles::writeFile(files->filePath(QStringLiteral("notes.png")), QByteArray(139801, 'x')));
    Settings::setFolder(files->path());
    MainWindow *w = windowWith(photo);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    ModalDialogAnswerer answerer;
    answerer.onlyFor("QFileDialog");
    QStringList cut;
    // The dialog is rejected, so the command does nothing further; the second function measures
    // the columns while the dialog is open.
    answerer.answerWith([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); },
                        [&](QWidget *dialog) {
        auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
        QVERIFY(list && places);
        const QAbstractItemView *view = list;
        // The folder is read, and its sizes and dates, on a thread of the dialog's own.
        for (int waited = 0; waited < 3000; waited += 20) {
            const QModelIndex size = list->model()->index(0, 1, list->rootIndex());
            if (list->model()->rowCount(list->rootIndex()) >= 2 && !size.data().toString().isEmpty())
                break;
            QTest::qWait(20);
        }
        QTest::qWait(100);
        for (int column = 0; column < 4; ++column) {
            // A column is cut when narrower than both its content and header size hints.
            const int wanted = std::max(view->sizeHintForColumn(column), list->header()->sectionSizeHint(column));
            if (list->header()->sectionSize(column) < wanted)
                cut << QStringLiteral("column %1: %2 < %3").arg(column).arg(list->header()->sectionSize(column)).arg(wanted);
        }
        if (places->viewport()->width() < places->sizeHintForColumn(0))
            cut << QStringLiteral("places: %1 < %2").arg(places->viewport()->width()).arg(places->sizeHintForColumn(0));
    });
    if (command == QLatin1String("open"))
        w->openAct->trigger();
    else if (command == QLatin1String("saveAs"))
        w->saveAsAct->trigger();
    else if (command == QLatin1String("saveMask"))
        w->saveMask();
    else
        w->loadMaskAct->trigger();
    // The catalogue is removed before the checks so their output is in English.
    toolkit.remove();
    QVERIFY(answerer.answered());
    QCOMPARE(cut, QStringList());
}

void MainWindowFilesTest::placesTakeTheWidthOfTheirNames()
{
    FileDlg dialog(nullptr, QStringLiteral("Open"), files->path(), QString());
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    QVERIFY(places && splitter);
    // As a dialog remembers it after the user narrowed it, or as a language's names need.
    splitter->setSizes({10, 600});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(places->viewport()->width() >= places->sizeHintForColumn(0),
             qPrintable(QStringLiteral("%1 < %2").arg(places->viewport()->width()).arg(places->sizeHintForColumn(0))));
}

QTEST_MAIN(MainWindowFilesTest)
#include "main_window_files_test.moc"
