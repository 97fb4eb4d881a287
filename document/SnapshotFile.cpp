#include "document/SnapshotFile.h"

#include <QFile>

SnapshotFile::SnapshotFile(const QString &fileName)
    : name(fileName)
{
}

SnapshotFile::~SnapshotFile()
{
    QFile::remove(name);
}
