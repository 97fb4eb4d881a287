#include "document/SnapshotFile.h"

#include "document/PrivateFiles.h"
#include "document/SnapshotFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace {

// Qt maps a PNG quality q to zlib level (100 - q) * 9 / 91: 85 gives level 1.
constexpr int fastPngQuality = 85;

// The most a PNG of size's 32-bit pixels takes: the raw rows with their filter
// bytes, with room for deflate's stored blocks and the chunks around them.
qint64 largestPng(const QSize &size)
{
    const qint64 raw = (4 * qint64(size.width()) + 1) * size.height();
    return raw + raw / 16 + (1 << 20);
}

} // namespace

SnapshotFile::SnapshotFile(const QString &fileName)
    : name(fileName)
{
}

SnapshotFile::~SnapshotFile()
{
    QFile::remove(name);
}

QByteArray SnapshotFile::encode(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    // The fastest zlib level: a snapshot lives only as long as the history, and
    // the default level takes several times as long on a large fill.
    writer.setQuality(fastPngQuality);
    if (!writer.write(image))
        return QByteArray();
    return png;
}

SnapshotFile *SnapshotFile::create(const QByteArray &png, QString *failedName)
{
    const QString folder = SnapshotFolder::path();
    if (folder.isEmpty()) {
        if (failedName)
            *failedName = SnapshotFolder::base();
        return nullptr;
    }
    const PrivateFiles::Written written = PrivateFiles::writeNewFile(folder, QStringLiteral("snapshot-XXXXXX.png"), png);
    if (!written.ok) {
        if (failedName)
            *failedName = written.fileName;
        return nullptr;
    }
    return new SnapshotFile(written.fileName);
}

QImage SnapshotFile::read(const QSize &size) const
{
    QByteArray png;
    if (!size.isValid() || !PrivateFiles::readOwnFile(name, largestPng(size), &png))
        return QImage();
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    // A header claiming a huge image would have the decoder allocate it first.
    if (reader.size() != size)
        return QImage();
    return reader.read();
}
