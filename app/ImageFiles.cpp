#include "app/ImageFiles.h"
#include "app/BmpHeader.h"
#include "app/BmpWriter.h"
#include "app/CmykDecoding.h"
#include "app/ColourProfiles.h"
#include "app/HugePageImage.h"
#include "app/ImageMetadata.h"
#include "app/JpegWriter.h"
#include "app/MetadataRead.h"
#include "app/MetadataWrite.h"
#include "app/MultiPageFiles.h"
#include "app/PngChunks.h"
#include "app/PngColourChunks.h"
#include "app/PngWriter.h"
#include "app/PrintResolution.h"
#include "app/TiffReading.h"
#include "app/TiffWriter.h"
#include "document/HugePages.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QSaveFile>
#include <QSize>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <new>

namespace {

QByteArray writerFormat(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower().toLatin1();
}

// The pixels alone, shared: Qt's writers would put the loaded file's text keys
// (a PNG's raw EXIF profile, thumbnail and all) into the file, the JPEG writer as
// comments; the colour profile is the metadata step's.
QImage barePixels(const QImage &image)
{
    // A view of the same pixels. Built on a read-only buffer it would copy them all on
    // the first setter below; the writer only reads them.
    QImage bare(const_cast<uchar *>(image.constBits()), image.width(), image.height(), image.bytesPerLine(),
                image.format());
    bare.setColorTable(image.colorTable());
    bare.setDotsPerMeterX(image.dotsPerMeterX());
    bare.setDotsPerMeterY(image.dotsPerMeterY());
    return bare;
}

bool encodeImage(const QImage &image, const QByteArray &format, int quality, QByteArray *encoded)
{
    if (format.isEmpty())
        return false;
    QBuffer buffer(encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(barePixels(image));
}

std::atomic<qint64> saveFaultAfterBytes{-1};

// The bytes that may be written before the test fault strikes.
qint64 writableBytes(qint64 size)
{
    const qint64 limit = saveFaultAfterBytes.load();
    return limit < 0 ? size : std::min(size, limit);
}

// QSaveFile writes beside the target and renames over it only on commit, so an
// interrupted or failed write leaves the old file as it was. It refuses an
// existing file that is not writable, as a plain write would. In a folder that
// takes no new file, a writable file there is rewritten in place: not atomic,
// but the whole file is encoded by then, so only a failing disk can cut it short.
bool replaceFile(const QString &fileName, const QList<QByteArray> &pieces)
{
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    qint64 written = 0;
    for (const QByteArray &piece : pieces) {
        const qint64 writable = writableBytes(written + piece.size()) - written;
        if (file.write(piece.constData(), writable) != writable || writable != piece.size())
            return false;
        written += writable;
    }
    return file.commit();
}

// libpng allocates and clears a chunk's buffer at its declared length before it
// reads the chunk, so a file of a few hundred bytes that claims a 2 GB text chunk
// costs seconds and gigabytes before it is refused. No chunk of a readable PNG
// is longer than the rest of its file.
bool pngChunksFitFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the image reader reports it
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (file.read(signature.size()) != signature)
        return true;
    const qint64 size = file.size();
    const int chunkFrame = 12; // length, type and checksum
    for (qint64 offset = signature.size(); offset + chunkFrame <= size;) {
        if (!file.seek(offset))
            return true;
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return true;
        const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
        const qint64 length = qint64(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        if (length > size - offset - chunkFrame)
            return false;
        if (header.endsWith("IEND"))
            break;
        offset += chunkFrame + length;
    }
    return true;
}

// Bytes per pixel that an open photo needs through a fill: a process holding
// the document (four 32-bit layers) and running the worker peaks at 49 bytes
// per pixel with the automatic donor and 60 with a donor over the whole photo
// (bench/worker_bench at 24 megapixels: 1181 and 1428 MB); the window may keep
// the loaded image in its own format too (up to 8 bytes for 16-bit RGBA).
constexpr qint64 bytesPerPixelThroughFill = 72;

qint64 physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<qint64>::max();
    return qint64(pages) * pageSize;
}

ReadFailure sizeFailure(const QSize &stored, const QSize &requiredSize)
{
    if (!stored.isValid())
        return ReadFailure::None; // the decoder decides
    if (requiredSize.isValid())
        return stored == requiredSize ? ReadFailure::None : ReadFailure::WrongSize;
    return qint64(stored.width()) * stored.height() > maxImagePixels() ? ReadFailure::TooLarge
                                                                        : ReadFailure::None;
}

// Decodes what the reader holds. Qt's JPEG reader writes every row of an image
// it is given when size and format match (and replaces it otherwise), so a JPEG
// goes onto huge pages.
QImage decoded(QImageReader *reader)
{
    QImage image;
    if (reader->format() == "jpeg")
        image = imageOnHugePages(reader->size(), reader->imageFormat());
    // A failed read may leave a half-written target behind.
    if (!reader->read(&image))
        return QImage();
    return image;
}

QImage refused(ReadFailure reason, ReadFailure *failure)
{
    if (failure)
        *failure = reason;
    return QImage();
}

} // namespace

qint64 maxImagePixels()
{
    return physicalMemoryBytes() / bytesPerPixelThroughFill;
}

QImage readImageFile(const QString &fileName, const QSize &requiredSize, ReadFailure *failure)
{
    if (failure)
        *failure = ReadFailure::None;
    // A FIFO or a device would block the reader for good; a folder is no image.
    if (!QFileInfo(fileName).isFile() || !pngChunksFitFile(fileName))
        return refused(ReadFailure::Unreadable, failure);
    // libpng takes a minute over an XMP chunk of 60 MB that no save carries.
    QByteArray trimmed;
    QBuffer trimmedFile(&trimmed);
    QImageReader reader;
    if (PngChunks::hasXmpLongerThan(fileName, largestCarriedXmp)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return refused(ReadFailure::Unreadable, failure);
        trimmed = PngChunks::withoutXmpLongerThan(file.readAll(), largestCarriedXmp);
        trimmedFile.open(QIODevice::ReadOnly);
        reader.setDevice(&trimmedFile);
    } else {
        reader.setFileName(fileName);
    }
    // Qt's TIFF reader would turn the pixels by the orientation tag itself; they
    // are turned once, for every format, by the caller that wants them upright.
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    const ReadFailure byHeader = sizeFailure(stored.isValid() ? stored : bmpHeaderSize(fileName), requiredSize);
    if (byHeader != ReadFailure::None)
        return refused(byHeader, failure);
    QImage image = unassociatedAlphaTiff(fileName);
    if (image.isNull())
        image = cmykThroughProfile(fileName);
    if (image.isNull())
        image = decoded(&reader);
    if (image.isNull())
        return refused(ReadFailure::Unreadable, failure);
    // A header that told no size was judged by what it decoded to.
    const ReadFailure decoded = sizeFailure(image.size(), requiredSize);
    if (decoded != ReadFailure::None)
        return refused(decoded, failure);
    return image;
}

QImage *loadImageWithOrientation(const QString &fileName, ImageMetadata *metadata, ReadFailure *failure)
{
    QImage read = readImageFile(fileName, QSize(), failure);
    if (read.isNull())
        return nullptr;
    auto image = std::make_unique<QImage>(std::move(read));
    metadata->clear();
    readPngColourChunks(fileName, &metadata->encoding);
    metadata->encoding.tiffCompression = tiffCompression(fileName);
    readFileMetadata(fileName, image.get(), metadata);
    takeExifResolution(fileName, metadata->exif, image.get());
    // CMYK pixels come as sRGB (through their profile where they have one).
    if (profileColourSpace(metadata->iccProfile) == "CMYK")
        metadata->iccProfile = srgbProfile();
    return image.release();
}

namespace {

// A photo's file in the format its name asks for, other than PNG.
bool encodePhoto(const QImage &image, const QByteArray &format, int quality, const ImageMetadata &metadata,
                 QByteArray *encoded)
{
    if (format == "jpg" || format == "jpeg") {
        JpegWriter writer;
        writer.setQuality(quality);
        return writer.write(image, encoded);
    }
    if (format == "bmp")
        return BmpWriter().write(image, encoded);
    if (format == "tif" || format == "tiff") {
        TiffWriter writer;
        writer.setCompression(metadata.encoding.tiffCompression);
        writer.setBigEndian(metadata.exifByteOrder == Exiv2::bigEndian);
        return writer.write(image, encoded);
    }
    // Qt's writers grow the buffer from inside the image libraries' callbacks,
    // where running out of memory cannot be caught: room for the pixels as they
    // are, more than any of the files they write takes, is made here first.
    try {
        encoded->reserve(int(std::min<qint64>(image.sizeInBytes() + (1 << 20), std::numeric_limits<int>::max())));
    } catch (const std::bad_alloc &) {
        return false;
    }
    return encodeImage(image, format, quality, encoded);
}

// The metadata to write with image in format: without a colour profile made
// for other pixels (a grey profile on RGB, say), which readers refuse.
ImageMetadata fitted(const ImageMetadata &metadata, const QImage &image, const QByteArray &format)
{
    ImageMetadata written = metadata;
    if (!written.iccProfile.isEmpty() && !profileFitsPixels(written.iccProfile, image, format))
        written.iccProfile.clear();
    return written;
}

// The encoded file with the metadata added, the file as encoded when they cannot
// be, or false when the photo's metadata were lost to a shortage of memory.
bool addMetadata(const QByteArray &encoded, const QSize &savedSize, const ImageMetadata &metadata,
                 QByteArray *complete)
{
    if (!withMetadata(encoded, savedSize, metadata, complete) && !metadata.carriesNothing())
        return false;
    if (complete->isEmpty())
        *complete = encoded;
    return true;
}

// PNG at a fixed level whatever the JPEG quality, with the colour chunks the
// loaded file had; the metadata go into the file's frame, without the pixels.
bool savePng(const QImage &image, const QString &fileName, const ImageMetadata &metadata)
{
    PngWriter writer;
    writer.setColourChunks(metadata.encoding.pngGamma, metadata.encoding.pngChromaticities);
    PngParts parts;
    if (!writer.write(image, &parts))
        return false;
    const ImageMetadata carried = fitted(metadata, image, "png");
    QByteArray frame;
    return addMetadata(parts.frame, image.size(), carried, &frame) && replaceFile(fileName, parts.pieces(frame));
}

} // namespace

bool saveImageFile(const QImage &image, const QString &fileName, int quality, const ImageMetadata &metadata)
{
    // One page written over a file of several would lose the others.
    if (isMultiPageFile(fileName))
        return false;
    const QByteArray format = writerFormat(fileName);
    if (format == "png")
        return savePng(image, fileName, metadata);
    QByteArray encoded;
    if (!encodePhoto(image, format, quality, metadata, &encoded))
        return false;
    // BMP holds no metadata.
    if (format == "bmp")
        return replaceFile(fileName, {encoded});
    QByteArray complete;
    return addMetadata(encoded, image.size(), fitted(metadata, image, format), &complete)
        && replaceFile(fileName, {complete});
}

bool saveMaskFile(const QImage &mask, const QString &fileName)
{
    QByteArray encoded;
    return encodeImage(mask, "png", -1, &encoded) && replaceFile(fileName, {encoded});
}

void failSavesAfterBytes(qint64 bytes)
{
    saveFaultAfterBytes.store(bytes);
}
