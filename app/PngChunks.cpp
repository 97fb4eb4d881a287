/*
 * Reads and rewrites PNG files chunk by chunk. rebuilt walks the chunks after the signature up to
 * IEND and lets an edit function change or drop each one. It copies untouched chunks byte for byte
 * and re-encodes changed ones with a fresh length and CRC-32. The public functions are such edits:
 * they name an unnamed ICC profile, drop EXIF chunks and text chunks of raw EXIF, and drop XMP
 * text chunks over a size limit. hasXmpLongerThan applies the last test to a file by reading only
 * each chunk's head.
 */
#include "app/PngChunks.h"

#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace {

const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
constexpr int chunkFrame = 12; // length, type and checksum

struct Chunk {
    QByteArray type;
    QByteArray data;
};

quint32 bigEndian32(const QByteArray &bytes, int at)
{
    // Reads four bytes starting at "at" as a big-endian value, the way PNG stores chunk lengths.
    // The caller keeps at + 3 inside bytes.
    return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16
        | quint32(uchar(bytes[at + 2])) << 8 | quint32(uchar(bytes[at + 3]));
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

quint32 crc32(const QByteArray &bytes)
{
    // The table for the reflected CRC-32 polynomial that PNG uses is built once, on the first
    // call. Each entry is one byte value after eight shift steps.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    // The CRC starts from all ones and is inverted at the end.
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ uchar(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray encoded(const Chunk &chunk)
{
    // The CRC covers the type and data but not the length. The frame is therefore length, type,
    // data, CRC, which is 12 bytes besides the data.
    const QByteArray typed = chunk.type + chunk.data;
    return bigEndian32(quint32(chunk.data.size())) + typed + bigEndian32(crc32(typed));
}

// Rebuilds the file with each chunk as edit leaves it (an empty type drops it);
// the file unchanged when it is no PNG or a chunk runs past its end.
QByteArray rebuilt(const QByteArray &png, const std::function<void(Chunk *)> &edit)
{
    if (!png.startsWith(signature))
        return png;
    QByteArray result = signature;
    int at = signature.size();
    while (at + chunkFrame <= png.size()) {
        const quint32 length = bigEndian32(png, at);
        // The bound is tested by subtraction so that a huge declared length cannot overflow a sum.
        // For example, a 100-byte file at offset 8 allows at most 80 data bytes.
        if (length > quint32(png.size() - at - chunkFrame))
            return png;
        Chunk chunk{png.mid(at + 4, 4), png.mid(at + 8, int(length))};
        const Chunk original = chunk;
        edit(&chunk);
        if (!chunk.type.isEmpty())
            result += chunk.type == original.type && chunk.data == original.data
                          ? png.mid(at, chunkFrame + int(length))
                          : encoded(chunk);
        at += chunkFrame + int(length);
        // Bytes after IEND are dropped. A file that runs out of chunks before IEND comes back
        // unchanged.
        if (original.type == "IEND")
            return result;
    }
    return png;
}

bool isTextType(const QByteArray &type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt";
}

const QByteArray xmpKeyword("XML:com.adobe.xmp");

bool isRawExifText(const Chunk &chunk)
{
    if (!isTextType(chunk.type))
        return false;
    // The keyword runs up to the first NUL. With no NUL, indexOf gives -1 and left() then takes
    // the whole data.
    const QByteArray keyword = chunk.data.left(chunk.data.indexOf('\0'));
    return keyword == "Raw profile type exif" || keyword == "Raw profile type APP1";
}

} // namespace

namespace PngChunks {

QByteArray withNamedIccProfile(const QByteArray &png, const QByteArray &name)
{
    return rebuilt(png, [&name](Chunk *chunk) {
        // Only a profile with an empty name (data starting with the NUL that ends the name) is
        // given a name.
        if (chunk->type == "iCCP" && chunk->data.startsWith('\0'))
            chunk->data.prepend(name);
    });
}

QByteArray withoutExif(const QByteArray &png)
{
    return rebuilt(png, [](Chunk *chunk) {
        // Clearing the type is what makes rebuilt drop the chunk.
        if (chunk->type == "eXIf" || isRawExifText(*chunk))
            chunk->type.clear();
    });
}

bool hasXmpLongerThan(const QString &fileName, qint64 limit)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.read(signature.size()) != signature)
        return false;
    for (qint64 at = signature.size(); at + chunkFrame <= file.size();) {
        if (!file.seek(at))
            return false;
        // This reads the length, the type and just enough data to match the XMP keyword and its
        // NUL, without loading the chunk itself.
        const QByteArray head = file.read(8 + xmpKeyword.size() + 1);
        if (head.size() < 8)
            return false;
        const quint32 length = bigEndian32(head, 0);
        const QByteArray type = head.mid(4, 4);
        // The length counts all of the chunk's data, keyword included.
        if (isTextType(type) && length > limit && head.mid(8) == xmpKeyword + '\0')
            return true;
        if (type == "IEND")
            return false;
        // The loop skips ahead by the declared length. A length that runs past the end stops the
        // loop at its size bound.
        at += chunkFrame + qint64(length);
    }
    return false;
}

QByteArray withoutXmpLongerThan(const QByteArray &png, qint64 limit)
{
    return rebuilt(png, [limit](Chunk *chunk) {
        // This is the same test as hasXmpLongerThan, applied to bytes in memory, so the two agree
        // on which chunks go.
        if (isTextType(chunk->type) && chunk->data.size() > limit && chunk->data.startsWith(xmpKeyword + '\0'))
            chunk->type.clear();
    });
}

} // namespace PngChunks
