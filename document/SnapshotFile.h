#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A file on disk that belongs to this object: deleting the object removes the file.
// It keeps only the name, no open descriptor, so that the snapshots of a long session
// cannot use up the process's descriptors.
class SnapshotFile
{
public:
    explicit SnapshotFile(const QString &fileName);
    ~SnapshotFile();

    SnapshotFile(const SnapshotFile &) = delete;
    SnapshotFile &operator=(const SnapshotFile &) = delete;

    QString fileName() const { return name; }

    // The image as PNG bytes, compressed for speed rather than size.
    static QByteArray encode(const QImage &image);

    // Writes png into a new private file in the process's snapshot folder. Returns
    // null, with nothing left on disk, when the folder or the file cannot be made
    // or written whole; failedName then names the file (or the folder).
    static SnapshotFile *create(const QByteArray &png, QString *failedName = nullptr);

    // The snapshot's image when the file is still this user's own regular file
    // and holds a PNG of exactly size; a null image otherwise. The header's size
    // is checked before anything is decoded.
    QImage read(const QSize &size) const;

private:
    QString name;
};
