#pragma once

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

private:
    QString name;
};
