// One session with the program as its start-up builds it: a photo from the command
// line, marks, a fill, undo and redo, saves as JPEG and PNG, and the saved files
// opened again with their metadata checked.
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "document/Document.h"
#include "document/ImageLayer.h"
#include "document/Scribble.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/ExifFixtures.h"
#include "tests/support/InputEvents.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/ModalDialogAnswerer.h"
#include "view/MainView.h"
#include "widgets/SliderSpinBox.h"

#include <QAction>
#include <QDir>
#include <QPainter>
#include <QProgressDialog>
#include <QSlider>
#include <QTest>

#include <exiv2/exiv2.hpp>

#include <memory>

namespace {

// Dark enough for isObject(): every channel is 20, below its limit of 60.
const QColor objectColor(20, 20, 20);

QString sessionFolder()
{
    // Keyed by process id, so runs of this test at the same time do not share files;
    // cleanupTestCase() removes the whole folder.
    return QDir::tempPath() + QStringLiteral("/fillora-session-test-%1").arg(QCoreApplication::applicationPid());
}

QString cameraPhoto()
{
    return sessionFolder() + QStringLiteral("/camera.jpg");
}

// A camera photo stored sideways (EXIF orientation 6) with an embedded thumbnail:
// 120 x 90 as stored, 90 x 120 upright, with a dark object in the middle.
void writeCameraPhoto()
{
    QDir().mkpath(sessionFolder());
    QImage photo = ExifFixtures::markedPhoto(120, 90);
    // The 16-pixel square covers stored x 52–67, y 37–52. Orientation 6 turns it upright to x
    // 37–52, y 52–67, so the upright pixel (45, 60) checked later lies inside it.
    QPainter(&photo).fillRect(QRect(52, 37, 16, 16), objectColor);
    QVERIFY(ExifFixtures::writeWithExif(cameraPhoto(), photo, "JPEG", ExifFixtures::cameraExif(6, true)));
}

// What metadataOf() finds in a file; when the file cannot be opened or parsed, read stays false
// and the other fields keep these values.
struct SavedMetadata
{
    bool read = false;
    long orientation = -1;
    QString make;
    bool thumbnail = false;
    QStringList iptc;   // "key=value", in the file's order
};

SavedMetadata metadataOf(const QString &path)
{
    SavedMetadata result;
    try {
        const QByteArray name = QFile::encodeName(path);
        // Exiv2 throws when it cannot open or read a file; the catch below then returns the result
        // with read still false.
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(name.toStdString()).release());
        image->readMetadata();
        Exiv2::ExifData &exif = image->exifData();
        const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (orientation != exif.end())
            result.orientation = orientation->toLong();
        const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
        if (make != exif.end())
            result.make = QString::fromStdString(make->toString());
        // Copying gives an empty buffer when the Exif data holds no thumbnail, so a size above
        // zero means one is embedded.
        result.thumbnail = Exiv2::ExifThumbC(exif).copy().size_ > 0;
        for (const Exiv2::Iptcdatum &datum : image->iptcData())
            result.iptc << QString::fromStdString(datum.key() + "=" + datum.toString());
        result.read = true;
    } catch (const std::exception &) {
    }
    return result;
}

bool isObject(QRgb pixel)
{
    // All three channels must be below 60: the object colour passes, and pixels filled from the
    // donor area are expected not to.
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

} // namespace

class SessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void oneSession();

private:
    void saveAs(MainWindow *w, const QString &path, const QString &filter, bool jpeg);

    std::unique_ptr<IsolatedSettings> settings;
};

void SessionTest::initTestCase()
{
    Resources::initialise();
    // The photo is written before the isolated settings exist; the locale and welcome values are
    // written after, so they land in the isolated store.
    writeCameraPhoto();
    settings = std::make_unique<IsolatedSettings>();
    Settings::setLocale(QStringLiteral("en"));
    Settings::setShowWelcomeScreen(false);
}

void SessionTest::cleanupTestCase()
{
    // The settings go first, then the folder with the photo and both saved files.
    settings.reset();
    QDir(sessionFolder()).removeRecursively();
}

// Answers the file dialog with the path and filter, and watches only for QualityDlg: a JPEG save
// must raise it and get OK, while a PNG save must not raise it at all, as the final comparison
// checks.
void SessionTest::saveAs(MainWindow *w, const QString &path, const QString &filter, bool jpeg)
{
    ModalDialogAnswerer files;
    FileDialogAnswer dialog;
    dialog.arm(files, path, filter);
    ModalDialogAnswerer quality;
    quality.onlyFor("QualityDlg");
    if (jpeg)
        quality.clickStandardButton(QDialogButtonBox::Ok);
    // Both answerers are armed before saveAs(), because the dialogs are modal and the call returns
    // only after they close.
    QVERIFY(w->saveAs());
    QCOMPARE(quality.answered(), jpeg);
}

void SessionTest::oneSession()
{
    auto &application = *static_cast<Application *>(qApp);
    Startup startup(application, 2);
    startup.prepare();
    // A QPointer, so the end of the test can see the window object destroyed after close().
    QPointer<MainWindow> w = startup.openMainWindow();

    // Opened from the command line, turned upright.
    QVERIFY(w->document);
    QCOMPARE(w->windowFilePath(), QFileInfo(cameraPhoto()).canonicalFilePath());
    const QImage *photo = w->document->imageLayer->image;
    // The stored 120 x 90 comes back as 90 x 120, so the orientation tag was applied on load.
    QCOMPARE(photo->size(), QSize(90, 120));
    QVERIFY(isObject(photo->pixel(45, 60)));
    // The stored top-left corner is the top-right one upright.
    QVERIFY(qRed(photo->pixel(85, 5)) > 150);

    // Mark the object, add some donor, fill.
    w->view->zoom = 1.0f;
    // Zoom 1 and no offset are set before any drag, so the drag points below are taken as image
    // pixels.
    w->view->offset = QPointF();
    w->markerSizeBox->slider->setValue(12);
    // Five strokes at y 48, 54, 60, 66 and 72 from x 35 to 55, with a 12-pixel marker, enclose the
    // upright object at x 37–52, y 52–67.
    for (int y = 48; y <= 72; y += 6)
        InputEvents::drag(w->view, {QPointF(35, y), QPointF(55, y)});
    w->donorAct->trigger();
    InputEvents::drag(w->view, {QPointF(10, 100), QPointF(80, 100)});
    // Back to the mask tool after the donor stroke; the fill action must be enabled once both a
    // mask and a donor area exist.
    w->maskAct->trigger();
    QVERIFY(w->filloraAct->isEnabled());
    const QImage before = photo->copy();
    const int steps = w->document->undoStack.count();
    w->filloraAct->trigger();
    // The fill finishes asynchronously: one new undo step within 20 seconds marks it done, and the
    // progress dialog must then be hidden.
    QTRY_COMPARE_WITH_TIMEOUT(w->document->undoStack.count(), steps + 1, 20000);
    QTRY_VERIFY(!w->progressDialog->isVisible());
    QVERIFY(!isObject(photo->pixel(45, 60)));
    QVERIFY(w->isWindowModified());
    const QImage filled = photo->copy();

    // Undo restores the exact pixels from before the fill while keeping the marked mask; redo
    // restores the filled pixels.
    w->undoAct->trigger();
    QCOMPARE(*photo, before);
    QVERIFY(w->document->mask->bounds.isValid());
    w->redoAct->trigger();
    QCOMPARE(*photo, filled);

    // Saved as JPEG and as PNG.
    const QString jpeg = sessionFolder() + QStringLiteral("/result.jpg");
    const QString png = sessionFolder() + QStringLiteral("/result.png");
    saveAs(w, jpeg, QStringLiteral("JPEG (*.jpg *.jpeg)"), true);
    // A successful save clears the modified mark.
    QVERIFY(!w->isWindowModified());
    saveAs(w, png, QStringLiteral("PNG (*.png)"), false);

    const QStringList iptc = {QStringLiteral("Iptc.Envelope.CharacterSet=\x1b%G"),
                              QStringLiteral("Iptc.Application2.Program=Fillora")};
    // Both saved files must carry orientation 1 to match their already upright pixels, keep the
    // camera make, have no thumbnail, and hold exactly these two IPTC entries in this order.
    for (const QString &saved : {jpeg, png}) {
        const SavedMetadata metadata = metadataOf(saved);
        QVERIFY2(metadata.read, qPrintable(saved));
        QCOMPARE(metadata.orientation, 1L);
        QCOMPARE(metadata.make, QStringLiteral("Lumora"));
        QVERIFY2(!metadata.thumbnail, qPrintable(saved));
        QCOMPARE(metadata.iptc, iptc);

        // Opened again: upright already, the fill in it.
        w->loadFile(saved);
        QVERIFY(w->document);
        // Loading again must not turn the image a second time, so the size stays 90 x 120.
        QCOMPARE(w->document->imageLayer->image->size(), QSize(90, 120));
        QVERIFY(!isObject(w->document->imageLayer->image->pixel(45, 60)));
        QCOMPARE(w->windowFilePath(), QFileInfo(saved).canonicalFilePath());
    }
    // Newest first: the PNG, then the JPEG, then the photo opened at start-up; reloading the two
    // saves in the loop keeps this order.
    QCOMPARE(Settings::recentFiles().mid(0, 3), (QStringList{png, jpeg, cameraPhoto()}));

    // The photo as it came from the camera is unchanged.
    QCOMPARE(metadataOf(cameraPhoto()).orientation, 6L);
    QVERIFY(metadataOf(cameraPhoto()).thumbnail);

    QVERIFY(w->close());
    // The QPointer turns null only once the window object is destroyed, so this waits for that
    // after close().
    QTRY_VERIFY(!w);
}

int main(int argc, char *argv[])
{
    // The program's own command line names the camera photo.
    QByteArray photo = QFile::encodeName(cameraPhoto());
    // The program gets its own argument list, with the photo as its one argument, while
    // QTest::qExec() keeps the test's argv. photo must outlive the application, since the list
    // points into it.
    char *programArguments[] = {argv[0], photo.data(), nullptr};
    // A named variable, because the application constructor takes the count by reference and it
    // must stay valid.
    int programArgumentCount = 2;
    // Set before the application object exists, because Qt picks the platform plugin during
    // construction; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(programArgumentCount, programArguments);
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "session_test.moc"
