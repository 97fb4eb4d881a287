#include "app/ImageFiles.h"
#include "app/BmpHeader.h"
#include "app/BmpWriter.h"
#include "app/CmykDecoding.h"
#include "app/ColourProfiles.h"
#include "app/ImageMetadata.h"
#include "app/JpegWriter.h"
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
#include <QStringList>
#include <QTransform>

#include <unistd.h>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <new>

namespace {

// Exiv2 writes its warnings to stderr by default; metadata problems are never
// reported, so its log stays silent.
void muteExiv2Log()
{
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    Q_UNUSED(muted)
}

// Exiv2 has no wide-character path API on Linux: it takes the name in the local
// 8-bit encoding, as QFile does. The absolute path keeps Exiv2 from taking a
// relative name that starts like "http:" or "data:" for a remote resource.
std::unique_ptr<Exiv2::Image> openForMetadata(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    return std::unique_ptr<Exiv2::Image>(
        Exiv2::ImageFactory::open(path.toStdString(), false).release());
}

std::unique_ptr<Exiv2::Image> openForMetadata(const QByteArray &bytes)
{
    return std::unique_ptr<Exiv2::Image>(
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()),
                                  bytes.size()).release());
}

// A photo-sized image on huge pages, laid out as Qt lays out its own: the first
// touch of a fresh buffer costs a page fault per 4 KB, on a virtual machine more
// than decoding or turning the pixels. Null when the memory is not to be had.
QImage imageOnHugePages(const QSize &size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    const qint64 bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = (size.width() * bitsPerPixel + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<int>::max())
        return QImage();
    void *data = allocateHugePages(size_t(bytesPerLine) * size_t(size.height()));
    if (!data)
        return QImage();
    QImage image(static_cast<uchar *>(data), size.width(), size.height(), int(bytesPerLine), format,
                 freeHugePages, data);
    if (image.isNull())
        freeHugePages(data);
    return image;
}

// The source pixel for the first pixel of a target row, and the step to the
// source of the next one, for a clockwise turn by rotation degrees (the mapping
// of QImage::transformed).
struct SourceWalk {
    const uchar *start;
    qsizetype step;
};

SourceWalk sourceWalk(const QImage &from, int targetRow, qsizetype pixelBytes, int rotation)
{
    const uchar *bits = from.constBits();
    const qsizetype line = from.bytesPerLine();
    switch (rotation) {
    case 90:
        return {bits + (from.height() - 1) * line + targetRow * pixelBytes, -line};
    case 180:
        return {bits + (from.height() - 1 - targetRow) * line + (from.width() - 1) * pixelBytes, -pixelBytes};
    default: // 270
        return {bits + (from.width() - 1 - targetRow) * pixelBytes, line};
    }
}

// Copies from into the turned image, in tiles that keep the strided side in cache.
template <typename Pixel>
void turnPixels(const QImage &from, QImage *to, int rotation)
{
    const int tile = 64;
    uchar *target = to->bits();
    const qsizetype targetLine = to->bytesPerLine();
    for (int top = 0; top < to->height(); top += tile) {
        const int bottom = std::min(to->height(), top + tile);
        for (int left = 0; left < to->width(); left += tile) {
            const int right = std::min(to->width(), left + tile);
            for (int y = top; y < bottom; ++y) {
                const SourceWalk walk = sourceWalk(from, y, sizeof(Pixel), rotation);
                auto *row = reinterpret_cast<Pixel *>(target + y * targetLine);
                const uchar *source = walk.start + left * walk.step;
                for (int x = left; x < right; ++x, source += walk.step)
                    row[x] = *reinterpret_cast<const Pixel *>(source);
            }
        }
    }
}

// The bytes of one pixel for the formats turned here: whole-byte pixels without
// a palette. 0 for the rest.
int turnablePixelBytes(const QImage &image)
{
    const int depth = image.depth();
    const bool wholeBytes = depth == 8 || depth == 16 || depth == 32 || depth == 64;
    return wholeBytes && image.colorCount() == 0 ? depth / 8 : 0;
}

// image turned clockwise by 90, 180 or 270 degrees, with the metadata that
// QImage::transformed keeps; null without memory for it.
QImage turned(const QImage &image, int rotation)
{
    const int pixelBytes = turnablePixelBytes(image);
    const QSize size = rotation == 180 ? image.size() : image.size().transposed();
    QImage result = pixelBytes ? imageOnHugePages(size, image.format()) : QImage();
    if (result.isNull())
        return image.transformed(QTransform().rotate(rotation), Qt::FastTransformation);
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    result.setDevicePixelRatio(image.devicePixelRatio());
    const QStringList keys = image.textKeys();
    for (const QString &key : keys)
        result.setText(key, image.text(key));
    switch (pixelBytes) {
    case 1:
        turnPixels<quint8>(image, &result, rotation);
        break;
    case 2:
        turnPixels<quint16>(image, &result, rotation);
        break;
    case 4:
        turnPixels<quint32>(image, &result, rotation);
        break;
    default:
        turnPixels<quint64>(image, &result, rotation);
        break;
    }
    return result;
}

int rotationFor(long orientation)
{
    switch (orientation) {
    case 3:
        return 180;
    case 6:
        return 90;
    case 8:
        return 270;
    default: // mirrored and unknown values stay as read
        return 0;
    }
}

// Turns *image upright and records that in the orientation datum.
void applyOrientation(QImage *image, Exiv2::ExifData *exifData)
{
    const auto datum = exifData->findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (datum == exifData->end())
        return;
    const long orientation = datum->count() > 0 ? datum->toLong(0) : 0;
    if (orientation == 1 && datum->typeId() == Exiv2::unsignedShort)
        return;
    const int rotation = rotationFor(orientation);
    if (rotation != 0) {
        const QImage upright = turned(*image, rotation);
        // Without memory for the turned copy the pixels stay as read and the
        // datum keeps saying how to show them.
        if (upright.isNull())
            return;
        *image = upright;
    }
    // A SHORT, as EXIF defines the tag: read from the text "1", a value stored
    // with another type (a rational 6/1, say) would stay as it was or read back
    // as something else.
    *datum = uint16_t(1);
}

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

Exiv2::IptcData withProgramIptc(Exiv2::IptcData iptc)
{
    // The plain name, not the ISO 2022 escape sequence that IPTC defines for UTF-8.
    iptc["Iptc.Envelope.CharacterSet"].setValue("UTF-8");
    iptc["Iptc.Application2.Program"].setValue("Fillora");
    return iptc;
}

void setIccProfile(Exiv2::Image *image, const QByteArray &profile)
{
    if (profile.isEmpty()) {
        image->clearIccProfile();
        return;
    }
    Exiv2::DataBuf buffer(reinterpret_cast<const Exiv2::byte *>(profile.constData()), profile.size());
    try {
        image->setIccProfile(buffer, true);
    } catch (const std::exception &) {
        // A profile whose header contradicts its length would make a damaged file.
        image->clearIccProfile();
    }
}

// The encoded image with the metadata added, or empty when Exiv2 cannot add them
// (BMP, EXIF too large for a JPEG segment, damaged EXIF).
QByteArray withMetadata(const QByteArray &encoded, const ImageMetadata &metadata)
{
    muteExiv2Log();
    try {
        const auto image = openForMetadata(encoded);
        if (!image)
            return {};
        // Whatever the encoder wrote is read first, so that writing replaces only
        // what is set here.
        image->readMetadata();
        Exiv2::ExifData exif = metadata.exif;
        if (!exif.empty())
            Exiv2::ExifThumb(exif).erase();
        image->setExifData(exif);
        image->setIptcData(withProgramIptc(metadata.iptc));
        image->setXmpData(metadata.xmp);
        setIccProfile(image.get(), metadata.iccProfile);
        image->writeMetadata();

        // The memory buffer holds the rewritten file; one copy takes it out.
        Exiv2::BasicIo &io = image->io();
        const auto size = static_cast<int>(io.size());
        if (io.open() != 0 || size <= 0)
            return {};
        const QByteArray bytes(reinterpret_cast<const char *>(io.mmap()), size);
        io.munmap();
        io.close();
        return bytes;
    } catch (const std::exception &) {
        return {};
    }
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

// Photos whose EXIF orientation was applied must not be turned again by a viewer
// that reads the XMP copy of it.
void markXmpUpright(Exiv2::XmpData *xmp)
{
    const auto datum = xmp->findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (datum != xmp->end())
        datum->setValue("1");
}

QByteArray iccProfileOf(Exiv2::Image *image)
{
    if (!image->iccProfileDefined())
        return {};
    const Exiv2::DataBuf *profile = image->iccProfile();
    return QByteArray(reinterpret_cast<const char *>(profile->pData_), int(profile->size_));
}

void readMetadata(const QString &fileName, QImage *image, ImageMetadata *metadata)
{
    muteExiv2Log();
    try {
        const auto file = openForMetadata(fileName);
        if (!file)
            return;
        file->readMetadata();
        metadata->iccProfile = iccProfileOf(file.get());
        metadata->iptc = file->iptcData();
        metadata->xmp = file->xmpData();
        metadata->exif = file->exifData();
        applyOrientation(image, &metadata->exif);
        markXmpUpright(&metadata->xmp);
    } catch (const std::exception &) {
        // The image as far as it was turned; the metadata as far as copied.
    }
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
    // Qt's TIFF reader would turn the pixels by the orientation tag itself; they
    // are turned once, for every format, by the caller that wants them upright.
    QImageReader reader(fileName);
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
    readMetadata(fileName, image.get(), metadata);
    takeExifResolution(fileName, metadata->exif, image.get());
    // CMYK pixels come as sRGB (through their profile where they have one).
    if (profileColourSpace(metadata->iccProfile) == "CMYK")
        metadata->iccProfile = srgbProfile();
    return image.release();
}

namespace {

// A photo's file in the format its name asks for, other than PNG.
bool encodePhoto(const QImage &image, const QByteArray &format, int quality, const FileEncoding &encoding,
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
        writer.setCompression(encoding.tiffCompression);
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

// PNG at a fixed level whatever the JPEG quality, with the colour chunks the
// loaded file had; the metadata go into the file's frame, without the pixels.
bool savePng(const QImage &image, const QString &fileName, const ImageMetadata &metadata)
{
    PngWriter writer;
    writer.setColourChunks(metadata.encoding.pngGamma, metadata.encoding.pngChromaticities);
    PngParts parts;
    if (!writer.write(image, &parts))
        return false;
    const QByteArray frame = withMetadata(parts.frame, fitted(metadata, image, "png"));
    return replaceFile(fileName, parts.pieces(frame.isEmpty() ? parts.frame : frame));
}

} // namespace

bool saveImageFile(const QImage &image, const QString &fileName, int quality, const ImageMetadata &metadata)
{
    const QByteArray format = writerFormat(fileName);
    if (format == "png")
        return savePng(image, fileName, metadata);
    QByteArray encoded;
    if (!encodePhoto(image, format, quality, metadata.encoding, &encoded))
        return false;
    const QByteArray complete = withMetadata(encoded, fitted(metadata, image, format));
    return replaceFile(fileName, {complete.isEmpty() ? encoded : complete});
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
