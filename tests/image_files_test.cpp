/*
 * Tests how photos and masks are read and saved: the pixels turned by their EXIF orientation, the
 * metadata kept, and files that must be refused before decoding. Each test works in a fresh
 * temporary folder. Source files come from the ExifFixtures helpers: a photo marked in one corner
 * and camera EXIF with an optional orientation and thumbnail. Damaged and oversized files, memory
 * readings and injected write failures come from HostileFiles. Saved files are read back
 * independently, with Exiv2 for the metadata and with Qt's readers for the pixels.
 */
#include "app/ImageFiles.h"
#include "app/ImageMetadata.h"
#include "tests/support/ExifFixtures.h"
#include "tests/support/HostileFiles.h"

#include <QBuffer>
#include <QColorSpace>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <exiv2/exiv2.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace ExifFixtures;
using namespace HostileFiles;

class ImageFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before each test function. Replacing the pointer deletes the previous
    // folder, so each test starts empty, which the checks on folder contents rely on.
    void init();

    void loadTurnsByOrientation_data();
    void loadTurnsByOrientation();

    void saveCarriesMetadataWithoutThumbnail_data();
    void saveCarriesMetadataWithoutThumbnail();
    void bmpIsSavedWithoutMetadata();
    void exifTooLargeForJpegIsLeftOut();

    void failedSaveLeavesTargetUntouched_data();
    void failedSaveLeavesTargetUntouched();
    void saveKeepsModeAndWritesThroughLinks();

    void badInputIsRefusedOrRead_data();
    void badInputIsRefusedOrRead();

    void nonAsciiNamesLoadAndSave();

    void saveKeepsProfileXmpAndIptc_data();
    void saveKeepsProfileXmpAndIptc();
    void loadedTextKeysNeverReachASave();
    void interruptedWriteLeavesTheOriginal();
    void readerRefusesBeforeDecoding_data();
    void readerRefusesBeforeDecoding();
    void jpegPixelsAreQtsOwn_data();
    void jpegPixelsAreQtsOwn();
    void turnedPixelsAreQtsOwn_data();
    void turnedPixelsAreQtsOwn();

private:
    QString path(const QString &name) const { return dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

// Quarter turns make this photo 30 x 40; see photoSize.transposed() below.
const QSize photoSize(40, 30);

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// The sampled points sit 2 pixels in from each edge, away from JPEG's blurred borders. For a 40 x
// 30 image, the bottom-right point is (37, 27).
QPoint insideCorner(const QImage &image, Corner corner)
{
    const int left = 2, top = 2, right = image.width() - 3, bottom = image.height() - 3;
    switch (corner) {
    case Corner::TopLeft:
        return {left, top};
    case Corner::TopRight:
        return {right, top};
    case Corner::BottomLeft:
        return {left, bottom};
    case Corner::BottomRight:
        break;
    }
    return {right, bottom};
}

Corner opposite(Corner corner)
{
    switch (corner) {
    case Corner::TopLeft:
        return Corner::BottomRight;
    case Corner::TopRight:
        return Corner::BottomLeft;
    case Corner::BottomLeft:
        return Corner::TopRight;
    case Corner::BottomRight:
        break;
    }
    return Corner::TopLeft;
}

// Near enough for JPEG at high quality.
bool looksLike(QRgb pixel, const QColor &color)
{
    return qAbs(qRed(pixel) - color.red()) < 40 && qAbs(qGreen(pixel) - color.green()) < 40
           && qAbs(qBlue(pixel) - color.blue()) < 40;
}

// The opposite corner must show the ground colour. Since every orientation puts the mark in a
// different corner or layout, this catches a turn applied twice as well as none.
void verifyMarkIn(const QImage &image, Corner corner)
{
    QVERIFY2(looksLike(image.pixel(insideCorner(image, corner)), markColor), "mark not in its corner");
    QVERIFY2(looksLike(image.pixel(insideCorner(image, opposite(corner))), groundColor),
             "mark in the opposite corner too");
}

// An unreadable file gives the same empty array as an empty file.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeContents(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The image is encoded in memory with Qt's writer alone, so no metadata is added.
QByteArray encoded(const QImage &image, const char *format, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// writeWithExif works on files, so the bytes go through a scratch file, which is removed on
// return. An empty array means the write failed.
QByteArray encodedWithExif(const QImage &image, const char *format, const Exiv2::ExifData &exif)
{
    QTemporaryDir scratch;
    const QString fileName = scratch.filePath(QStringLiteral("scratch.") + format);
    return writeWithExif(fileName, image, format, exif) ? contents(fileName) : QByteArray();
}

// `readable` stays false when Exiv2 threw. Any fields filled before the throw are kept.
struct Metadata
{
    bool readable = false;
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    QByteArray iccProfile;
};

Metadata metadataOf(const QString &fileName)
{
    Metadata metadata;
    try {
        // The name is encoded with QFile::encodeName, so Exiv2 can open files with non-ASCII
        // names.
        const QByteArray name = QFile::encodeName(fileName);
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(name.toStdString()).release());
        image->readMetadata();
        metadata.exif = image->exifData();
        metadata.iptc = image->iptcData();
        metadata.xmp = image->xmpData();
        if (image->iccProfileDefined())
            metadata.iccProfile = QByteArray(reinterpret_cast<const char *>(image->iccProfile()->pData_),
                                             int(image->iccProfile()->size_));
        metadata.readable = true;
    } catch (const std::exception &) {
    }
    return metadata;
}

ImageMetadata withExif(const Exiv2::ExifData &exif)
{
    ImageMetadata metadata;
    metadata.exif = exif;
    return metadata;
}

// What a photo from a camera and an organiser carries besides EXIF: a colour
// profile (unless empty), a rating and keywords in XMP and IPTC.
bool addProfileXmpAndIptc(const QString &fileName, const QByteArray &profile)
{
    // The source file is rewritten in place through Exiv2. Any failure returns false.
    try {
        std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(QFile::encodeName(fileName).toStdString()).release());
        image->readMetadata();
        if (!profile.isEmpty()) {
            Exiv2::DataBuf buffer(reinterpret_cast<const Exiv2::byte *>(profile.constData()), profile.size());
            image->setIccProfile(buffer);
        }
        image->xmpData()["Xmp.xmp.Rating"] = "4";
        image->xmpData()["Xmp.dc.title"] = "lang=x-default Harbour at dawn";
        Exiv2::IptcData &iptc = image->iptcData();
        iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), Exiv2::Value::create(Exiv2::string).get());
        iptc["Iptc.Application2.Keywords"] = "harbour";
        iptc["Iptc.Application2.Caption"] = "Boats at dawn";
        image->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString iptcText(const Exiv2::IptcData &iptc, const char *key)
{
    const auto datum = iptc.findKey(Exiv2::IptcKey(key));
    return datum == iptc.end() ? QStringLiteral("(absent)") : QString::fromStdString(datum->toString());
}

QString xmpText(const Exiv2::XmpData &xmp, const char *key)
{
    const auto datum = xmp.findKey(Exiv2::XmpKey(key));
    return datum == xmp.end() ? QStringLiteral("(absent)") : QString::fromStdString(datum->toString());
}

QString exifText(const Exiv2::ExifData &exif, const char *key)
{
    const auto datum = exif.findKey(Exiv2::ExifKey(key));
    return datum == exif.end() ? QStringLiteral("(absent)") : QString::fromStdString(datum->toString());
}

// A thumbnail counts if Exiv2 can extract its data, or if any datum of the Thumbnail group
// remains, even without data.
bool hasThumbnail(const Exiv2::ExifData &exif)
{
    if (Exiv2::ExifThumbC(exif).copy().size_ != 0)
        return true;
    for (const auto &datum : exif)
        if (datum.groupName() == "Thumbnail")
            return true;
    return false;
}

// The saved IPTC must hold exactly these two entries, in this order. That is what a save adds when
// the source had no IPTC of its own.
void verifyProgramIptc(const Exiv2::IptcData &iptc)
{
    QCOMPARE(int(iptc.count()), 2);
    auto datum = iptc.begin();
    QCOMPARE(QString::fromStdString(datum->key()), QStringLiteral("Iptc.Envelope.CharacterSet"));
    QCOMPARE(QByteArray::fromStdString(datum->toString()), QByteArray("\x1b%G"));
    ++datum;
    QCOMPARE(QString::fromStdString(datum->key()), QStringLiteral("Iptc.Application2.Program"));
    QCOMPARE(QString::fromStdString(datum->toString()), QStringLiteral("Fillora"));
}

// Offset of the TIFF header inside a JPEG's EXIF segment, -1 without one.
int exifTiffHeader(const QByteArray &jpeg)
{
    const int exif = jpeg.indexOf(QByteArray("Exif\0\0", 6));
    return exif < 0 ? -1 : exif + 6;
}

QByteArray truncated(const QByteArray &bytes)
{
    // The first 60 % is kept: 1000 bytes become 600.
    return bytes.left(bytes.size() * 6 / 10);
}

// Flips the bits of a run of bytes from the given share of the file on.
QByteArray scrambled(QByteArray bytes, double from, int length)
{
    // Up to `length` bytes from start = size × from are XORed with a fixed non-zero mask, so each
    // of them changes. The run is clipped at the end of the array.
    const int start = int(bytes.size() * from);
    for (int i = start; i < qMin(bytes.size(), start + length); ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    return bytes;
}

QImage noise(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    // The fixed seed makes the same pixels on every run. Each pixel takes the top 24 bits of a
    // linear congruential step, made opaque.
    quint32 state = 12345;
    for (int y = 0; y < photo.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (state >> 8);
        }
    }
    return photo;
}

// A JPEG whose entropy-coded data make up most of the file, cut or damaged
// there rather than in its headers.
QByteArray noisyJpeg()
{
    // 160 x 120 of noise compresses poorly, so the scan data outweigh the headers and the
    // orientation-6 EXIF.
    return encodedWithExif(noise(160, 120), "jpg", cameraExif(6));
}

int scanStart(const QByteArray &jpeg)
{
    // The first FFDA marker is taken as the start of the scan. Everything before it counts as
    // headers.
    return jpeg.indexOf(QByteArray("\xff\xda", 2));
}

QByteArray photoJpegWithExif()
{
    return encodedWithExif(markedPhoto(40, 30), "jpg", cameraExif(6, true));
}

// The EXIF of a JPEG patched at its IFD0 (little-endian, as Exiv2 writes it).
QByteArray jpegWithPatchedExif(int offsetInTiff, QByteArray patch)
{
    QByteArray jpeg = photoJpegWithExif();
    const int tiff = exifTiffHeader(jpeg);
    // Without an EXIF segment, the JPEG is returned unpatched.
    if (tiff >= 0)
        jpeg.replace(tiff + offsetInTiff, patch.size(), patch);
    return jpeg;
}

} // namespace

// QTest columns of type Corner need this declaration.
Q_DECLARE_METATYPE(Corner)

void ImageFilesTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void ImageFilesTest::loadTurnsByOrientation_data()
{
    QTest::addColumn<QString>("format");
    // The orientation is a string so that an empty one can mean no tag and " " a tag whose value
    // is empty once trimmed.
    QTest::addColumn<QString>("orientation"); // empty: no orientation tag
    QTest::addColumn<int>("type");            // how the file stores it
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Corner>("mark");

    // The photo is marked top-left. Orientation 6 turns it a quarter clockwise on display, so the
    // loaded 30 x 40 image must show the mark top-right. Values 9 and the empty value leave the
    // pixels as stored.
    const QSize turned = photoSize.transposed();
    const QString jpg = QStringLiteral("jpg");
    const int shortType = Exiv2::unsignedShort;
    QTest::newRow("jpeg, no tag") << jpg << "" << shortType << photoSize << Corner::TopLeft;
    QTest::newRow("jpeg, 1") << jpg << "1" << shortType << photoSize << Corner::TopLeft;
    QTest::newRow("jpeg, 3: half turn") << jpg << "3" << shortType << photoSize << Corner::BottomRight;
    QTest::newRow("jpeg, 6: clockwise") << jpg << "6" << shortType << turned << Corner::TopRight;
    QTest::newRow("jpeg, 8: anticlockwise") << jpg << "8" << shortType << turned << Corner::BottomLeft;
    QTest::newRow("jpeg, 2: mirrored") << jpg << "2" << shortType << photoSize << Corner::TopRight;
    QTest::newRow("jpeg, 4: flipped") << jpg << "4" << shortType << photoSize << Corner::BottomLeft;
    QTest::newRow("jpeg, 5: transposed") << jpg << "5" << shortType << turned << Corner::TopLeft;
    QTest::newRow("jpeg, 7: transversed") << jpg << "7" << shortType << turned << Corner::BottomRight;
    QTest::newRow("jpeg, 9: unknown") << jpg << "9" << shortType << photoSize << Corner::TopLeft;
    QTest::newRow("jpeg, no value") << jpg << " " << shortType << photoSize << Corner::TopLeft;
    QTest::newRow("jpeg, 6 as a rational") << jpg << "6/1" << int(Exiv2::unsignedRational) << turned
                                           << Corner::TopRight;
    QTest::newRow("jpeg, 6 as a long") << jpg << "6" << int(Exiv2::unsignedLong) << turned << Corner::TopRight;
    QTest::newRow("jpeg, 1 as text") << jpg << "1" << int(Exiv2::asciiString) << photoSize << Corner::TopLeft;
    // Qt's TIFF reader would turn by the tag itself: once only.
    QTest::newRow("png, 6") << "png" << "6" << shortType << turned << Corner::TopRight;
    QTest::newRow("tiff, 6") << "tif" << "6" << shortType << turned << Corner::TopRight;
    QTest::newRow("tiff, 3") << "tif" << "3" << shortType << photoSize << Corner::BottomRight;
}

void ImageFilesTest::loadTurnsByOrientation()
{
    QFETCH(QString, format);
    QFETCH(QString, orientation);
    QFETCH(int, type);
    QFETCH(QSize, size);
    QFETCH(Corner, mark);

    // Whether the file has an orientation is decided by the row alone, as the check on `kept`
    // below shows.
    Exiv2::ExifData fileExif = cameraExif(0, true);
    if (!orientation.isEmpty()) {
        const auto value = Exiv2::Value::create(Exiv2::TypeId(type));
        value->read(orientation.trimmed().toStdString());
        fileExif.add(Exiv2::ExifKey("Exif.Image.Orientation"), value.get());
    }
    const QString fileName = path(QStringLiteral("photo.") + format);
    QVERIFY(writeWithExif(fileName, markedPhoto(photoSize.width(), photoSize.height()),
                          qPrintable(format), fileExif));
    const QByteArray before = contents(fileName);

    ImageMetadata carried;
    const Exiv2::ExifData &exif = carried.exif;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(fileName, &carried));
    QVERIFY(image);
    QCOMPARE(image->size(), size);
    verifyMarkIn(*image, mark);
    const auto kept = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    // The tag is kept exactly when the file had one. It is rewritten as an unsigned short "1"
    // whatever type and value it had, including 9 and the empty value.
    QCOMPARE(kept == exif.end(), orientation.isEmpty());
    if (kept != exif.end()) {
        QCOMPARE(int(kept->typeId()), int(Exiv2::unsignedShort));
        QCOMPARE(QString::fromStdString(kept->toString()), QStringLiteral("1"));
    }
    QCOMPARE(exifText(exif, "Exif.Image.Model"), QStringLiteral("Fieldcam 7"));
    // Loading leaves the source file byte for byte as it was.
    QCOMPARE(contents(fileName), before);
}

void ImageFilesTest::saveCarriesMetadataWithoutThumbnail_data()
{
    // An empty source means a photo made in memory, with no EXIF.
    QTest::addColumn<QString>("source"); // format of the loaded photo, empty: no EXIF
    QTest::addColumn<QString>("target");

    QTest::newRow("jpeg to jpeg") << "jpg" << "jpg";
    QTest::newRow("jpeg to png") << "jpg" << "png";
    QTest::newRow("jpeg to tiff") << "jpg" << "tiff";
    QTest::newRow("tiff to tiff") << "tif" << "tif";
    QTest::newRow("png to jpeg") << "png" << "jpeg";
    QTest::newRow("no exif, jpeg") << "" << "jpg";
    QTest::newRow("no exif, png") << "" << "png";
    QTest::newRow("no exif, tiff") << "" << "tif";
}

void ImageFilesTest::saveCarriesMetadataWithoutThumbnail()
{
    QFETCH(QString, source);
    QFETCH(QString, target);

    // Loaded from a photo taken turned (orientation 6) with a thumbnail.
    QImage photo = markedPhoto(photoSize.width(), photoSize.height());
    ImageMetadata carried;
    Exiv2::ExifData &exif = carried.exif;
    if (!source.isEmpty()) {
        const QString sourceName = path(QStringLiteral("source.") + source);
        QVERIFY(writeWithExif(sourceName, photo, qPrintable(source), cameraExif(6, true)));
        const std::unique_ptr<QImage> loaded(loadImageWithOrientation(sourceName, &carried));
        QVERIFY(loaded);
        // The photo is now the loaded one: upright, 30 x 40, marked top-right.
        photo = *loaded;
        QVERIFY(hasThumbnail(exif));
    }
    // This copy lets the end of the test show that saving did not strip the caller's thumbnail.
    const Exiv2::ExifData given = exif;

    const QString savedName = path(QStringLiteral("saved.") + target);
    QVERIFY(saveImageFile(photo, savedName, 95, carried));

    const QImage saved(savedName);
    QCOMPARE(saved.size(), photo.size());
    // The pixels are saved as loaded, so a turned photo shows its mark top-right.
    verifyMarkIn(saved, source.isEmpty() ? Corner::TopLeft : Corner::TopRight);

    const Metadata metadata = metadataOf(savedName);
    QVERIFY(metadata.readable);
    // None of these sources carry IPTC, so the saved file holds only the two entries the save
    // adds.
    verifyProgramIptc(metadata.iptc);
    QVERIFY(!hasThumbnail(metadata.exif));
    if (source.isEmpty()) {
        QCOMPARE(exifText(metadata.exif, "Exif.Image.Make"), QStringLiteral("(absent)"));
    } else {
        QCOMPARE(exifText(metadata.exif, "Exif.Image.Make"), QStringLiteral("Lumora"));
        QCOMPARE(exifText(metadata.exif, "Exif.Photo.DateTimeOriginal"),
                 QStringLiteral("2021:06:05 14:30:00"));
        QCOMPARE(exifText(metadata.exif, "Exif.Image.Orientation"), QStringLiteral("1"));
    }
    // The caller's data keep their thumbnail.
    QCOMPARE(exif.count(), given.count());
    QCOMPARE(hasThumbnail(exif), !source.isEmpty());
}

void ImageFilesTest::bmpIsSavedWithoutMetadata()
{
    const QImage photo = markedPhoto(photoSize.width(), photoSize.height());
    const QString fileName = path(QStringLiteral("saved.bmp"));
    QVERIFY(saveImageFile(photo, fileName, 85, withExif(cameraExif(1, true))));
    // The BMP is byte-equal to Qt's own encoding, so no metadata at all was written.
    QCOMPARE(contents(fileName), encoded(photo, "bmp", 85));
}

void ImageFilesTest::exifTooLargeForJpegIsLeftOut()
{
    // About 85 KB of EXIF, more than a JPEG segment holds.
    Exiv2::ExifData exif = cameraExif(1);
    for (const char *key : {"Exif.Image.ImageDescription", "Exif.Image.Software", "Exif.Image.Artist",
                            "Exif.Image.HostComputer", "Exif.Image.Copyright", "Exif.Image.DocumentName",
                            "Exif.Image.PageName", "Exif.Image.TargetPrinter", "Exif.Photo.ImageUniqueID",
                            "Exif.Photo.CameraOwnerName", "Exif.Photo.BodySerialNumber", "Exif.Photo.LensMake",
                            "Exif.Photo.LensModel", "Exif.Photo.LensSerialNumber", "Exif.Photo.SubSecTime",
                            "Exif.Photo.SpectralSensitivity", "Exif.Photo.RelatedSoundFile"})
        exif[key] = std::string(5000, 'q');
    const QImage photo = markedPhoto(40, 30);

    const QString jpegName = path(QStringLiteral("saved.jpg"));
    QVERIFY(saveImageFile(photo, jpegName, 90, withExif(exif)));
    QCOMPARE(QImage(jpegName).size(), photo.size());
    const Metadata metadata = metadataOf(jpegName);
    QVERIFY(metadata.readable);
    // The JPEG keeps neither EXIF nor the program IPTC, while the TIFF below keeps the full
    // 5000-character value.
    QVERIFY(metadata.exif.empty());
    QVERIFY(metadata.iptc.empty());

    const QString tiffName = path(QStringLiteral("saved.tif"));
    QVERIFY(saveImageFile(photo, tiffName, 90, withExif(exif)));
    QCOMPARE(exifText(metadataOf(tiffName).exif, "Exif.Photo.LensModel").size(), 5000);
}

void ImageFilesTest::failedSaveLeavesTargetUntouched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<int>("targetMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderVanished");

    // Folder modes include execute, so the folder's entries can be reached.
    const int readWrite = QFile::ReadOwner | QFile::WriteOwner;
    const int readOnly = QFile::ReadOwner;
    const int folder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const int readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
    QTest::newRow("unknown suffix") << "photo.xyz" << true << readWrite << folder << false;
    QTest::newRow("no suffix") << "photo" << true << readWrite << folder << false;
    QTest::newRow("read-only file") << "photo.jpg" << true << readOnly << folder << false;
    QTest::newRow("read-only folder, new file") << "photo.png" << false << readWrite << readOnlyFolder << false;
    QTest::newRow("vanished folder") << "photo.jpg" << false << readWrite << folder << true;
}

void ImageFilesTest::failedSaveLeavesTargetUntouched()
{
    QFETCH(QString, name);
    QFETCH(bool, targetExists);
    QFETCH(int, targetMode);
    QFETCH(int, folderMode);
    QFETCH(bool, folderVanished);

    // Rows that depend on missing write permission are skipped for root.
    const bool dropsPermissions = !(targetMode & QFile::WriteOwner) || !(folderMode & QFile::WriteOwner);
    if (dropsPermissions && geteuid() == 0)
        QSKIP("root writes regardless of permissions");

    const QString folder = path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(folder));
    const QString fileName = folder + QLatin1Char('/') + name;
    const QByteArray original("the user's original photo");
    if (targetExists) {
        writeContents(fileName, original);
        QVERIFY(QFile::setPermissions(fileName, QFile::Permissions(targetMode)));
    }
    QVERIFY(QFile::setPermissions(folder, QFile::Permissions(folderMode)));
    // The folder is removed after its permissions are set, so the save must fail on a missing
    // directory.
    if (folderVanished)
        QVERIFY(QDir(folder).removeRecursively());

    const bool saved = saveImageFile(markedPhoto(40, 30), fileName, 85, withExif(cameraExif(1)));
    // Write permission is restored before any check can return early, so the temporary folder can
    // still be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!saved);
    QCOMPARE(QFileInfo::exists(fileName), targetExists);
    if (targetExists)
        QCOMPARE(contents(fileName), original);
    const QStringList expected = targetExists ? QStringList{name} : QStringList{};
    // No temporary or partial file is left in the folder, hidden or system ones included.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), expected);
}

// The link must still be a link after the save: a save that replaced it with a new file would fail
// the isSymLink check. The target itself must get the pixels and keep its mode.
void ImageFilesTest::saveKeepsModeAndWritesThroughLinks()
{
    const QImage photo = markedPhoto(40, 30);
    const QString fileName = path(QStringLiteral("photo.png"));
    writeContents(fileName, "old");
    QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions mode = QFile::permissions(fileName);
    const QString link = path(QStringLiteral("link.png"));
    QVERIFY(QFile::link(fileName, link));

    QVERIFY(saveImageFile(photo, link, 85, ImageMetadata()));

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QImage(fileName).size(), photo.size());
    QCOMPARE(QFile::permissions(fileName), mode);
}

void ImageFilesTest::badInputIsRefusedOrRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");

    const QImage photo = markedPhoto(40, 30);
    const QByteArray jpeg = noisyJpeg();
    const int scan = scanStart(jpeg);
    // scanShare is where the scan starts, as a fraction of the file's size.
    const double scanShare = double(scan) / jpeg.size();
    const QByteArray png = encodedWithExif(photo, "png", cameraExif(6));
    const QByteArray tiff = encodedWithExif(photo, "tif", cameraExif(6));
    const QByteArray bmp = encoded(photo, "bmp");

    // A damaged JPEG or BMP decodes as far as it goes; libpng and libtiff give up.
    QTest::newRow("truncated jpeg") << "a.jpg" << jpeg.left((scan + jpeg.size()) / 2) << true;
    // (s + 1) / 3 is greater than s whenever s is below 0.5, so the damage lands inside the scan
    // data. For s = 0.12 it starts at 0.373 of the file.
    QTest::newRow("corrupt jpeg") << "a.jpg" << scrambled(jpeg, (scanShare + 1) / 3, 64) << true;
    // The file is cut just before the scan, so it holds no pixel data at all.
    QTest::newRow("jpeg cut in its headers") << "a.jpg" << jpeg.left(scan) << false;
    QTest::newRow("truncated png") << "a.png" << truncated(png) << false;
    QTest::newRow("corrupt png") << "a.png" << scrambled(png, 0.9, 8) << false;
    QTest::newRow("truncated tiff") << "a.tif" << truncated(tiff) << false;
    QTest::newRow("corrupt tiff") << "a.tif" << scrambled(tiff, 0.0, 16) << false;
    QTest::newRow("truncated bmp") << "a.bmp" << truncated(bmp) << true;
    QTest::newRow("corrupt bmp header") << "a.bmp" << scrambled(bmp, 0.0, 40) << false;
    QTest::newRow("not an image") << "notes.jpg" << QByteArray("Shopping list: eggs, flour.\n")
                                  << false;
    QTest::newRow("empty file") << "empty.png" << QByteArray() << false;
    // The header claims 10^12 pixels. It must be refused without allocating them.
    QTest::newRow("png claiming 10^12 pixels") << "huge.png" << pngClaiming(1000000, 1000000)
                                               << false;
    QTest::newRow("png text chunk claiming 2 GB") << "text.png" << pngWithTextClaiming(0x7f000000)
                                                  << false;
    // Damaged EXIF must not stop the pixels from loading, so every patched row expects a read.
    QTest::newRow("exif ifd runs past its segment")
        << "a.jpg" << jpegWithPatchedExif(8, QByteArray("\xff\xff", 2)) << true;
    QTest::newRow("exif ifd offset far outside")
        << "a.jpg" << jpegWithPatchedExif(4, QByteArray("\xf0\xff\xff\x7f", 4)) << true;
    QTest::newRow("exif tag claiming 2^30 values")
        << "a.jpg" << jpegWithPatchedExif(10 + 4, QByteArray("\x00\x00\x00\x40", 4)) << true;
    QTest::newRow("exif header garbage")
        << "a.jpg" << jpegWithPatchedExif(0, QByteArray("XX\x13\x37", 4)) << true;
}

void ImageFilesTest::badInputIsRefusedOrRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);

    const QString fileName = path(name);
    writeContents(fileName, bytes);
    ImageMetadata carried;
    const Exiv2::ExifData &exif = carried.exif;
    // Peak resident memory is read in kilobytes, so 256 × 1024 allows a rise of 256 MB.
    const long peakBefore = peakResidentKilobytes();
    const std::unique_ptr<QImage> image(loadImageWithOrientation(fileName, &carried));
    QVERIFY2(peakResidentKilobytes() - peakBefore < 256 * 1024, "a small file took much memory");

    QCOMPARE(bool(image), read);
    if (!image) {
        // A refused file leaves no EXIF in the caller's metadata.
        QVERIFY(exif.empty());
        return;
    }
    QVERIFY(!image->isNull());
    // Whatever EXIF survived can be saved again, or is left out.
    for (const char *format : {"jpg", "png", "tif"}) {
        const QString savedName = path(QStringLiteral("saved.") + format);
        QVERIFY(saveImageFile(*image, savedName, 85, carried));
        QCOMPARE(QImage(savedName).size(), image->size());
    }
}

void ImageFilesTest::nonAsciiNamesLoadAndSave()
{
    const QString sourceName = path(QStringLiteral("Fotó Straße 日本.jpg"));
    QVERIFY(writeWithExif(sourceName, markedPhoto(40, 30), "jpg", cameraExif(6)));

    ImageMetadata carried;
    const Exiv2::ExifData &exif = carried.exif;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(sourceName, &carried));
    QVERIFY(image);
    // The transposed size shows that the orientation-6 EXIF was found under the non-ASCII name.
    QCOMPARE(image->size(), photoSize.transposed()); // the EXIF was read
    QCOMPARE(exifText(exif, "Exif.Image.Orientation"), QStringLiteral("1"));

    const QString savedName = path(QStringLiteral("Ergebnis ÄÖÜ ñ.jpg"));
    QVERIFY(saveImageFile(*image, savedName, 90, carried));
    QCOMPARE(QImage(savedName).size(), image->size());
    const Metadata metadata = metadataOf(savedName);
    QVERIFY(metadata.readable);
    QCOMPARE(exifText(metadata.exif, "Exif.Image.Model"), QStringLiteral("Fieldcam 7"));
    verifyProgramIptc(metadata.iptc);
}

void ImageFilesTest::saveKeepsProfileXmpAndIptc_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("withProfile");

    QTest::newRow("jpeg over jpeg") << "jpg" << "jpg" << true;
    QTest::newRow("png over png") << "png" << "png" << true;
    QTest::newRow("tiff over tiff") << "tif" << "tif" << true;
    QTest::newRow("jpeg to png") << "jpg" << "png" << true;
    QTest::newRow("png to jpeg") << "png" << "jpg" << true;
    QTest::newRow("jpeg without a profile") << "jpg" << "jpg" << false;
    QTest::newRow("png without a profile") << "png" << "png" << false;
}

void ImageFilesTest::saveKeepsProfileXmpAndIptc()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, withProfile);

    // A Display P3 photo taken turned: the turn must not lose its colours.
    const QByteArray profile = withProfile ? QColorSpace(QColorSpace::DisplayP3).iccProfile() : QByteArray();
    const QString sourceName = path(QStringLiteral("source.") + source);
    QVERIFY(writeWithExif(sourceName, markedPhoto(40, 30), qPrintable(source), cameraExif(6, true)));
    QVERIFY(addProfileXmpAndIptc(sourceName, profile));

    ImageMetadata carried;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(sourceName, &carried));
    QVERIFY(image);
    // Orientation 6 turns the 40 x 30 photo to 30 x 40.
    QCOMPARE(image->size(), QSize(30, 40));
    const QString savedName = path(QStringLiteral("saved.") + target);
    QVERIFY(saveImageFile(*image, savedName, 90, carried));

    const Metadata saved = metadataOf(savedName);
    QVERIFY(saved.readable);
    QCOMPARE(saved.iccProfile, profile);
    QCOMPARE(xmpText(saved.xmp, "Xmp.xmp.Rating"), QStringLiteral("4"));
    QVERIFY(xmpText(saved.xmp, "Xmp.dc.title").contains(QStringLiteral("Harbour at dawn")));
    QCOMPARE(iptcText(saved.iptc, "Iptc.Application2.Keywords"), QStringLiteral("harbour"));
    QCOMPARE(iptcText(saved.iptc, "Iptc.Application2.Caption"), QStringLiteral("Boats at dawn"));
    QCOMPARE(iptcText(saved.iptc, "Iptc.Application2.Program"), QStringLiteral("Fillora"));
    QCOMPARE(iptcText(saved.iptc, "Iptc.Envelope.CharacterSet"), QStringLiteral("\x1b%G"));
    QCOMPARE(exifText(saved.exif, "Exif.Image.Orientation"), QStringLiteral("1"));
    QCOMPARE(exifText(saved.exif, "Exif.Image.Make"), QStringLiteral("Lumora"));
    QVERIFY(!hasThumbnail(saved.exif));
}

void ImageFilesTest::loadedTextKeysNeverReachASave()
{
    // Qt keeps a PNG's text chunks on the image, the raw EXIF profile with its
    // thumbnail among them, and its writers would put them into every save.
    QImage photo = markedPhoto(40, 30);
    photo.setText(QStringLiteral("Comment"), QStringLiteral("private note"));
    const QString sourceName = path(QStringLiteral("source.png"));
    QVERIFY(writeWithExif(sourceName, photo, "png", cameraExif(1, true)));

    ImageMetadata carried;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(sourceName, &carried));
    QVERIFY(image);
    QVERIFY(image->textKeys().contains(QStringLiteral("Comment")));
    // A 64-byte slice of the fixture's thumbnail is searched for in each saved file, so a raw copy
    // anywhere, such as in a PNG text chunk, would be found.
    const QByteArray thumbnail = jpegThumbnail();
    for (const char *format : {"jpg", "png", "tif"}) {
        const QString savedName = path(QStringLiteral("saved.") + format);
        QVERIFY(saveImageFile(*image, savedName, 90, carried));
        const QByteArray bytes = contents(savedName);
        QVERIFY2(!bytes.contains("private note"), format);
        QVERIFY2(!bytes.contains(thumbnail.mid(20, 64)), format);
        QVERIFY2(!hasThumbnail(metadataOf(savedName).exif), format);
        QVERIFY2(!QImage(savedName).textKeys().contains(QStringLiteral("Comment")), format);
        QCOMPARE(exifText(metadataOf(savedName).exif, "Exif.Image.Make"), QStringLiteral("Lumora"));
    }
    QVERIFY(!contents(path(QStringLiteral("saved.jpg"))).contains(QByteArray("\xff\xfe", 2)));   // no comment segment
}

void ImageFilesTest::interruptedWriteLeavesTheOriginal()
{
    // A disk that fills up part-way through the write: the file written in place
    // would be cut short; the original must stay whole, whoever runs the test.
    const QString fileName = path(QStringLiteral("photo.png"));
    QVERIFY(saveImageFile(markedPhoto(200, 150), fileName, 85, ImageMetadata()));
    const QByteArray original = contents(fileName);

    // Saves fail after 100 bytes have been written. The limit is reset right after the save,
    // before any check could return early.
    failSavesAfterBytes(100);
    const bool saved = saveImageFile(markedPhoto(400, 300), fileName, 85, withExif(cameraExif(1)));
    failSavesAfterBytes(-1);

    QVERIFY(!saved);
    QCOMPARE(contents(fileName), original);
    // Only the original file remains: no temporary file is left behind.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.png")});
}

// QTest columns of type ReadFailure need this declaration.
Q_DECLARE_METATYPE(ReadFailure)

void ImageFilesTest::readerRefusesBeforeDecoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");       // "file" (with bytes), "fifo", "folder" or "device"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("required");
    QTest::addColumn<ReadFailure>("failure");

    const QByteArray photo = encoded(markedPhoto(40, 30), "png");
    // An invalid size means that no particular size is required.
    const QSize any;
    QTest::newRow("fifo") << "pipe.jpg" << "fifo" << QByteArray() << any << ReadFailure::Unreadable;
    QTest::newRow("folder") << "folder.png" << "folder" << QByteArray() << any << ReadFailure::Unreadable;
    // The device row uses the absolute name as it stands, not a name inside the temporary folder.
    QTest::newRow("device") << "/dev/zero" << "device" << QByteArray() << any << ReadFailure::Unreadable;
    QTest::newRow("jpeg claiming 65000 x 65000") << "huge.jpg" << "file" << jpegClaiming(65000, 65000) << any
                                                 << ReadFailure::TooLarge;
    QTest::newRow("svg named png claiming 20000 x 20000") << "drawing.png" << "file" << svgClaiming(20000, 20000)
                                                          << any << ReadFailure::TooLarge;
    // With a required size, the header's size is compared before decoding, so a 60000 x 60000
    // claim gives WrongSize rather than TooLarge.
    QTest::newRow("mask whose header has another size") << "mask.png" << "file" << pngClaiming(60000, 60000)
                                                        << QSize(40, 30) << ReadFailure::WrongSize;
    QTest::newRow("mask chunk claiming 2 GB") << "mask.png" << "file" << pngWithTextClaiming(0x7f000000)
                                              << QSize(1, 1) << ReadFailure::Unreadable;
    QTest::newRow("mask of the size asked") << "mask.png" << "file" << photo << QSize(40, 30) << ReadFailure::None;
    // Sizes are not matched up to a turn: 30 x 40 against a 40 x 30 file is WrongSize.
    QTest::newRow("mask turned the other way") << "mask.png" << "file" << photo << QSize(30, 40)
                                               << ReadFailure::WrongSize;
    QTest::newRow("photo that fits") << "photo.png" << "file" << photo << any << ReadFailure::None;
}

void ImageFilesTest::readerRefusesBeforeDecoding()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, required);
    QFETCH(ReadFailure, failure);

    const QString fileName = kind == QLatin1String("device") ? name : path(name);
    if (kind == QLatin1String("fifo"))
        QVERIFY(makeFifo(fileName));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(fileName));
    else if (kind == QLatin1String("file"))
        QVERIFY(writeFile(fileName, bytes));
    // That row expects TooLarge only where the machine's pixel limit is below 20000 × 20000.
    if (name.endsWith(QLatin1String("drawing.png")) && maxImagePixels() >= qint64(20000) * 20000)
        QSKIP("this machine holds 20000 x 20000 pixels through a fill");

    ReadFailure reported = ReadFailure::None;
    QElapsedTimer clock;
    clock.start();
    const long peakBefore = peakResidentKilobytes();
    const QImage image = readImageFile(fileName, required, &reported);
    // Refusal must take under 2 s and raise peak memory by under 64 MB.
    QVERIFY2(clock.elapsed() < 2000, "the file was decoded before it was refused");
    QVERIFY2(peakResidentKilobytes() - peakBefore < 64 * 1024, "the file was decoded before it was refused");
    QCOMPARE(reported, failure);
    QCOMPARE(image.isNull(), failure != ReadFailure::None);

    // Photos go through the same reader.
    if (required.isValid())
        return;
    ImageMetadata carried;
    const std::unique_ptr<QImage> photo(loadImageWithOrientation(fileName, &carried, &reported));
    QCOMPARE(bool(photo), failure == ReadFailure::None);
    QCOMPARE(reported, failure);
}

QTEST_GUILESS_MAIN(ImageFilesTest)
// JPEGs are decoded into memory of the reader's own: the pixels and their format
// must be what Qt's reader gives, also where a damaged file leaves rows to the
// decoder's repair.
void ImageFilesTest::jpegPixelsAreQtsOwn_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray small = noisyJpeg();
    // Beyond 2 MB of pixels: the buffer on huge pages.
    const QByteArray large = encoded(noise(1024, 768), "jpg");
    QTest::newRow("colour") << small;
    // Grey input must come back as Qt's grey format, not as colour.
    QTest::newRow("grey") << encoded(noise(160, 120).convertToFormat(QImage::Format_Grayscale8), "jpg");
    // The truncated and corrupt rows leave some rows to the decoder's repair, and those rows must
    // match Qt's too.
    QTest::newRow("truncated") << small.left(small.size() * 3 / 4);
    QTest::newRow("corrupt") << scrambled(small, 0.6, 64);
    QTest::newRow("large") << large;
    QTest::newRow("large, truncated") << large.left(large.size() / 2);
}

void ImageFilesTest::jpegPixelsAreQtsOwn()
{
    QFETCH(QByteArray, bytes);

    const QString fileName = path(QStringLiteral("a.jpg"));
    writeContents(fileName, bytes);
    QImageReader plain(fileName);
    // Auto-transform is off because the noisy JPEG carries orientation 6, and readImageFile
    // returns the pixels as stored, without turning them.
    plain.setAutoTransform(false);
    const QImage expected = plain.read();
    QVERIFY(!expected.isNull());

    const QImage image = readImageFile(fileName, QSize());
    QCOMPARE(image.format(), expected.format());
    QCOMPARE(image.size(), expected.size());
    // QImage equality compares format, size and every pixel.
    QCOMPARE(image, expected);
}

// Turning by the orientation tag must give what QImage::transformed gives, in
// every format a photo may load in.
void ImageFilesTest::turnedPixelsAreQtsOwn_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("format"); // of the written image
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("orientation");

    const QSize small(37, 23);
    QTest::newRow("jpeg, 6") << "jpg" << int(QImage::Format_RGB32) << small << 6;
    QTest::newRow("jpeg, 3") << "jpg" << int(QImage::Format_RGB32) << small << 3;
    QTest::newRow("jpeg, 8") << "jpg" << int(QImage::Format_RGB32) << small << 8;
    // Beyond 2 MB of pixels: the turned copy on huge pages.
    QTest::newRow("large jpeg, 6") << "jpg" << int(QImage::Format_RGB32) << QSize(1030, 770) << 6;
    QTest::newRow("large jpeg, 8") << "jpg" << int(QImage::Format_RGB32) << QSize(1030, 770) << 8;
    QTest::newRow("grey jpeg, 8") << "jpg" << int(QImage::Format_Grayscale8) << small << 8;
    QTest::newRow("png with alpha, 6") << "png" << int(QImage::Format_ARGB32) << small << 6;
    QTest::newRow("16-bit png, 6") << "png" << int(QImage::Format_RGBA64) << small << 6;
    QTest::newRow("16-bit grey png, 3") << "png" << int(QImage::Format_Grayscale16) << small << 3;
    QTest::newRow("palette png, 8") << "png" << int(QImage::Format_Indexed8) << small << 8;
}

void ImageFilesTest::turnedPixelsAreQtsOwn()
{
    QFETCH(QString, suffix);
    QFETCH(int, format);
    QFETCH(QSize, size);
    QFETCH(int, orientation);

    QImage photo = noise(size.width(), size.height());
    // A mark of alpha survives in the PNG formats that have alpha. JPEG drops it.
    photo.setPixelColor(0, 0, QColor(10, 20, 30, 40)); // a mark of alpha, too
    // Threshold dithering converts each pixel on its own, without spreading error to its
    // neighbours.
    photo = format == QImage::Format_Indexed8 ? photo.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                                              : photo.convertToFormat(QImage::Format(format));
    const QString fileName = path(QStringLiteral("photo.") + suffix);
    QVERIFY(writeWithExif(fileName, photo, qPrintable(suffix), cameraExif(orientation)));
    const QImage read = readImageFile(fileName, QSize());
    QVERIFY(!read.isNull());
    // 6 gives 90 degrees, 3 gives 180 and anything else gives 270. Only 3, 6 and 8 appear in the
    // rows.
    const int rotation = orientation == 6 ? 90 : orientation == 3 ? 180 : 270;
    // The expected image is readImageFile's unturned result, turned with FastTransformation, which
    // turns by exact quarters without smoothing.
    const QImage expected = read.transformed(QTransform().rotate(rotation), Qt::FastTransformation);

    ImageMetadata carried;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(fileName, &carried));
    QVERIFY(image);
    QCOMPARE(image->format(), expected.format());
    QCOMPARE(image->size(), expected.size());
    QCOMPARE(*image, expected);
    // The resolution must also carry over through the turn.
    QCOMPARE(image->dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(image->dotsPerMeterY(), expected.dotsPerMeterY());
}

#include "image_files_test.moc"
