// Saved files' pixels, compression and colour chunks, checked by readers that are
// not the program's own (pngcheck, ImageMagick, exiftool), and saves that fail
// cleanly where the folder, the memory or the file's header stand in the way.

#include "app/ImageFiles.h"
#include "app/ImageMetadata.h"
#include "tests/support/MemoryLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <memory>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tools' path, or empty after skipping the test (a developer without the
// tool) or failing it (CI, where every tool is installed).
#define REQUIRE_TOOL(variable, name)                                                          \
    const QString variable = toolPath(QStringLiteral(name));                                  \
    if (variable.isEmpty()) {                                                                 \
        if (qEnvironmentVariableIsEmpty("CI"))                                                \
            QSKIP("needs " name);                                                             \
        QFAIL("missing tool " name);                                                          \
    }

// ImageMagick's own convert, ahead of any stand-in earlier in the path.
QString toolPath(const QString &name)
{
    if (name == QLatin1String("convert") || name == QLatin1String("identify")) {
        const QString own = QStandardPaths::findExecutable(name + QStringLiteral("-im6.q16"));
        if (!own.isEmpty())
            return own;
    }
    // The system's Python, with the system's imaging library.
    if (name == QLatin1String("python3") && QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    // Empty when the tool is nowhere on the search path. REQUIRE_TOOL turns that into a skip on a
    // developer machine, or a failure under CI.
    return QStandardPaths::findExecutable(name);
}

// Outcome of one tool run. exitCode stays -1 and output stays empty when the process did not
// finish within the wait.
struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};

// Starts the program, blocks for up to 60 seconds and collects standard output. With the default
// merged channels, that output also holds the tool's error messages, which the QVERIFY2 calls
// print when a check fails.
ToolRun runTool(const QString &program, const QStringList &arguments, QProcess::ProcessChannelMode channels
                                                                           = QProcess::MergedChannels)
{
    QProcess process;
    process.setProcessChannelMode(channels);
    process.start(program, arguments);
    ToolRun run;
    // A timeout, or a program that never starts, returns the default run. Callers that compare
    // exitCode with 0 therefore treat it as a failure.
    if (!process.waitForFinished(60000))
        return run;
    run.output = process.readAllStandardOutput();
    // A process ended by a crash reports -1 instead of the exit code QProcess holds for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The pixels as ImageMagick decodes them: 16-bit RGBA, little-endian.
QByteArray decodedByImageMagick(const QString &convert, const QString &fileName)
{
    // Separate channels keep warnings on stderr out of the pixel bytes. The output has 8 bytes per
    // pixel, so a 64x48 image gives 24576 bytes.
    const ToolRun run = runTool(convert, {fileName, QStringLiteral("-depth"), QStringLiteral("16"),
                                          QStringLiteral("-endian"), QStringLiteral("LSB"), QStringLiteral("rgba:-")},
                                QProcess::SeparateChannels);
    // Any failure yields an empty array, and that never equals the bytes of a non-empty image.
    return run.exitCode == 0 ? run.output : QByteArray();
}

// Lays pixels out exactly as decodedByImageMagick returns them, so the two can be compared byte
// for byte.
QByteArray rgba64Bytes(const QImage &image)
{
    // Converting to non-premultiplied 16-bit first makes 8-bit channels widen the same way for
    // every source format. Reading only width * 4 values per row skips any scanline padding.
    const QImage wide = image.convertToFormat(QImage::Format_RGBA64);
    QByteArray bytes;
    for (int y = 0; y < wide.height(); ++y) {
        const auto *row = reinterpret_cast<const quint16 *>(wide.constScanLine(y));
        for (int i = 0; i < wide.width() * 4; ++i) {
            uchar little[2];
            // Each channel is written low byte first, matching ImageMagick's "-endian LSB".
            qToLittleEndian(row[i], little);
            bytes.append(reinterpret_cast<const char *>(little), 2);
        }
    }
    return bytes;
}

// Smooth colours with a little noise: what photos compress like.
QImage photoLike(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_RGBA64);
    // The fixed seed of 7 makes every call with the same size produce the same pixels, so a
    // failing data row fails again on a rerun.
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgba64 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Each pixel draws three jitter values in 0..255, one for each colour channel.
            const auto jitter = [&] { return int(noise.bounded(256)); };
            // Red XORs jitter into a horizontal ramp, green adds it to a vertical ramp, and blue
            // ORs it into a diagonal pattern. Alpha is 65535 minus (x*500 mod 40000), so it stays
            // within 25536..65535: x=10 gives 60535, and x=80 wraps back to 65535.
            row[x] = qRgba64(quint16(x * 65535 / width ^ jitter()), quint16(y * 65535 / height + jitter()),
                             quint16(((x + y) * 300 & 0xffff) | jitter()), quint16(65535 - x * 500 % 40000));
        }
    }
    // The picture is drawn once at 16 bits and then reduced to the requested format. Opaque
    // formats such as RGB32 drop the alpha.
    return image.convertToFormat(format);
}

// A palette image whose pixels use indices past the end of its colour table,
// as some files are read; Qt shows those pixels opaque black.
QImage shortPalette(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    // The table has four entries, indices 0 to 3.
    image.setColorTable({qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(250, 250, 250)});
    // Index (x+y) % 10 runs from 0 to 9, so six of the ten values point past the table. At (0,0),
    // index 0 is the red entry; at (5,0), index 5 has no entry.
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = uchar((x + y) % 10);
    }
    return image;
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    // An unreadable file gives an empty array, which differs from every original content these
    // tests write.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeContents(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // Success needs both the open and a complete write; a short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs job in a forked child and returns its exit code, or -1 when it was
// killed (a crash, or still running after timeoutSeconds).
int inChild(const std::function<int()> &job, int timeoutSeconds = 60)
{
    // For convert and identify, an executable named with the "-im6.q16" suffix is tried first.
    // When none is found, the plain name is looked up like any other tool.
    const pid_t child = fork();
    if (child == 0)
        _exit(job());
    // -2 tells a failed fork apart from a child that was killed.
    if (child < 0)
        return -2;
    int status = 0;
    // Polls every 100 ms, timeoutSeconds * 10 times; the default of 60 gives 600 polls.
    for (int waited = 0; waited < timeoutSeconds * 10; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(100000);
    }
    // The blocking wait after the kill reaps the child, so no zombie process is left behind.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

// An ImageMagick picture with alpha rising from left to right, in fileName.
bool makeTranslucentPicture(const QString &convert, const QString &fileName, const QStringList &options = {})
{
    // A 64x48 red-to-blue gradient. "-fx i/w" sets alpha to the column divided by the width, so
    // column 0 is transparent and column 32 is half opaque. "-depth 8" keeps the samples 8-bit.
    const QStringList picture = {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("gradient:red-blue"),
                                 QStringLiteral("-alpha"), QStringLiteral("set"), QStringLiteral("-channel"),
                                 QStringLiteral("A"), QStringLiteral("-fx"), QStringLiteral("i/w"),
                                 QStringLiteral("+channel"), QStringLiteral("-depth"), QStringLiteral("8")};
    // Extra options go before the output name, so they shape how the file is written, for example
    // its compression.
    return runTool(convert, picture + options + QStringList{fileName}).exitCode == 0;
}

QByteArray tiffTag(const QString &tiffinfo, const QString &fileName, const QByteArray &tag)
{
    // tiffinfo prints "Name: value" lines. The value comes from the first line whose trimmed text
    // starts with the tag and a colon, taken after that line's first colon; the result is empty
    // when no line matches.
    for (const QByteArray &line : runTool(tiffinfo, {fileName}).output.split('\n')) {
        if (line.trimmed().startsWith(tag + ':'))
            return line.mid(line.indexOf(':') + 1).trimmed();
    }
    return QByteArray();
}

} // namespace

class SavedPixelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. A slot ending in _data supplies the rows that the
    // slot of the same name fetches.
    void pngSavesDecodeToTheSamePixels_data();
    void pngSavesDecodeToTheSamePixels();
    void pngIsCompressedWhateverTheQuality();
    void pngKeepsGammaAndChromaticities();
    void bmpKeepsAlpha();
    void bmpPaletteCoversItsIndices();
    void jpegChromaFollowsQuality_data();
    void jpegChromaFollowsQuality();
    void tiffKeepsCompression_data();
    void tiffKeepsCompression();
    void tiffKeepsUnassociatedAlpha();
    void cmykIsConvertedThroughItsProfile_data();
    void cmykIsConvertedThroughItsProfile();
    void profileIsWrittenOnlyForItsPixels_data();
    void profileIsWrittenOnlyForItsPixels();
    void printResolutionIsKept_data();
    void printResolutionIsKept();
    void writableFileInReadOnlyFolderIsRewritten();
    void saveUnderMemoryPressureFailsCleanly_data();
    void saveUnderMemoryPressureFailsCleanly();
    void saveUnderMemoryPressureKeepsMetadata_data();
    void saveUnderMemoryPressureKeepsMetadata();
    void hugeBmpHeaderIsTooLarge();

private:
    QString path(const QString &name) const { return folder.filePath(name); }

    // Every slot writes into this one temporary folder, and rows reuse file names, so each row
    // overwrites the previous row's files. The folder is removed with the test object, which is
    // why the read-only test gives write permission back.
    QTemporaryDir folder;
};

void SavedPixelsTest::pngSavesDecodeToTheSamePixels_data()
{
    // The rows cover the QImage formats the saver may be handed, plus odd widths, a single pixel
    // and a palette too short for its indices.
    QTest::addColumn<QImage>("image");
    // Several strips of rows deflated apart, in one stream.
    QTest::newRow("RGB, many strips") << photoLike(1500, 700, QImage::Format_RGB32);
    QTest::newRow("RGBA") << photoLike(64, 48, QImage::Format_ARGB32);
    QTest::newRow("premultiplied RGBA") << photoLike(64, 48, QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("16-bit RGBA, several strips") << photoLike(800, 300, QImage::Format_RGBA64);
    QTest::newRow("16-bit RGB") << photoLike(64, 48, QImage::Format_RGBX64);
    QTest::newRow("16-bit grey") << photoLike(64, 48, QImage::Format_Grayscale16);
    QTest::newRow("grey") << photoLike(65, 47, QImage::Format_Grayscale8);
    QTest::newRow("RGB888, odd width") << photoLike(63, 5, QImage::Format_RGB888);
    QTest::newRow("indexed") << photoLike(64, 48, QImage::Format_Indexed8);
    QTest::newRow("indexed, palette shorter than its indices") << shortPalette(33, 7);
    QTest::newRow("one bit, odd width") << photoLike(61, 9, QImage::Format_Mono);
    QTest::newRow("one pixel") << photoLike(1, 1, QImage::Format_RGB32);
}

void SavedPixelsTest::pngSavesDecodeToTheSamePixels()
{
    QFETCH(QImage, image);
    // pngcheck must accept the saved file's structure before its pixels are compared.
    REQUIRE_TOOL(pngcheck, "pngcheck");
    REQUIRE_TOOL(convert, "convert");
    const QString fileName = path(QStringLiteral("pixels.png"));

    QVERIFY(saveImageFile(image, fileName, 85, ImageMetadata()));

    const ToolRun check = runTool(pngcheck, {fileName});
    QVERIFY2(check.exitCode == 0, check.output.constData());
    // Premultiplied pixels are stored as the 8-bit colours they stand for.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    // Premultiplied input is unpremultiplied to ARGB32 here, so the comparison is with the colours
    // as stored, not with the premultiplied values.
    const QImage expected = premultiplied ? image.convertToFormat(QImage::Format_ARGB32) : image;
    // The file is decoded by ImageMagick rather than by Qt, so a reader that is not the program's
    // own must agree on every 16-bit sample.
    QVERIFY(decodedByImageMagick(convert, fileName) == rgba64Bytes(expected));
}

void SavedPixelsTest::pngIsCompressedWhateverTheQuality()
{
    // An RGBA64 image of 640x480 has a sizeInBytes of 2,457,600. Each saved file must stay below
    // three quarters of that, 1,843,200 bytes, even at qualities 0 and 100.
    const QImage image = photoLike(640, 480, QImage::Format_RGBA64);
    const QString fileName = path(QStringLiteral("compressed.png"));
    for (int quality : {0, 85, 90, 100}) {
        // The same file name is overwritten at each quality, and its size is checked before the
        // next save.
        QVERIFY(saveImageFile(image, fileName, quality, ImageMetadata()));
        QVERIFY2(QFileInfo(fileName).size() < image.sizeInBytes() * 3 / 4, qPrintable(QString::number(quality)));
    }
}

void SavedPixelsTest::pngKeepsGammaAndChromaticities()
{
    REQUIRE_TOOL(convert, "convert");
    REQUIRE_TOOL(exiftool, "exiftool");
    const QString source = path(QStringLiteral("gamma-source.png"));
    // With gamma 0.8, the source PNG gets colour chunks for the later checks to find.
    QCOMPARE(runTool(convert, {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("gradient:red-blue"),
                               QStringLiteral("-gamma"), QStringLiteral("0.8"), source})
                 .exitCode,
             0);
    const auto colourChunks = [&](const QString &fileName) {
        return runTool(exiftool, {QStringLiteral("-s"), QStringLiteral("-PNG:Gamma"), QStringLiteral("-PNG:WhitePoint*"),
                                  QStringLiteral("-PNG:Red*"), QStringLiteral("-PNG:Green*"), QStringLiteral("-PNG:Blue*"),
                                  fileName})
            .output;
    };
    const QByteArray read = colourChunks(source);
    // Nine lines are expected: Gamma, plus an x and y value each for the white point, red, green
    // and blue (1 + 2 + 2 + 2 + 2). This confirms the source really has both chunks.
    QCOMPARE(read.count('\n'), 9);

    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(source, &metadata));
    QVERIFY(image);
    const QString saved = path(QStringLiteral("gamma-saved.png"));
    QVERIFY(saveImageFile(*image, saved, 85, metadata));

    // The saved file must report exactly the same values, byte for byte in exiftool's output.
    QCOMPARE(colourChunks(saved), read);
}

void SavedPixelsTest::bmpKeepsAlpha()
{
    REQUIRE_TOOL(convert, "convert");
    const QString source = path(QStringLiteral("alpha-source.bmp"));
    QVERIFY(makeTranslucentPicture(convert, source));
    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(source, &metadata));
    QVERIFY(image);
    // This guards the test itself: an opaque load would let the later comparison pass without
    // checking alpha.
    QVERIFY(image->hasAlphaChannel());
    const QString saved = path(QStringLiteral("alpha-saved.bmp"));

    QVERIFY(saveImageFile(*image, saved, 85, metadata));

    // Both files are decoded by ImageMagick, so the source's own stored values are the reference.
    QVERIFY(decodedByImageMagick(convert, saved) == decodedByImageMagick(convert, source));
    QVERIFY(QImage(saved).hasAlphaChannel());
}

// As in PNG, a colour table shorter than the indices used is filled up: a BMP
// whose pixels point past its palette is refused by careful readers.
void SavedPixelsTest::bmpPaletteCoversItsIndices()
{
    REQUIRE_TOOL(convert, "convert");
    const QImage image = shortPalette(33, 7);
    const QString saved = path(QStringLiteral("short-palette.bmp"));

    QVERIFY(saveImageFile(image, saved, 85, ImageMetadata()));

    // "null:" makes ImageMagick decode the file and discard it. Any warning it prints lands in the
    // output, which must therefore be empty.
    const ToolRun check = runTool(convert, {saved, QStringLiteral("null:")});
    QVERIFY2(check.exitCode == 0 && check.output.isEmpty(), check.output.constData());
    // The expected pixels are those Qt shows for the short palette, with the out-of-table indices
    // as opaque black.
    QVERIFY(decodedByImageMagick(convert, saved) == rgba64Bytes(image.convertToFormat(QImage::Format_RGB32)));
}

void SavedPixelsTest::jpegChromaFollowsQuality_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<QByteArray>("sampling");
    // "2x2,1x1,1x1" means the chroma planes are sampled at half resolution both ways. The rows at
    // 89 and 90 bracket the quality where full chroma begins.
    QTest::newRow("85") << 85 << QByteArray("2x2,1x1,1x1");
    QTest::newRow("89") << 89 << QByteArray("2x2,1x1,1x1");
    QTest::newRow("90") << 90 << QByteArray("1x1,1x1,1x1");
    QTest::newRow("100") << 100 << QByteArray("1x1,1x1,1x1");
}

// Full chroma from quality 90 on; on Qt's quality scale, as Qt's writer would
// store the same photo below it.
void SavedPixelsTest::jpegChromaFollowsQuality()
{
    QFETCH(int, quality);
    QFETCH(QByteArray, sampling);
    REQUIRE_TOOL(identify, "identify");
    REQUIRE_TOOL(jpeginfo, "jpeginfo");
    const QImage image = photoLike(64, 48, QImage::Format_RGB32);
    const QString fileName = path(QStringLiteral("chroma.jpg"));

    QVERIFY(saveImageFile(image, fileName, quality, ImageMetadata()));

    // jpeginfo's -c check must pass.
    const ToolRun check = runTool(jpeginfo, {QStringLiteral("-c"), fileName});
    QVERIFY2(check.exitCode == 0, check.output.constData());
    QCOMPARE(runTool(identify, {QStringLiteral("-format"), QStringLiteral("%[jpeg:sampling-factor]"), fileName})
                 .output.trimmed(),
             sampling);
    // Only for subsampled files: the saved file must decode to the same pixels as Qt's own JPEG
    // writer produces at that quality.
    if (sampling.startsWith("2x2")) {
        QByteArray byQt;
        QBuffer buffer(&byQt);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG", quality));
        QCOMPARE(QImage(fileName), QImage::fromData(byQt));
    }
}

void SavedPixelsTest::tiffKeepsCompression_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");
    // The LZW, Deflate and uncompressed sources keep their scheme, under the name tiffinfo uses. A
    // JPEG-in-TIFF source and a PNG source both expect LZW.
    QTest::newRow("LZW") << "lzw.tif" << QStringList{"-compress", "lzw"} << QByteArray("LZW");
    QTest::newRow("Deflate") << "zip.tif" << QStringList{"-compress", "zip"} << QByteArray("AdobeDeflate");
    QTest::newRow("none") << "none.tif" << QStringList{"-compress", "none"} << QByteArray("None");
    QTest::newRow("JPEG in TIFF") << "jpeg.tif" << QStringList{"-alpha", "off", "-compress", "jpeg"}
                                  << QByteArray("LZW");
    QTest::newRow("PNG") << "source.png" << QStringList() << QByteArray("LZW");
}

void SavedPixelsTest::tiffKeepsCompression()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    REQUIRE_TOOL(convert, "convert");
    REQUIRE_TOOL(tiffinfo, "tiffinfo");
    // The options shape the source file. For the PNG row there are none, and the file type follows
    // from the ".png" name.
    QVERIFY(makeTranslucentPicture(convert, path(source), options));
    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(path(source), &metadata));
    QVERIFY(image);
    const QString saved = path(QStringLiteral("compressed.tif"));

    QVERIFY(saveImageFile(*image, saved, 85, metadata));

    QCOMPARE(tiffTag(tiffinfo, saved, "Compression Scheme"), expected);
    // tiffinfo with -D, which also reads the image data, must succeed.
    QCOMPARE(runTool(tiffinfo, {QStringLiteral("-D"), saved}).exitCode, 0);
    const QImage expectedPixels = image->convertToFormat(QImage::Format_ARGB32);
    // The comparison is with the loaded pixels, so every row, including the JPEG-compressed
    // source, must be saved without further loss.
    QVERIFY(decodedByImageMagick(convert, saved) == rgba64Bytes(expectedPixels));
}

// Translucent colours read and written as stored, not premultiplied and back.
void SavedPixelsTest::tiffKeepsUnassociatedAlpha()
{
    REQUIRE_TOOL(convert, "convert");
    REQUIRE_TOOL(tiffinfo, "tiffinfo");
    const QString source = path(QStringLiteral("unassociated.tif"));
    // The define asks ImageMagick to store the alpha as unassociated, with LZW compression.
    QVERIFY(makeTranslucentPicture(convert, source, {QStringLiteral("-define"), QStringLiteral("tiff:alpha=unassociated"),
                                                     QStringLiteral("-compress"), QStringLiteral("lzw")}));
    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(source, &metadata));
    QVERIFY(image);
    // Before saving, the loaded pixels must already match ImageMagick's decode of the source
    // exactly, with no premultiply round trip.
    QVERIFY(rgba64Bytes(*image) == decodedByImageMagick(convert, source));
    const QString saved = path(QStringLiteral("unassociated-saved.tif"));

    QVERIFY(saveImageFile(*image, saved, 85, metadata));

    // One extra sample, marked as unassociated alpha, must be written.
    QCOMPARE(tiffTag(tiffinfo, saved, "Extra Samples"), QByteArray("1<unassoc-alpha>"));
    QVERIFY(decodedByImageMagick(convert, saved) == decodedByImageMagick(convert, source));
}

// System ICC files. The tests that need them skip or fail on their absence the same way
// REQUIRE_TOOL does.
const QString cmykProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
const QString srgbProfileFile = QStringLiteral("/usr/share/color/icc/sRGB.icc");
const QString greyProfileFile = QStringLiteral("/usr/share/color/icc/Gray.icc");

// Mean R, G and B of a CMYK file converted to sRGB through its profile by PIL's
// LittleCMS binding, perceptually.
const char meanThroughProfile[] = R"(
import io, sys
from PIL import Image, ImageCms, ImageStat
image = Image.open(sys.argv[1])
profile = ImageCms.ImageCmsProfile(io.BytesIO(image.info["icc_profile"]))
srgb = ImageCms.profileToProfile(image, profile, ImageCms.createProfile("sRGB"), renderingIntent=0, outputMode="RGB")
print(*ImageStat.Stat(srgb).mean)
)";

// The colour space an image file's profile names, by exiftool; empty without one.
QByteArray savedProfileSpace(const QString &exiftool, const QString &fileName)
{
    // -s3 prints the bare value, so the output is empty when the file has no profile.
    return runTool(exiftool, {QStringLiteral("-s3"), QStringLiteral("-ICC_Profile:ColorSpaceData"), fileName})
        .output.trimmed();
}

void SavedPixelsTest::cmykIsConvertedThroughItsProfile_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("saved");
    QTest::newRow("JPEG to JPEG") << "cmyk.jpg" << "cmyk-saved.jpg";
    QTest::newRow("JPEG to PNG") << "cmyk.jpg" << "cmyk-saved.png";
    QTest::newRow("TIFF to TIFF") << "cmyk.tif" << "cmyk-saved.tif";
    QTest::newRow("16-bit TIFF to JPEG") << "cmyk16.tiff" << "cmyk16-saved.jpg";
}

void SavedPixelsTest::cmykIsConvertedThroughItsProfile()
{
    QFETCH(QString, source);
    QFETCH(QString, saved);
    REQUIRE_TOOL(convert, "convert");
    REQUIRE_TOOL(python, "python3");
    REQUIRE_TOOL(exiftool, "exiftool");
    // Both the CMYK and the sRGB profile must exist before a source can be made.
    if (!QFileInfo::exists(cmykProfile) || !QFileInfo::exists(srgbProfileFile)) {
        if (qEnvironmentVariableIsEmpty("CI"))
            QSKIP("needs the free colour profiles");
        QFAIL("missing colour profiles");
    }
    // A plasma fractal with a fixed seed is converted from sRGB into CMYK, and the CMYK profile is
    // embedded. Only the ".tiff" name gets 16-bit samples, which is what sets "cmyk16.tiff" apart
    // from "cmyk.tif".
    QCOMPARE(runTool(convert, {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("plasma:fractal"),
                               QStringLiteral("-seed"), QStringLiteral("3"), QStringLiteral("-profile"), srgbProfileFile,
                               QStringLiteral("-profile"), cmykProfile, QStringLiteral("-quality"), QStringLiteral("95"),
                               QStringLiteral("-depth"), source.endsWith(QLatin1String(".tiff")) ? "16" : "8",
                               path(source)})
                 .exitCode,
             0);
    const ToolRun reference = runTool(python, {QStringLiteral("-c"), QString::fromLatin1(meanThroughProfile), path(source)},
                                      QProcess::SeparateChannels);
    // The Python reference prints three space-separated means, for R, G and B.
    const QList<QByteArray> means = reference.output.trimmed().split(' ');
    QCOMPARE(means.size(), 3);

    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(path(source), &metadata));
    QVERIFY(image);
    // Sums of Qt's 8-bit channels over all 3072 pixels of the 64x48 image.
    double sums[3] = {};
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const QRgb pixel = image->pixel(x, y);
            sums[0] += qRed(pixel);
            sums[1] += qGreen(pixel);
            sums[2] += qBlue(pixel);
        }
    }
    const double pixels = double(image->width()) * image->height();
    for (int channel = 0; channel < 3; ++channel)
        QVERIFY2(qAbs(sums[channel] / pixels - means[channel].toDouble()) < 1.5, reference.output.constData());

    QVERIFY(saveImageFile(*image, path(saved), 85, metadata));
    // After conversion the saved file must carry an RGB profile, not the CMYK one.
    QCOMPARE(savedProfileSpace(exiftool, path(saved)), QByteArray("RGB"));
    // Qt reads a PNG's profile only under a keyword that libpng accepts.
    if (!saved.endsWith(QLatin1String(".png")))
        QVERIFY(QImage(path(saved)).colorSpace().isValid());
}

void SavedPixelsTest::profileIsWrittenOnlyForItsPixels_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QByteArray>("expected");
    // Sixteen-bit grey, shared by the first two rows.
    const QStringList grey16 = {"-colorspace", "gray", "-depth", "16"};
    // An empty expectation means the saved file has no profile at all; "GRAY" means the grey
    // profile was carried over.
    QTest::newRow("16-bit grey to JPEG") << grey16 << "grey16.jpg" << QByteArray();
    QTest::newRow("16-bit grey to PNG") << grey16 << "grey16.png" << QByteArray("GRAY");
    QTest::newRow("grey and alpha to PNG") << QStringList{"-colorspace", "gray", "-alpha", "set", "-channel", "A",
                                                         "-fx", "i/w", "+channel"}
                                           << "grey-alpha.png" << QByteArray();
    QTest::newRow("8-bit grey to TIFF") << QStringList{"-colorspace", "gray", "-depth", "8"} << "grey8.tif"
                                        << QByteArray("GRAY");
}

void SavedPixelsTest::profileIsWrittenOnlyForItsPixels()
{
    QFETCH(QStringList, options);
    QFETCH(QString, saved);
    QFETCH(QByteArray, expected);
    REQUIRE_TOOL(convert, "convert");
    REQUIRE_TOOL(exiftool, "exiftool");
    if (!QFileInfo::exists(greyProfileFile)) {
        if (qEnvironmentVariableIsEmpty("CI"))
            QSKIP("needs the free colour profiles");
        QFAIL("missing colour profiles");
    }
    const QString source = path(QStringLiteral("grey-source.png"));
    // "gradient:" with no colours gives a grey ramp. The row's options and the grey profile are
    // applied before the file is written.
    QCOMPARE(runTool(convert, QStringList{QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("gradient:")}
                                  + options + QStringList{QStringLiteral("-profile"), greyProfileFile, source})
                 .exitCode,
             0);
    // This precondition confirms the source really carries a grey profile.
    QCOMPARE(savedProfileSpace(exiftool, source), QByteArray("GRAY"));
    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(source, &metadata));
    QVERIFY(image);

    QVERIFY(saveImageFile(*image, path(saved), 85, metadata));

    QCOMPARE(savedProfileSpace(exiftool, path(saved)), expected);
}

void SavedPixelsTest::printResolutionIsKept_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<double>("expected");
    // JFIF and TIFF store dots per inch, while PNG stores pixels per metre: 300 / 0.0254 ≈ 11811.
    QTest::newRow("jpeg") << "jpg" << "JFIF:XResolution" << 300.0;
    QTest::newRow("png") << "png" << "PNG:PixelsPerUnitX" << 11811.0;
    QTest::newRow("tiff") << "tif" << "IFD0:XResolution" << 300.0;
}

// A camera JPEG: EXIF with 300 dots per inch and no JFIF segment.
void SavedPixelsTest::printResolutionIsKept()
{
    QFETCH(QString, suffix);
    QFETCH(QString, tag);
    QFETCH(double, expected);
    REQUIRE_TOOL(exiftool, "exiftool");
    const QString source = path(QStringLiteral("camera.jpg"));
    // Qt writes a blank JPEG. exiftool then strips its JFIF segment and adds EXIF resolution tags,
    // and -overwrite_original leaves no backup copy in the folder.
    QImage(64, 48, QImage::Format_RGB32).save(source);
    QCOMPARE(runTool(exiftool, {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-JFIF:all="),
                                QStringLiteral("-EXIF:XResolution=300"), QStringLiteral("-EXIF:YResolution=300"),
                                QStringLiteral("-EXIF:ResolutionUnit=inches"), source})
                 .exitCode,
             0);
    // This precondition confirms the source holds no JFIF segment at all.
    QVERIFY(!contents(source).contains("JFIF"));

    ImageMetadata metadata;
    const std::unique_ptr<QImage> image(loadImageWithOrientation(source, &metadata));
    QVERIFY(image);
    const QString saved = path(QStringLiteral("camera-saved.") + suffix);
    QVERIFY(saveImageFile(*image, saved, 85, metadata));

    // -n gives numbers instead of printed text, and -s3 gives the bare value; the row's tag is
    // passed as "-" followed by its name.
    const ToolRun read = runTool(exiftool, {QStringLiteral("-s3"), QStringLiteral("-n"), QLatin1Char('-') + tag, saved});
    QCOMPARE(read.exitCode, 0);
    // Rounding lets 11811 match 11811.0, and a stored 300 match 300.0.
    QCOMPARE(qRound(read.output.trimmed().toDouble()), qRound(expected));
}

// Rewritten in place where no file can be made beside it; as root, whom no
// permission stops, in a child that runs as nobody.
void SavedPixelsTest::writableFileInReadOnlyFolderIsRewritten()
{
#if defined(__SANITIZE_THREAD__)
    QSKIP("ThreadSanitizer starts no threads in a child forked from threads");
#endif
    const QString lockedFolder = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(lockedFolder));
    const QString fileName = lockedFolder + QStringLiteral("/photo.png");
    QVERIFY(writeContents(fileName, "the old photo"));
    // 65534 is used as both the user and group id of nobody.
    const uid_t nobody = 65534;
    // Only root can hand the file to another owner. Giving it to nobody lets the child still write
    // it after dropping privileges; a non-root run keeps its own file.
    if (geteuid() == 0)
        QCOMPARE(chown(fileName.toLocal8Bit().constData(), nobody, nobody), 0);
    // The locked folder grants read and search but no write, so no new entry can be made in it.
    QVERIFY(QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                    | QFile::ExeOther));
    // Others keep search permission on the parent folder, so nobody can still reach the locked
    // folder.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ExeOther));
    const QImage image = photoLike(40, 30, QImage::Format_RGB32);

    const int saved = inChild([&] {
        // The group is changed before the user, since a process that has left root can no longer
        // change its group. A failure to drop privileges ends the child with 3.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            return 3;
        const QString created = lockedFolder + QStringLiteral("/new.png");
        if (saveImageFile(image, created, 85, ImageMetadata()))
            return 2; // the folder was not read-only after all
        // 0 means the existing file was rewritten in place; 1 means that save failed.
        return saveImageFile(image, fileName, 85, ImageMetadata()) ? 0 : 1;
    });
    // Write permission is given back before the checks, because a failing QCOMPARE returns at once
    // and the temporary folder must still be deletable.
    QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(saved, 0);
    QCOMPARE(QImage(fileName).convertToFormat(QImage::Format_RGB32), image);
    // Hidden entries are listed too, so any leftover temporary file, including a dot-named one,
    // makes this list differ.
    QCOMPARE(QDir(lockedFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.png")});
}

void SavedPixelsTest::saveUnderMemoryPressureFailsCleanly_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("png") << "png";
    QTest::newRow("jpeg") << "jpg";
    QTest::newRow("bmp") << "bmp";
    QTest::newRow("tiff") << "tif";
}

// The photo is in memory, and little more fits: the save fails, or succeeds
// whole, and the process goes on.
void SavedPixelsTest::saveUnderMemoryPressureFailsCleanly()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizer reserves more address space than any limit leaves");
#endif
    QFETCH(QString, suffix);
    const QString fileName = path(QStringLiteral("pressed.") + suffix);
    const QByteArray original("the user's original photo");
    QVERIFY(writeContents(fileName, original));
    // The image is made before the fork, so the child already holds it without allocating under
    // the limit.
    const QImage image = noise(4000, 3000);

    const int result = inChild([&] {
        // 12 << 20 is 12,582,912 bytes, passed to limitAddressSpace; a failure to set it ends the
        // child with 3.
        const qint64 headroom = 12 << 20;
        if (!limitAddressSpace(headroom))
            return 3;
        // A reported save ends the child with 1, and a reported failure with 0.
        return saveImageFile(image, fileName, 100, ImageMetadata()) ? 1 : 0;
    });

    // Any other code fails the test and is shown, whether 3, or -1 for a crash or timeout.
    QVERIFY2(result == 0 || result == 1, qPrintable(QStringLiteral("child ended with %1").arg(result)));
    // A failed save must leave the original bytes untouched, while a successful one must be a
    // whole 4000x3000 picture.
    if (result == 0)
        QCOMPARE(contents(fileName), original);
    else
        QCOMPARE(QImage(fileName).size(), image.size());
}

void SavedPixelsTest::saveUnderMemoryPressureKeepsMetadata_data()
{
    QTest::addColumn<QString>("suffix");
    // A PNG's metadata go through Exiv2 without the image data: a few hundred bytes.
    QTest::newRow("jpeg") << "jpg";
    QTest::newRow("tiff") << "tif";
}

// Memory that runs out while the metadata are added fails the save: a photo
// saved without its EXIF and profile, and said saved, loses them unnoticed.
// The limits step through the room that the encoder and the metadata need.
void SavedPixelsTest::saveUnderMemoryPressureKeepsMetadata()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizer reserves more address space than any limit leaves");
#endif
    REQUIRE_TOOL(exiftool, "exiftool")
    QFETCH(QString, suffix);
    const QString fileName = path(QStringLiteral("pressed-metadata.") + suffix);
    const QByteArray original("the user's original photo");
    int failed = 0;
    int saved = 0;
    // The steps run 2, 6, ..., 50, thirteen in all, and each starts from the same original
    // contents.
    for (int megabytes = 2; megabytes <= 50; megabytes += 4) {
        QVERIFY(writeContents(fileName, original));
        // The probe program named by the build gets the file name and a byte count; for example, 6
        // becomes 6 << 20 = 6,291,456.
        const ToolRun run = runTool(QStringLiteral(FILLORA_SAVE_PROBE),
                                    {fileName, QString::number(qint64(megabytes) << 20)},
                                    QProcess::SeparateChannels);
        const QString room = QStringLiteral("%1 MB of room: %2").arg(megabytes).arg(QString::fromUtf8(run.output));
        // The probe must always exit with 0. It reports the save's outcome by printing "failed" or
        // something else.
        QVERIFY2(run.exitCode == 0, qPrintable(room));
        if (run.output.trimmed() == "failed") {
            ++failed;
            // A failed save must leave the original file as it was.
            QVERIFY2(contents(fileName) == original, qPrintable(room));
            continue;
        }
        ++saved;
        const ToolRun tags = runTool(exiftool, {QStringLiteral("-s3"), QStringLiteral("-Artist"),
                                                QStringLiteral("-ProfileDescription"), fileName});
        // A file said to be saved must carry both the expected Artist value and a profile whose
        // description contains "sRGB".
        QVERIFY2(tags.output.contains("Ann") && tags.output.contains("sRGB"), qPrintable(room));
    }
    // The steps reached both sides of the limit.
    QVERIFY(failed > 0 && saved > 0);
}

void SavedPixelsTest::hugeBmpHeaderIsTooLarge()
{
    // A hand-built header: the 14-byte file header plus the 40-byte info header come to 54 bytes,
    // matching the pixel offset below.
    QByteArray bmp("BM", 2);
    const auto append32 = [&](quint32 value) {
        uchar bytes[4];
        qToLittleEndian(value, bytes);
        bmp.append(reinterpret_cast<const char *>(bytes), 4);
    };
    append32(0); // file size, left open
    append32(0);
    // Pixel data offset: 54.
    append32(54);
    // Size of the info header: 40.
    append32(40);
    // Width and height of 65000. A 24-bit row is 195000 bytes, already a multiple of 4, so the
    // header promises 12,675,000,000 bytes of pixels.
    append32(65000);
    append32(65000);
    append32(1 | 24 << 16); // one plane, 24 bits
    // No compression, and an image size of 0, so the size must come from the dimensions.
    append32(0);
    append32(0);
    // 2835 pixels per metre in both directions.
    append32(2835);
    append32(2835);
    // No count of used or important colours.
    append32(0);
    append32(0);
    // Only 300 bytes of pixel data follow, far fewer than the header claims.
    bmp.append(300, '\x7f');
    const QString fileName = path(QStringLiteral("huge.bmp"));
    QVERIFY(writeContents(fileName, bmp));

    ReadFailure failure = ReadFailure::None;
    // The read must return a null image and report TooLarge.
    QVERIFY(readImageFile(fileName, QSize(), &failure).isNull());
    QCOMPARE(failure, ReadFailure::TooLarge);
}

QTEST_GUILESS_MAIN(SavedPixelsTest)
#include "saved_pixels_test.moc"
