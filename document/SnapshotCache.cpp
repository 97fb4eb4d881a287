#include "document/SnapshotCache.h"

#include <QFile>

#include <algorithm>

namespace {

// A quarter of the memory the system could give without swapping: the cache is
// only a shortcut and must never be what pushes the fill or the photo out.
constexpr int availableShare = 4;

// What the system reports as available, or -1 where it does not say.
qint64 availableMemoryBytes()
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = info.readLine(); !line.isEmpty(); line = info.readLine()) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool ok = false;
        const qint64 kilobytes = fields.size() >= 2 ? fields[1].toLongLong(&ok) : -1;
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

} // namespace

void SnapshotCache::insert(const SnapshotFile *snapshot, const QImage &image)
{
    remove(snapshot);
    const qint64 bytes = image.sizeInBytes();
    const qint64 room = limit();
    if (!snapshot || image.isNull() || bytes > room)
        return;
    shrinkTo(room - bytes);
    entries.push_front(Entry{snapshot, image});
    index.insert(snapshot, entries.begin());
    held += bytes;
}

QImage SnapshotCache::find(const SnapshotFile *snapshot)
{
    const auto found = index.constFind(snapshot);
    if (found == index.constEnd())
        return QImage();
    entries.splice(entries.begin(), entries, found.value());
    return entries.front().image;
}

void SnapshotCache::remove(const SnapshotFile *snapshot)
{
    const auto found = index.constFind(snapshot);
    if (found != index.constEnd())
        erase(found.value());
}

void SnapshotCache::clear()
{
    shrinkTo(0);
}

void SnapshotCache::fitMemory()
{
    shrinkTo(limit());
}

void SnapshotCache::setBudget(qint64 bytes)
{
    byteBudget = std::max<qint64>(0, bytes);
    shrinkTo(byteBudget);
}

qint64 SnapshotCache::limit() const
{
    const qint64 available = availableMemoryBytes();
    if (available < 0)
        return byteBudget;
    // What the cache holds would be available once it let go.
    return std::min(byteBudget, (available + held) / availableShare);
}

void SnapshotCache::shrinkTo(qint64 bytes)
{
    while (held > bytes && !entries.empty())
        erase(std::prev(entries.end()));
}

void SnapshotCache::erase(Entries::iterator entry)
{
    held -= entry->image.sizeInBytes();
    index.remove(entry->snapshot);
    entries.erase(entry);
}
