// Saved files checked by readers that did not write them: exiftool (validation
// and a tag-by-tag comparison with the opened file), pngcheck, tiffinfo, and
// Qt's reader for the colour profile. The inputs are made here with ImageMagick
// and exiftool, small so that the table runs in seconds.
#include "app/ImageFiles.h"
#include "app/ImageMetadata.h"
#include "app/MakerNoteCheck.h"

#include <QColorSpace>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <exiv2/exiv2.hpp>

#include <exception>
#include <memory>

namespace {

// A Canon camera's EXIF with a maker note: owner, firmware, camera settings and
// the AF points of a 9-point camera (an array whose first value is its size in
// bytes).
Exiv2::ExifData canonExif()
{
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Canon";
    exif["Exif.Image.Model"] = "Canon EOS 5D";
    exif["Exif.Photo.DateTimeOriginal"] = "2021:06:05 14:30:00";
    exif["Exif.Canon.OwnerName"] = "Ann";
    exif["Exif.Canon.FirmwareVersion"] = "Firmware 1.1.1";
    Exiv2::UShortValue settings;
    settings.read("36 0 0 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    exif["Exif.Canon.CameraSettings"] = settings;
    Exiv2::UShortValue focus;
    focus.read("96 2 9 9 3072 2048 3072 2048 "
               "100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 "
               "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0");
    exif["Exif.Canon.AFInfo"] = focus;
    return exif;
}

bool addCanonMakerNote(const QString &fileName)
{
    try {
        const auto image = Exiv2::ImageFactory::open(QFile::encodeName(fileName).toStdString());
        image->readMetadata();
        image->setExifData(canonExif());
        image->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A Minolta camera's EXIF with a maker note whose preview image (a JPEG of its
// own, in preview) lies outside the note, where an offset inside the note points.
bool addMinoltaMakerNote(const QString &fileName, const QByteArray &preview)
{
    try {
        const auto image = Exiv2::ImageFactory::open(QFile::encodeName(fileName).toStdString());
        image->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = "Minolta Co., Ltd.";
        exif["Exif.Image.Model"] = "DiMAGE A1";
        exif["Exif.Minolta.Quality"] = uint32_t(2);
        exif["Exif.Minolta.ThumbnailOffset"] = uint32_t(0);
        exif["Exif.Minolta.ThumbnailLength"] = uint32_t(preview.size());
        exif.findKey(Exiv2::ExifKey("Exif.Minolta.ThumbnailOffset"))
            ->setDataArea(reinterpret_cast<const Exiv2::byte *>(preview.constData()), preview.size());
        image->setExifData(exif);
        image->setByteOrder(Exiv2::bigEndian);
        image->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A maker note of a make Exiv2 does not parse (Sanyo's: a header and an IFD)
// whose rational value lies outside its entry, at an offset that counts from
// the start of the EXIF data, as exiftool reads it.
bool addOpaqueMakerNote(const QString &fileName)
{
    QByteArray note("SANYO\0\1\0", 8);
    note.append("\0\2", 2);                                            // two entries
    note.append("\x02\x01\0\x03\0\0\0\x01\0\x03\0\0", 12);            // quality, a short
    note.append("\x02\x0e\0\x05\0\0\0\x01\xaa\xbb\xcc\xdd", 12);      // a rational, offset to patch
    note.append("\0\0\0\0", 4);
    note.append("\0\0\0\x03\0\0\0\x02", 8);                           // 3/2
    try {
        const auto image = Exiv2::ImageFactory::open(QFile::encodeName(fileName).toStdString());
        image->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = "SANYO Electric Co.,Ltd.";
        exif["Exif.Image.Model"] = "SR6";
        const Exiv2::DataValue blob(reinterpret_cast<const Exiv2::byte *>(note.constData()), note.size(),
                                    Exiv2::invalidByteOrder, Exiv2::undefined);
        exif.add(Exiv2::ExifKey("Exif.Photo.MakerNote"), &blob);
        image->setExifData(exif);
        image->setByteOrder(Exiv2::bigEndian);
        image->writeMetadata();
    } catch (const std::exception &) {
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const int tiffHeader = bytes.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    const int rational = bytes.indexOf(note.left(8)) + note.size() - 8;
    const int patch = bytes.indexOf(QByteArray("\xaa\xbb\xcc\xdd", 4));
    if (tiffHeader < 6 || patch < 0)
        return false;
    uchar offset[4];
    qToBigEndian(quint32(rational - tiffHeader), offset);
    bytes.replace(patch, 4, QByteArray(reinterpret_cast<const char *>(offset), 4));
    return file.seek(0) && file.write(bytes) == bytes.size();
}

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

bool onCi()
{
    return !qEnvironmentVariableIsEmpty("CI");
}

// The outside tools are part of the check: on CI a missing one fails the row.
#define REQUIRE_TOOL(program)                                                                            \
    do {                                                                                                 \
        if (QStandardPaths::findExecutable(program).isEmpty()) {                                       \
            if (onCi())                                                                                  \
                QFAIL(qPrintable(QStringLiteral("%1 is missing (scripts/packages.txt)").arg(program)));   \
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(program)));                       \
        }                                                                                                \
    } while (false)

// exiftool's tags of a file, by "Group:Name", numbers as stored.
QJsonObject exifToolTags(const QString &fileName)
{
    static QHash<QString, QJsonObject> read;
    const QString key = fileName + QString::number(QFileInfo(fileName).lastModified().toMSecsSinceEpoch());
    if (read.contains(key))
        return read.value(key);
    const ToolRun run = runTool(QStringLiteral("exiftool"),
                                {"-j", "-a", "-G1", "-n", "-struct", "-charset", "iptc=Latin", fileName});
    const QJsonArray files = QJsonDocument::fromJson(run.out).array();
    const QJsonObject tags = files.isEmpty() ? QJsonObject() : files.first().toObject();
    read.insert(key, tags);
    return tags;
}


// Groups that describe the file rather than what it carries.
bool isFileDescription(const QString &key)
{
    static const QStringList groups = {"SourceFile", "ExifTool:", "System:", "Composite:", "JFIF:", "PNG",
                                       "File:FileType", "File:MIMEType", "File:ImageWidth",
                                       "File:ImageHeight", "File:EncodingProcess", "File:BitsPerSample",
                                       "File:ColorComponents", "File:YCbCrSubSampling", "File:ExifByteOrder",
                                       "File:CurrentIPTCDigest", "File:FileTypeExtension", "File:PageCount"};
    for (const QString &group : groups) {
        if (key.startsWith(group))
            return true;
    }
    return false;
}

// What a save may change: the turn, the thumbnail, the sizes, the pixels'
// layout in the file, and the program's own IPTC datasets.
bool mayChange(const QString &key)
{
    static const QSet<QString> names = {
        "Orientation", "ThumbnailImage", "ThumbnailOffset", "ThumbnailLength", "ExifImageWidth",
        "ExifImageHeight", "PixelXDimension", "PixelYDimension", "ImageWidth", "ImageHeight",
        "BitsPerSample", "Compression", "PhotometricInterpretation", "StripOffsets", "SamplesPerPixel",
        "RowsPerStrip", "StripByteCounts", "PlanarConfiguration", "FillOrder", "SubfileType", "PageNumber",
        "ExtraSamples", "SampleFormat", "Predictor", "XResolution", "YResolution", "ResolutionUnit",
        "CodedCharacterSet", "OriginatingProgram", "EnvelopeRecordVersion", "ApplicationRecordVersion",
        "XMPToolkit", "HasExtendedXMP", "Thumbnails", "YCbCrPositioning", "WhitePoint", "PreviewImageStart",
        "PrimaryChromaticities", "ColorMap"};
    const QString group = key.section(QLatin1Char(':'), 0, 0);
    return names.contains(key.section(QLatin1Char(':'), 1)) || group == QLatin1String("IFD1");
}

// The tags that vanished, changed or appeared between two files, outside the
// allowed list.
QStringList unexpectedTagChanges(const QString &opened, const QString &saved)
{
    const QJsonObject before = exifToolTags(opened);
    const QJsonObject after = exifToolTags(saved);
    QStringList changes;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (isFileDescription(it.key()) || mayChange(it.key()))
            continue;
        if (!after.contains(it.key()))
            changes << QStringLiteral("vanished %1").arg(it.key());
        else if (after.value(it.key()) != it.value())
            changes << QStringLiteral("changed %1: %2 -> %3")
                           .arg(it.key(), it.value().toVariant().toString(),
                                after.value(it.key()).toVariant().toString());
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!isFileDescription(it.key()) && !mayChange(it.key()) && !before.contains(it.key()))
            changes << QStringLiteral("appeared %1").arg(it.key());
    }
    return changes;
}

// The binary tags (a maker note's preview, say) whose bytes differ between two
// files: exiftool shows only their length, and an offset that points to the
// wrong place may still find as many bytes.
QStringList changedBinaryTags(const QString &opened, const QString &saved)
{
    const QJsonObject before = exifToolTags(opened);
    const QJsonObject after = exifToolTags(saved);
    QStringList tags;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.value().toString().startsWith(QLatin1String("(Binary data")) && !mayChange(it.key())
            && after.contains(it.key()))
            tags << QLatin1Char('-') + it.key();
    }
    if (tags.isEmpty())
        return {};
    const QStringList arguments = QStringList{"-b"} + tags;
    // One run a file: the tags' bytes one after the other.
    if (runTool(QStringLiteral("exiftool"), arguments + QStringList{opened}).out
        == runTool(QStringLiteral("exiftool"), arguments + QStringList{saved}).out)
        return {};
    return tags;
}

// Warnings about what the opened photo brought: a required tag it lacked, a
// JPEG tag a camera put into its EXIF, and the PNG form of EXIF that Exiv2
// writes, which exiftool reads.
bool isPhotosOwn(const QString &warning)
{
    return warning.contains(QLatin1String("Missing required"))
        || warning.contains(QLatin1String("ComponentsConfiguration is not allowed in TIFF"))
        || warning.contains(QLatin1String("Non-standard EXIF in PNG Raw profile type exif chunk"))
        || warning.contains(QLatin1String("Duplicate XMP property"));
}

// The bytes of a JPEG's marker segments ahead of the image data, where its
// metadata are: the rest changes with each encoding of the pixels.
qint64 jpegHeaderBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    int at = 2;
    while (at + 4 <= bytes.size() && uchar(bytes[at]) == 0xFF && uchar(bytes[at + 1]) != 0xDA)
        at += 2 + (uchar(bytes[at + 2]) << 8 | uchar(bytes[at + 3]));
    return at;
}

// exiftool's validation warnings, without the ones that concern the pixels
// encoder's choices rather than the metadata.
QStringList validationProblems(const QString &fileName)
{
    const ToolRun run = runTool(QStringLiteral("exiftool"),
                                {"-validate", "-warning", "-error", "-a", "-G1", "-s", fileName});
    QStringList problems;
    const QList<QByteArray> lines = run.out.split('\n');
    for (const QByteArray &line : lines) {
        const QString text = QString::fromUtf8(line).simplified();
        if (!text.isEmpty() && !text.contains(QLatin1String(" Validate : ")) && !isPhotosOwn(text))
            problems << text;
    }
    return problems;
}

// The outside readers' verdicts on a saved file, empty when all are content.
QStringList outsideReaderProblems(const QString &fileName)
{
    QStringList problems = validationProblems(fileName);
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix == QLatin1String("png")) {
        const ToolRun run = runTool(QStringLiteral("pngcheck"), {"-v", fileName});
        if (run.exitCode != 0)
            problems << QStringLiteral("pngcheck: %1").arg(QString::fromUtf8(run.out + run.err).simplified());
    } else if (suffix == QLatin1String("tif")) {
        const ToolRun run = runTool(QStringLiteral("tiffinfo"), {"-D", fileName});
        if (run.exitCode != 0 || !run.err.trimmed().isEmpty())
            problems << QStringLiteral("tiffinfo: %1").arg(QString::fromUtf8(run.err).simplified());
    }
    return problems;
}

} // namespace

class SavedMetadataTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void savedFilesPassOutsideReaders_data();
    void savedFilesPassOutsideReaders();
    void savedTagsReadAsTheyShould_data();
    void savedTagsReadAsTheyShould();
    void savedPhotoIsUpright_data();
    void savedPhotoIsUpright();
    void multiPageTiffIsNotReplaced();
    void largeXmpIsNotEvenParsed();
    void makerNoteCheckSeesWhatExiv2Changed_data();
    void makerNoteCheckSeesWhatExiv2Changed();

private:
    // The inputs of the table, made once.
    void makeInputs();
    void makeXmpInputs();
    QString path(const QString &name) const { return dir.filePath(name); }
    // ImageMagick's picture of the given size, with a mark in its top-left corner.
    bool makePicture(const QString &fileName, const QStringList &extra = {}) const;
    // Runs exiftool on fileName with the given writing arguments.
    bool exifToolWrite(const QString &fileName, const QStringList &arguments) const;
    // Opens and saves as the program does; false when either failed.
    bool openAndSave(const QString &opened, const QString &saved, ImageMetadata *kept = nullptr) const;

    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/saved-metadata-XXXXXX")};
};

void SavedMetadataTest::initTestCase()
{
    QVERIFY(dir.isValid());
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("FILLORA_KEEP_TEST_FILES"));
    for (const char *tool : {"exiftool", "convert", "pngcheck", "tiffinfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            if (onCi())
                QFAIL(qPrintable(QStringLiteral("%1 is missing (scripts/packages.txt)").arg(tool)));
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
        }
    }
    makeInputs();
}

void SavedMetadataTest::makeInputs()
{
    const QString profile = path(QStringLiteral("srgb.icc"));
    QFile profileFile(profile);
    QVERIFY(profileFile.open(QIODevice::WriteOnly));
    profileFile.write(QColorSpace(QColorSpace::SRgb).iccProfile());
    profileFile.close();
    const QStringList camera = {"-Make=Lumora", "-Model=Fieldcam 7", "-DateTimeOriginal=2021:06:05 14:30:00",
                                "-GPSLatitude=50.94", "-GPSLatitudeRef=N", "-GPSLongitude=6.96",
                                "-GPSLongitudeRef=E", "-XMP-dc:Title=Harbour", "-XMP-xmp:Rating=4",
                                "-IPTC:Keywords=harbour", "-ICC_Profile<=" + profile};
    for (const QString suffix : {"jpg", "png", "tif"}) {
        const QString name = path(QStringLiteral("camera.") + suffix);
        QVERIFY(makePicture(name));
        QVERIFY(exifToolWrite(name, camera));
    }
    // Pages of a multi-page TIFF, each with its own strips.
    for (const int pages : {2, 3}) {
        QStringList arguments;
        for (int page = 0; page < pages; ++page)
            arguments << "-size" << "64x48" << QStringLiteral("xc:#%1").arg(0x204060 + page * 0x300000, 6, 16, QChar('0'));
        arguments << path(QStringLiteral("pages%1.tif").arg(pages));
        QVERIFY(runTool(QStringLiteral("convert"), arguments).exitCode == 0);
        QVERIFY(exifToolWrite(path(QStringLiteral("pages%1.tif").arg(pages)), {"-IFD0:Make=Lumora", "-IFD0:Artist=Ann"}));
    }
    // IPTC text in UTF-8, said so, and in Latin-1 without a character set.
    QVERIFY(makePicture(path(QStringLiteral("iptc-utf8.jpg"))));
    QVERIFY(exifToolWrite(path(QStringLiteral("iptc-utf8.jpg")),
                          {"-charset", "iptc=UTF8", "-IPTC:CodedCharacterSet=UTF8", "-IPTC:City=Köln",
                           "-IPTC:Keywords=東京"}));
    QVERIFY(makePicture(path(QStringLiteral("iptc-latin1.jpg"))));
    QVERIFY(exifToolWrite(path(QStringLiteral("iptc-latin1.jpg")),
                          {"-charset", "iptc=Latin", "-IPTC:City=Köln", "-IPTC:Caption-Abstract=Café"}));
    // EXIF whose first directory lies past the end of the file, beside a
    // profile, XMP and IPTC that are sound.
    const QString damaged = path(QStringLiteral("damaged-exif.jpg"));
    QVERIFY(makePicture(damaged));
    QVERIFY(exifToolWrite(damaged, camera));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const int tiffHeader = bytes.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    QVERIFY(tiffHeader > 6);
    QCOMPARE(bytes.mid(tiffHeader, 2), QByteArray("MM"));
    bytes.replace(tiffHeader + 4, 4, QByteArray("\x7f\xff\x00\x00", 4));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    makeXmpInputs();
    for (const QString suffix : {"jpg", "tif"}) {
        QVERIFY(makePicture(path(QStringLiteral("canon.") + suffix)));
        QVERIFY(addCanonMakerNote(path(QStringLiteral("canon.") + suffix)));
    }
    QVERIFY(makePicture(path(QStringLiteral("opaque-note.jpg"))));
    QVERIFY(addOpaqueMakerNote(path(QStringLiteral("opaque-note.jpg"))));
    QCOMPARE(exifToolTags(path(QStringLiteral("opaque-note.jpg"))).value("Sanyo:SequentialShot").toDouble(), 1.5);
    const QString preview = path(QStringLiteral("preview.jpg"));
    QVERIFY(runTool(QStringLiteral("convert"), {"-size", "8x6", "xc:#2840c8", "-quality", "50", preview}).exitCode == 0);
    QFile previewFile(preview);
    QVERIFY(previewFile.open(QIODevice::ReadOnly));
    for (const QString suffix : {"jpg", "tif"}) {
        QVERIFY(makePicture(path(QStringLiteral("minolta.") + suffix)));
        QVERIFY(addMinoltaMakerNote(path(QStringLiteral("minolta.") + suffix), previewFile.readAll()));
        previewFile.seek(0);
    }
    // A JPEG's comment and a Photoshop resource block without IPTC: print
    // resolution 300 dpi, shown in inches.
    const QString comment = path(QStringLiteral("comment.jpg"));
    QVERIFY(makePicture(comment));
    QVERIFY(exifToolWrite(comment, {"-Comment=Shot at dawn"}));
    const QByteArray resolution("8BIM\x03\xed\0\0\0\0\0\x10\x01\x2c\0\0\0\x01\0\x01\x01\x2c\0\0\0\x01\0\x01", 28);
    const QByteArray payload = QByteArray("Photoshop 3.0\0", 14) + resolution;
    QByteArray segment("\xff\xed", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);
    QFile jpeg(comment);
    QVERIFY(jpeg.open(QIODevice::ReadWrite));
    QByteArray jpegBytes = jpeg.readAll();
    jpegBytes.insert(2, segment);
    QVERIFY(jpeg.seek(0));
    QCOMPARE(jpeg.write(jpegBytes), jpegBytes.size());
    jpeg.close();
    QCOMPARE(exifToolTags(comment).value("Photoshop:XResolution").toInt(), 300);
}

void SavedMetadataTest::makeXmpInputs()
{
    // A phone's packet with a property given twice, which Exiv2 cannot parse.
    const QString packet = path(QStringLiteral("duplicate.xmp"));
    QFile xmp(packet);
    QVERIFY(xmp.open(QIODevice::WriteOnly));
    xmp.write("<?xpacket begin='\xef\xbb\xbf' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
              "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
              "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/'"
              " xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmp:Rating='3' xmp:Label='Harbour' tiff:Orientation='6'>\n"
              "<xmp:Rating>4</xmp:Rating>\n</rdf:Description>\n</rdf:RDF></x:xmpmeta>\n"
              "<?xpacket end='w'?>");
    xmp.close();
    QVERIFY(makePicture(path(QStringLiteral("duplicate-xmp.jpg"))));
    QVERIFY(exifToolWrite(path(QStringLiteral("duplicate-xmp.jpg")), {"-XMP<=" + packet}));
    // A description too long for one JPEG segment goes to the extended XMP;
    // an XMP thumbnail beside it.
    QVERIFY(makePicture(path(QStringLiteral("extended-xmp.jpg"))));
    QVERIFY(exifToolWrite(path(QStringLiteral("extended-xmp.jpg")),
                          {"-XMP-dc:Title=Harbour", "-XMP-dc:Description=" + QString(70000, QLatin1Char('w')),
                           "-XMP-xmp:ThumbnailsFormat=JPEG", "-XMP-xmp:ThumbnailsImage=/9j/4AAQSkZJRgABAQ=="}));
    // A packet larger than any save carries.
    QVERIFY(makePicture(path(QStringLiteral("large-xmp.png"))));
    QVERIFY(exifToolWrite(path(QStringLiteral("large-xmp.png")),
                          {"-XMP-dc:Description=" + QString(100000, QLatin1Char('w')), "-IFD0:Artist=Ann"}));
}

void SavedMetadataTest::savedFilesPassOutsideReaders_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("format");
    const QStringList inputs = {"camera.jpg", "camera.png", "camera.tif", "pages2.tif", "pages3.tif",
                                "iptc-utf8.jpg", "iptc-latin1.jpg", "damaged-exif.jpg", "duplicate-xmp.jpg",
                                "comment.jpg", "canon.jpg", "canon.tif", "minolta.jpg", "minolta.tif"};
    for (const QString &input : inputs) {
        for (const QString format : {"jpg", "png", "tif"})
            QTest::newRow(qPrintable(input + " to " + format)) << input << format;
    }
}

// Every saved file is valid to readers that did not write it, carries what the
// opened file carried, and comes out of a second save the same.
void SavedMetadataTest::savedFilesPassOutsideReaders()
{
    QFETCH(QString, input);
    QFETCH(QString, format);
    const QString opened = path(input);
    const QString base = QString(input).replace(QLatin1Char('.'), QLatin1Char('-'));
    const QString saved = path(QStringLiteral("saved-%1.%2").arg(base, format));
    const QString again = path(QStringLiteral("again-%1.%2").arg(base, format));
    QVERIFY(openAndSave(opened, saved));
    const QStringList problems = outsideReaderProblems(saved);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
    QStringList changes = unexpectedTagChanges(opened, saved);
    // A JPEG's comment and Photoshop resources go into JPEG saves only.
    if (format != QLatin1String("jpg"))
        changes = changes.filter(QRegularExpression(QStringLiteral("^(?!vanished (File:Comment|Photoshop:))")));
    // Exiv2 writes a PNG's EXIF little-endian only: a big-endian maker note
    // would come back in the other order, and is left out whole.
    if (input == QLatin1String("minolta.jpg") && format == QLatin1String("png"))
        changes = changes.filter(QRegularExpression(QStringLiteral("^(?!vanished Minolta:)")));
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(QLatin1String("; "))));
    const QStringList damaged = changedBinaryTags(opened, saved);
    QVERIFY2(damaged.isEmpty(), qPrintable(damaged.join(QLatin1String("; "))));
    QCOMPARE(QImageReader(saved).read().colorSpace(), QImageReader(opened).read().colorSpace());

    QVERIFY(openAndSave(saved, again));
    const QStringList secondChanges = unexpectedTagChanges(saved, again);
    QVERIFY2(secondChanges.isEmpty(), qPrintable(secondChanges.join(QLatin1String("; "))));
    if (format == QLatin1String("jpg"))
        QCOMPARE(jpegHeaderBytes(again), jpegHeaderBytes(saved));
    else
        QCOMPARE(QFileInfo(again).size(), QFileInfo(saved).size());
}

bool SavedMetadataTest::makePicture(const QString &fileName, const QStringList &extra) const
{
    QStringList arguments = {"-size", "64x48", "xc:#2840c8", "-fill", "#dc1e1e", "-draw", "rectangle 0,0 15,11"};
    arguments << extra << fileName;
    return runTool(QStringLiteral("convert"), arguments).exitCode == 0;
}

bool SavedMetadataTest::exifToolWrite(const QString &fileName, const QStringList &arguments) const
{
    const ToolRun run = runTool(QStringLiteral("exiftool"),
                                QStringList{"-q", "-overwrite_original"} + arguments + QStringList{fileName});
    if (run.exitCode != 0)
        qWarning("exiftool: %s", run.err.constData());
    return run.exitCode == 0;
}

bool SavedMetadataTest::openAndSave(const QString &opened, const QString &saved, ImageMetadata *kept) const
{
    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(opened, &metadata));
    if (!image)
        return false;
    if (kept)
        *kept = metadata;
    return saveImageFile(*image, saved, 95, metadata);
}

void SavedMetadataTest::savedTagsReadAsTheyShould_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value"); // empty: the tag must be absent

    for (const QString format : {"jpg", "png", "tif"}) {
        const QByteArray in = " to " + format.toLatin1();
        QTest::newRow("utf-8 iptc, character set" + in) << "iptc-utf8.jpg" << format << "IPTC:CodedCharacterSet"
                                                        << "\x1b%G";
        QTest::newRow("utf-8 iptc, city" + in) << "iptc-utf8.jpg" << format << "IPTC:City" << "Köln";
        QTest::newRow("utf-8 iptc, keyword" + in) << "iptc-utf8.jpg" << format << "IPTC:Keywords" << "東京";
        QTest::newRow("latin-1 iptc, character set" + in) << "iptc-latin1.jpg" << format
                                                          << "IPTC:CodedCharacterSet" << "\x1b%G";
        QTest::newRow("latin-1 iptc, caption" + in) << "iptc-latin1.jpg" << format << "IPTC:Caption-Abstract"
                                                    << "Café";
        QTest::newRow("damaged exif, xmp kept" + in) << "damaged-exif.jpg" << format << "XMP-dc:Title" << "Harbour";
        QTest::newRow("damaged exif, iptc kept" + in) << "damaged-exif.jpg" << format << "IPTC:Keywords"
                                                      << "harbour";
        QTest::newRow("damaged exif, profile kept" + in) << "damaged-exif.jpg" << format
                                                         << "ICC-header:ColorSpaceData" << "RGB ";
        QTest::newRow("pages, no strips in exif" + in) << "pages3.tif" << format << "IFD2:StripOffsets" << "";
        QTest::newRow("pages, no later page" + in) << "pages3.tif" << format << "IFD1:SubfileType" << "";
        QTest::newRow("pages, artist kept" + in) << "pages3.tif" << format << "IFD0:Artist" << "Ann";
        QTest::newRow("unparsable xmp kept" + in) << "duplicate-xmp.jpg" << format << "XMP-xmp:Label" << "Harbour";
        QTest::newRow("unparsable xmp upright" + in) << "duplicate-xmp.jpg" << format << "XMP-tiff:Orientation"
                                                     << "1";
        QTest::newRow("extended xmp, main packet kept" + in) << "extended-xmp.jpg" << format << "XMP-dc:Title"
                                                             << "Harbour";
        QTest::newRow("extended xmp, no dangling pointer" + in) << "extended-xmp.jpg" << format
                                                                << "XMP-xmpNote:HasExtendedXMP" << "";
        QTest::newRow("xmp thumbnail removed" + in) << "extended-xmp.jpg" << format << "XMP-xmp:Thumbnails" << "";
        QTest::newRow("large xmp left out" + in) << "large-xmp.png" << format << "XMP-dc:Description" << "";
        // Exiv2 would move it without its offsets.
        QTest::newRow("opaque maker note left out" + in) << "opaque-note.jpg" << format << "Sanyo:SequentialShot"
                                                         << "";
        QTest::newRow("opaque maker note, the rest kept" + in) << "opaque-note.jpg" << format << "IFD0:Model"
                                                               << "SR6";
    }
    QTest::newRow("pages, tiff layout not carried to jpg") << "pages3.tif" << "jpg" << "IFD0:StripOffsets" << "";
    QTest::newRow("pages, tiff layout not carried to png") << "pages3.tif" << "png" << "IFD0:BitsPerSample" << "";
    QTest::newRow("jpeg comment kept") << "comment.jpg" << "jpg" << "File:Comment" << "Shot at dawn";
    QTest::newRow("photoshop resources kept") << "comment.jpg" << "jpg" << "Photoshop:XResolution" << "300";
    QTest::newRow("photoshop units kept") << "comment.jpg" << "jpg" << "Photoshop:DisplayedUnitsX" << "1";
    QTest::newRow("png profile named") << "camera.png" << "png" << "PNG:ProfileName" << "ICC Profile";
    QTest::newRow("jpeg profile to png named") << "camera.jpg" << "png" << "PNG:ProfileName" << "ICC Profile";
}

// Charsets, the pieces that survive damaged EXIF, and what a multi-page TIFF
// passes on, as exiftool reads them.
void SavedMetadataTest::savedTagsReadAsTheyShould()
{
    QFETCH(QString, input);
    QFETCH(QString, format);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    const QString saved = path(QStringLiteral("tag-%1.%2").arg(QString::number(qHash(QTest::currentDataTag())), format));
    QVERIFY(openAndSave(path(input), saved));
    const QJsonObject tags = exifToolTags(saved);
    if (value.isEmpty())
        QVERIFY2(!tags.contains(tag), qPrintable(tags.value(tag).toVariant().toString()));
    else
        QCOMPARE(tags.value(tag).toVariant().toString(), value);
}

void SavedMetadataTest::savedPhotoIsUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("format");
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (const QString format : {"jpg", "png", "tif"})
            QTest::newRow(qPrintable(QStringLiteral("%1 to %2").arg(orientation).arg(format))) << orientation << format;
    }
}

// A photo of each orientation is saved as every viewer showed it, says so, and
// gives the size it has.
void SavedMetadataTest::savedPhotoIsUpright()
{
    QFETCH(int, orientation);
    QFETCH(QString, format);
    const QString opened = path(QStringLiteral("orientation%1.jpg").arg(orientation));
    if (!QFile::exists(opened)) {
        QVERIFY(makePicture(opened, {"-quality", "98"}));
        QVERIFY(exifToolWrite(opened, {QStringLiteral("-IFD0:Orientation#=%1").arg(orientation),
                                       "-ExifIFD:ExifImageWidth=64", "-ExifIFD:ExifImageHeight=48",
                                       "-XMP-exif:ExifImageWidth=64", "-XMP-exif:ExifImageHeight=48",
                                       QStringLiteral("-XMP-tiff:Orientation#=%1").arg(orientation)}));
    }
    const QString saved = path(QStringLiteral("upright%1.%2").arg(orientation).arg(format));
    QVERIFY(openAndSave(opened, saved));

    QImageReader viewer(opened);
    viewer.setAutoTransform(true);
    const QImage shown = viewer.read().convertToFormat(QImage::Format_RGB32);
    QImageReader savedReader(saved);
    savedReader.setAutoTransform(false);
    const QImage written = savedReader.read().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(written.size(), shown.size());
    for (const QPoint corner : {QPoint(2, 2), QPoint(shown.width() - 3, 2), QPoint(2, shown.height() - 3),
                                QPoint(shown.width() - 3, shown.height() - 3)}) {
        const QRgb a = shown.pixel(corner);
        const QRgb b = written.pixel(corner);
        QVERIFY2(qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40,
                 qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
    }
    const QJsonObject tags = exifToolTags(saved);
    QCOMPARE(tags.value("IFD0:Orientation").toInt(), 1);
    QCOMPARE(tags.value("XMP-tiff:Orientation").toInt(), 1);
    QCOMPARE(tags.value("ExifIFD:ExifImageWidth").toInt(), written.width());
    QCOMPARE(tags.value("ExifIFD:ExifImageHeight").toInt(), written.height());
    QCOMPARE(tags.value("XMP-exif:ExifImageWidth").toInt(), written.width());
    QCOMPARE(tags.value("XMP-exif:ExifImageHeight").toInt(), written.height());
}

// A save writes one page: over a file of several it would lose the others.
void SavedMetadataTest::multiPageTiffIsNotReplaced()
{
    for (const QString name : {"pages2.tif", "pages3.tif"}) {
        const QString pages = path(name);
        QFile file(pages);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        ImageMetadata metadata;
        const std::unique_ptr<QImage> image(loadImageWithOrientation(pages, &metadata));
        QVERIFY(image);
        QVERIFY(!saveImageFile(*image, pages, 95, metadata));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
}

void SavedMetadataTest::makerNoteCheckSeesWhatExiv2Changed_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // empty: the tag is taken out
    QTest::addColumn<bool>("intact");
    QTest::newRow("the same") << "" << "" << true;
    QTest::newRow("a tag added") << "Exif.Canon.0x0099" << "7" << false;
    QTest::newRow("a tag Exiv2 made up from the AF info") << "Exif.Canon.0x2601" << "7" << true;
    QTest::newRow("a value changed") << "Exif.Canon.OwnerName" << "Bob" << false;
    QTest::newRow("a tag lost") << "Exif.Canon.OwnerName" << "" << false;
    QTest::newRow("a moved offset") << "Exif.Minolta.ThumbnailOffset" << "1234" << true;
    QTest::newRow("an offset to other bytes") << "Exif.Minolta.ThumbnailOffset" << "bytes:\xff\xd8 other" << false;
    QTest::newRow("outside the note") << "Exif.Image.Artist" << "Ann" << true;
}

void SavedMetadataTest::makerNoteCheckSeesWhatExiv2Changed()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, intact);
    // An offset whose bytes Exiv2 knows: a preview image.
    Exiv2::ExifData carried = canonExif();
    const QByteArray preview("\xff\xd8 preview");
    carried["Exif.Minolta.ThumbnailOffset"] = uint32_t(600);
    carried.findKey(Exiv2::ExifKey("Exif.Minolta.ThumbnailOffset"))
        ->setDataArea(reinterpret_cast<const Exiv2::byte *>(preview.constData()), preview.size());
    Exiv2::ExifData written = carried;
    if (value.startsWith(QLatin1String("bytes:"))) {
        const QByteArray bytes = value.mid(6).toLatin1();
        written.findKey(Exiv2::ExifKey(key.toStdString()))
            ->setDataArea(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), bytes.size());
    } else if (!key.isEmpty() && value.isEmpty()) {
        const auto datum = written.findKey(Exiv2::ExifKey(key.toStdString()));
        if (datum == written.end())
            written[key.toStdString()] = "added";
        else
            written.erase(datum);
    } else if (!key.isEmpty()) {
        written[key.toStdString()] = value.toStdString();
    }
    QVERIFY(MakerNoteCheck::hasMakerNote(carried));
    QCOMPARE(MakerNoteCheck::cameBackIntact(carried, written), intact);
    QVERIFY(!MakerNoteCheck::hasMakerNote(MakerNoteCheck::withoutMakerNote(carried)));
}

// Parsing a packet of many megabytes takes Exiv2 and libpng most of a minute;
// one that no save carries is passed over, the rest of the file read.
void SavedMetadataTest::largeXmpIsNotEvenParsed()
{
    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(path(QStringLiteral("large-xmp.png")), &metadata));
    QVERIFY(image);
    QCOMPARE(image->size(), QSize(64, 48));
    QVERIFY(metadata.xmp.empty());
    QVERIFY(metadata.xmpPacket.isEmpty());
    const auto artist = metadata.exif.findKey(Exiv2::ExifKey("Exif.Image.Artist"));
    QVERIFY(artist != metadata.exif.end());
    QCOMPARE(QString::fromStdString(artist->toString()), QStringLiteral("Ann"));
}

QTEST_GUILESS_MAIN(SavedMetadataTest)
#include "saved_metadata_test.moc"
