/*
 * Tests mask loading and saving and the View Original button of the main window. init() gives each
 * test isolated settings, a temporary folder and an 80 x 60 photo, and windowWithMarks() opens
 * that photo at one image pixel per view pixel with a mask stroke, a donor stroke and a guide
 * line. File dialogs and error boxes are answered by armed answerers so that the triggered actions
 * return. The tests then compare undo counts, layer images, bounds and the reported messages. The
 * View Original tests inspect the comparison layer between pressing and releasing the button.
 */
#include "app/MainWindow.h"
#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"
#include "document/LayerColors.h"
#include "document/Scribble.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/ExifFixtures.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/InputEvents.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/ModalDialogAnswerer.h"
#include "view/MainView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Always writes PNG whatever suffix the name has, so a test can choose the name independently of
// the format, and returns the path.
QString writeImage(const QTemporaryDir &dir, const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// The 80 x 60 default is the photo size a loaded mask must match. The size row's 81 x 60 file is
// one column wider.
QImage photo(const QSize &size = QSize(80, 60))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(0xFF336699);
    return image;
}

// Pixels equal to the mask colour, as the fill reads them.
QRect redBounds(const QImage &image)
{
    // Uniting unit rectangles grows the bounding box. Red pixels at (10,10) and (50,40), for
    // example, give the rectangle from (10,10) to (50,40), 41 x 31 pixels. An image without the
    // mask colour leaves the null, invalid rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == maskColor)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

// Each test gets fresh settings, a temporary folder and the photo file. cleanup() deletes any
// window still alive before it removes the folder.
class MainWindowMasksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void maskRoundTrip();
    void maskNameGetsThePngSuffix_data();
    void maskNameGetsThePngSuffix();
    void failedMaskLeavesEverything_data();
    void failedMaskLeavesEverything();
    void maskTakesTheWholeRectangleOfRed();
    void maskLoadsFromAnyFormatWhateverItsName_data();
    void maskLoadsFromAnyFormatWhateverItsName();
    void paletteMaskLoadsLikeAFullOne();
    void viewOriginalShowsTheStoredFileWhileHeld();
    void viewOriginalShowsNothingWithoutAFile();
    void viewOriginalLeavesTheKeptExifAlone();
    void viewOriginalTurnsTheFileAsOpened_data();
    void viewOriginalTurnsTheFileAsOpened();

private:
    MainWindow *windowWithMarks();

    std::unique_ptr<IsolatedSettings> settings;
    std::unique_ptr<QTemporaryDir> files;
    QPointer<MainWindow> window;
    // The expected offered mask name "holiday-mask" shows that everything from the first dot of
    // "holiday.2020.png" is dropped.
    QString photoPath;
};

void MainWindowMasksTest::initTestCase()
{
    Resources::initialise();
}

void MainWindowMasksTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
    files = std::make_unique<QTemporaryDir>();
    Settings::setShowWelcomeScreen(false);
    photoPath = writeImage(*files, QStringLiteral("holiday.2020.png"), photo());
}

void MainWindowMasksTest::cleanup()
{
    delete window;
    files.reset();
    settings.reset();
}

// A photo with a mask stroke, a donor stroke and a guide line.
MainWindow *MainWindowMasksTest::windowWithMarks()
{
    // With zoom 1 and no offset, view points are image pixels, so both strokes fall inside the 80
    // x 60 photo.
    window = new MainWindow;
    window->loadFile(photoPath);
    window->view->zoom = 1.0f;
    window->view->offset = QPointF();
    InputEvents::drag(window->view, {QPointF(20, 20), QPointF(40, 20)});
    // Switching to donor mode makes the second drag paint the donor. maskAct then returns to mask
    // mode, so tests start in the usual mode.
    window->donorAct->trigger();
    InputEvents::drag(window->view, {QPointF(60, 50), QPointF(70, 50)});
    window->maskAct->trigger();
    // The guide line runs from corner to corner of the 80 x 60 photo.
    window->document->guides->setLines({QLine(0, 0, 79, 59)});
    return window;
}

void MainWindowMasksTest::maskRoundTrip()
{
    MainWindow *w = windowWithMarks();
    // An erased part of the stroke is not part of the saved region.
    w->eraserAct->trigger();
    // The vertical eraser drag at x = 38 crosses the stroke drawn from (20,20) to (40,20).
    InputEvents::drag(w->view, {QPointF(38, 5), QPointF(38, 35)});
    // The mask is copied before saving, because the saved file, once converted to ARGB32, must
    // equal it pixel for pixel.
    const QImage marked = w->document->mask->image->copy();
    const QRect region = redBounds(marked);
    QVERIFY(region.isValid());

    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    const QString maskPath = files->filePath(QStringLiteral("marks.png"));
    dialog.arm(answerer, maskPath);
    w->saveMaskAct->trigger();
    // The save dialog is offered only the PNG filter, together with a name built from the photo's
    // name.
    QCOMPARE(dialog.offeredFilter, QStringLiteral("PNG (*.png)"));
    QCOMPARE(QFileInfo(dialog.offeredFiles.value(0)).fileName(), QStringLiteral("holiday-mask"));
    QCOMPARE(QImage(maskPath).convertToFormat(QImage::Format_ARGB32), marked);
    // Saving a mask does not leave the window marked modified.
    QVERIFY(!w->isWindowModified());

    // Into a fresh copy of the photo: two undo steps, the red region back.
    delete w;
    window = new MainWindow;
    window->loadFile(photoPath);
    Document *doc = window->document;
    // Counted on a fresh window, so the two added steps belong to the load alone.
    const int steps = doc->undoStack.count();
    dialog.arm(answerer, maskPath);
    window->loadMaskAct->trigger();
    QCOMPARE(doc->undoStack.count(), steps + 2);
    QCOMPARE(redBounds(*doc->mask->image), region);
    QCOMPARE(doc->mask->bounds, region);
    QVERIFY(doc->donor->bounds.isValid());   // the automatic rectangle follows
    QVERIFY(window->filloraAct->isEnabled());

    // A single undo already removes the loaded mask bounds.
    doc->undoStack.undo();
    QVERIFY(!doc->mask->bounds.isValid());
}

void MainWindowMasksTest::maskNameGetsThePngSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A name without a suffix gets ".png" appended. A name with another suffix is written as
    // given, yet the signature check below shows it still holds PNG data.
    QTest::newRow("no suffix") << "plain" << "plain.png";
    QTest::newRow("another suffix kept") << "mask.bmp" << "mask.bmp";
}

void MainWindowMasksTest::maskNameGetsThePngSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    MainWindow *w = windowWithMarks();
    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, files->filePath(chosen));
    w->saveMaskAct->trigger();
    QFile file(files->filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first eight bytes must be the PNG file signature, whatever suffix the file has.
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
}

void MainWindowMasksTest::failedMaskLeavesEverything_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // The message column holds the exact error text. In rows containing %1, the test substitutes
    // the path.
    QTest::newRow("wrong size") << "size" << "Mask size not equal image size.";
    QTest::newRow("no red") << "empty" << "Empty mask";
    QTest::newRow("not an image") << "garbage" << "Cannot read file %1.";
    QTest::newRow("cannot write") << "unwritable" << "Cannot write file %1.";
    // Refused from the header, before a pixel is decoded.
    QTest::newRow("header claims 60000 x 60000") << "huge" << "Mask size not equal image size.";
    QTest::newRow("chunk claiming 2 GB") << "chunk" << "Cannot read file %1.";
    QTest::newRow("fifo") << "fifo" << "Cannot read file %1.";
}

void MainWindowMasksTest::failedMaskLeavesEverything()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    MainWindow *w = windowWithMarks();
    Document *doc = w->document;
    const QImage mask = doc->mask->image->copy();
    const QImage donor = doc->donor->image->copy();
    const int steps = doc->undoStack.count();

    QString path = files->filePath(QStringLiteral("mask.png"));
    if (kind == QLatin1String("size")) {
        // One column wider than the 80 x 60 photo.
        writeImage(*files, QStringLiteral("mask.png"), photo(QSize(81, 60)));
    } else if (kind == QLatin1String("empty")) {
        QImage blank(80, 60, QImage::Format_ARGB32);
        blank.fill(0xFFFE0000);   // nearly red is not red
        writeImage(*files, QStringLiteral("mask.png"), blank);
    } else if (kind == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes that no image reader recognises.
        file.write("definitely not a PNG");
    } else if (kind == QLatin1String("huge")) {
        // This PNG's header claims 60000 x 60000, and the row expects the size message, so the
        // file is refused on its dimensions.
        QVERIFY(HostileFiles::writeFile(path, HostileFiles::pngClaiming(60000, 60000)));
    } else if (kind == QLatin1String("chunk")) {
        QVERIFY(HostileFiles::writeFile(path, HostileFiles::pngWithTextClaiming(0x7f000000)));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading waits for a writer. This row requires the read error to
        // arrive within the time limit below.
        QVERIFY(HostileFiles::makeFifo(path));
    } else {
        path = QStringLiteral("/proc/fillora-mask.png");   // not even root writes there
    }

    // There are two answerers: one for the file dialog and one for the error message box, whose
    // text ends up in reported.text.
    ModalDialogAnswerer fileAnswerer;
    FileDialogAnswer dialog;
    dialog.arm(fileAnswerer, path);
    ModalDialogAnswerer error;
    MessageAnswer reported;
    reported.arm(error, QStringLiteral("OK"));
    QElapsedTimer clock;
    clock.start();
    // Peak resident size is read before and after the action. Decoding 60000 x 60000 pixels at
    // four bytes each would need about 14 GB, far above the 128 * 1024 kilobyte limit.
    const long peakBefore = HostileFiles::peakResidentKilobytes();
    if (kind == QLatin1String("unwritable"))
        w->saveMaskAct->trigger();
    else
        w->loadMaskAct->trigger();
    // The action must finish within 3 seconds and must not leave an override cursor behind on the
    // failure path.
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(HostileFiles::peakResidentKilobytes() - peakBefore < 128 * 1024);
    QVERIFY(!QApplication::overrideCursor());

    // For rows containing %1 the path is filled in, giving, for example, "Cannot read file "
    // followed by the chosen path.
    QCOMPARE(reported.text, message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    // A failed load or save leaves the undo count, the mask and donor images and the single guide
    // line exactly as they were.
    QCOMPARE(doc->undoStack.count(), steps);
    QCOMPARE(*doc->mask->image, mask);
    QCOMPARE(*doc->donor->image, donor);
    QCOMPARE(doc->guides->lines.size(), 1);
}

void MainWindowMasksTest::maskTakesTheWholeRectangleOfRed()
{
    // An otherwise black file with two red pixels far apart.
    QImage file(80, 60, QImage::Format_ARGB32);
    file.fill(0xFF000000);
    file.setPixel(10, 10, maskColor);
    file.setPixel(50, 40, maskColor);
    const QString path = writeImage(*files, QStringLiteral("spots.png"), file);

    MainWindow *w = windowWithMarks();
    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, path);
    w->loadMaskAct->trigger();
    const Document *doc = w->document;
    // The bounds span both spots inclusively, so the mask takes the whole rectangle between them
    // rather than just the two pixels.
    QCOMPARE(doc->mask->bounds, QRect(QPoint(10, 10), QPoint(50, 40)));
    QCOMPARE(doc->mask->image->pixel(30, 20), 0xFF000000);   // black between the spots
    // Outside that rectangle the mask is transparent. (60,50) lies past the bottom-right spot at
    // (50,40).
    QCOMPARE(qAlpha(doc->mask->image->pixel(60, 50)), 0);
    // Donor strokes and lines went with the clear.
    QVERIFY(doc->guides->lines.isEmpty());
    QCOMPARE(doc->donor->actions.size(), 1);
}

void MainWindowMasksTest::maskLoadsFromAnyFormatWhateverItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("message");   // none when the red is taken
    // The three BMP and PNG rows show that the reader is chosen from the file's content, not from
    // its suffix.
    QTest::newRow("BMP") << "mask.bmp" << QByteArray("BMP") << "";
    QTest::newRow("BMP named .png") << "mask.png" << QByteArray("BMP") << "";
    QTest::newRow("PNG named .jpg") << "mask.jpg" << QByteArray("PNG") << "";
    // Read as the JPEG it is; its red comes back as 254, not the mask colour.
    QTest::newRow("JPEG named .png") << "mask.png" << QByteArray("JPEG") << "Empty mask";
}

void MainWindowMasksTest::maskLoadsFromAnyFormatWhateverItsName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QString, message);
    // A black 80 x 60 image with a red rectangle at (20,15), 30 x 20 pixels, saved at quality 100
    // in the row's format under the row's name.
    QImage marks(80, 60, QImage::Format_RGB32);
    marks.fill(Qt::black);
    const QRect red(20, 15, 30, 20);
    QPainter(&marks).fillRect(red, QColor(255, 0, 0));
    const QString path = files->filePath(name);
    QVERIFY(marks.save(path, format.constData(), 100));

    window = new MainWindow;
    window->loadFile(photoPath);
    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, path);
    ModalDialogAnswerer error;
    MessageAnswer reported;
    reported.arm(error, QStringLiteral("OK"));
    window->loadMaskAct->trigger();
    // In rows without an error no box appears, so reported.text must stay empty to match the empty
    // message column.
    QVERIFY(answerer.answered());
    QCOMPARE(reported.text, message);
    // When the red is taken, the bounds are exactly the painted rectangle. A refused file leaves
    // them null.
    QCOMPARE(window->document->mask->bounds, message.isEmpty() ? red : QRect());
}

void MainWindowMasksTest::paletteMaskLoadsLikeAFullOne()
{
    // An 8-bit palette image whose index 1 is the mask colour. The format check confirms that the
    // PNG kept the palette, so the load really reads indexed pixels.
    QImage palette(80, 60, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(0, 0, 0), maskColor});
    palette.fill(0);
    // Ten pixels in row 7, x from 5 to 14, give the bounds QRect(5, 7, 10, 1).
    for (int x = 5; x < 15; ++x)
        palette.setPixel(x, 7, 1);
    const QString path = writeImage(*files, QStringLiteral("palette.png"), palette);
    QCOMPARE(QImage(path).format(), QImage::Format_Indexed8);

    window = new MainWindow;
    window->loadFile(photoPath);
    ModalDialogAnswerer answerer;
    FileDialogAnswer dialog;
    dialog.arm(answerer, path);
    window->loadMaskAct->trigger();
    QCOMPARE(window->document->mask->bounds, QRect(5, 7, 10, 1));
}

void MainWindowMasksTest::viewOriginalShowsTheStoredFileWhileHeld()
{
    MainWindow *w = windowWithMarks();
    // The edit differs from the file on disk.
    QPainter(w->document->imageLayer->image).fillRect(QRect(0, 0, 10, 10), Qt::yellow);
    w->setWindowModified(true);
    // The layers, the current layer and the undo count are recorded so the release can be checked
    // to restore each of them.
    const QList<Layer *> layers = w->view->layers;
    Layer *current = w->view->currentLayer;
    const int steps = w->document->undoStack.count();

    // Pressing puts a fully opaque, visible comparison layer on top of the view's layers. It holds
    // the file as stored, so pixel (5,5) has the photo's colour, not the yellow painted over the
    // edit.
    QTest::mousePress(w->viewOriginalButton, Qt::LeftButton);
    QVERIFY(w->comparisonLayer);
    QCOMPARE(w->view->layers.size(), layers.size() + 1);
    QCOMPARE(w->view->layers.last(), static_cast<Layer *>(w->comparisonLayer));
    QCOMPARE(w->comparisonLayer->opacity, 100);
    QVERIFY(w->comparisonLayer->visible);
    QCOMPARE(w->comparisonLayer->image->pixel(5, 5), photo().pixel(5, 5));

    // Releasing removes the layer again and leaves the undo history, the modified flag and the
    // current layer untouched.
    QTest::mouseRelease(w->viewOriginalButton, Qt::LeftButton);
    QVERIFY(!w->comparisonLayer);
    QCOMPARE(w->view->layers, layers);
    QCOMPARE(w->view->currentLayer, current);
    QCOMPARE(w->document->undoStack.count(), steps);
    QVERIFY(w->isWindowModified());
    // Viewing the original adds no Exif to the kept metadata of this plain PNG.
    QVERIFY(w->metadata.exif.empty());
}

void MainWindowMasksTest::viewOriginalShowsNothingWithoutAFile()
{
    MainWindow *w = windowWithMarks();
    // With the file deleted, neither a click nor a press creates a comparison layer, and the
    // view's layer list stays as it was.
    QFile::remove(photoPath);
    const QList<Layer *> layers = w->view->layers;
    QTest::mouseClick(w->viewOriginalButton, Qt::LeftButton);
    QVERIFY(!w->comparisonLayer);
    QTest::mousePress(w->viewOriginalButton, Qt::LeftButton);
    QVERIFY(!w->comparisonLayer);
    QCOMPARE(w->view->layers, layers);
    QTest::mouseRelease(w->viewOriginalButton, Qt::LeftButton);
}

void MainWindowMasksTest::viewOriginalLeavesTheKeptExifAlone()
{
    // Taken turned, with a thumbnail: the kept data say orientation 1.
    const QString camera = files->filePath(QStringLiteral("camera.jpg"));
    QVERIFY(ExifFixtures::writeWithExif(camera, photo(), "jpg", ExifFixtures::cameraExif(6, true)));
    window = new MainWindow;
    window->loadFile(camera);
    QVERIFY(window->document);
    const Exiv2::ExifData &kept = window->metadata.exif;
    QCOMPARE(kept.findKey(Exiv2::ExifKey("Exif.Image.Orientation"))->toLong(), 1L);
    // Counted so that the check after the release shows no tag was added or removed.
    const long count = kept.count();
    // The file changes on disk meanwhile: View Original shows it as it is now.
    Exiv2::ExifData other = ExifFixtures::cameraExif(3);
    other["Exif.Image.Model"] = "Replaced";
    QVERIFY(ExifFixtures::writeWithExif(camera, photo(), "jpg", other));

    QTest::mousePress(window->viewOriginalButton, Qt::LeftButton);
    QVERIFY(window->comparisonLayer);
    // The rewritten file's orientation 3 is a half turn, which keeps the 80 x 60 size.
    QCOMPARE(window->comparisonLayer->image->size(), QSize(80, 60));
    QTest::mouseRelease(window->viewOriginalButton, Qt::LeftButton);

    QCOMPARE(long(kept.count()), count);
    QCOMPARE(kept.findKey(Exiv2::ExifKey("Exif.Image.Orientation"))->toLong(), 1L);
    // The model still reads as it did before the file was rewritten.
    QCOMPARE(QString::fromStdString(kept.findKey(Exiv2::ExifKey("Exif.Image.Model"))->toString()),
             QStringLiteral("Fieldcam 7"));
}

void MainWindowMasksTest::viewOriginalTurnsTheFileAsOpened_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("markedCorner");   // where the stored top-left corner shows
    // markedCorner gives 0 or 1 per axis, scaled below by width - 1 and height - 1. With
    // orientation 6, the 80 x 60 photo opens as 60 x 80, so corner (1,0) becomes pixel (59,0).
    QTest::newRow("3: half a turn") << 3 << QPoint(1, 1);
    QTest::newRow("6: a quarter clockwise") << 6 << QPoint(1, 0);
    QTest::newRow("8: a quarter anticlockwise") << 8 << QPoint(0, 1);
}

void MainWindowMasksTest::viewOriginalTurnsTheFileAsOpened()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, markedCorner);
    const QString camera = files->filePath(QStringLiteral("camera.jpg"));
    QVERIFY(ExifFixtures::writeWithExif(camera, ExifFixtures::markedPhoto(80, 60), "jpg",
                                        ExifFixtures::cameraExif(orientation)));
    window = new MainWindow;
    window->loadFile(camera);
    QVERIFY(window->document);
    // The opened, already turned image is copied first. The edit is then painted green, so a match
    // can only come from the file.
    const QImage opened = window->document->imageLayer->image->copy();
    QPainter(window->document->imageLayer->image).fillRect(opened.rect(), Qt::green);

    QTest::mousePress(window->viewOriginalButton, Qt::LeftButton);
    QVERIFY(window->comparisonLayer);
    // Converted to RGB32 so that it compares pixel for pixel with the opened copy.
    const QImage shown = window->comparisonLayer->image->convertToFormat(QImage::Format_RGB32);
    QTest::mouseRelease(window->viewOriginalButton, Qt::LeftButton);

    // Equality shows that View Original turns the stored file the same way opening did.
    QCOMPARE(shown, opened);
    const QPoint corner(markedCorner.x() * (shown.width() - 1), markedCorner.y() * (shown.height() - 1));
    // The stored top-left corner must read red and the diagonally opposite corner blue. The
    // thresholds are loose because the file is a JPEG.
    QVERIFY(qRed(shown.pixel(corner)) > 150 && qBlue(shown.pixel(corner)) < 100);
    QVERIFY(qBlue(shown.pixel(shown.width() - 1 - corner.x(), shown.height() - 1 - corner.y())) > 150);
}

// QTEST_MAIN creates the QApplication that the windows and test mouse events need.
QTEST_MAIN(MainWindowMasksTest)
#include "main_window_masks_test.moc"
