#pragma once

#include <QHash>
#include <QImage>
#include <QtGlobal>

#include <list>

class SnapshotFile;

// The decoded pixels of the most recently used snapshots, so that undo and redo of
// the latest fills paste from memory instead of decoding their PNG files. The files
// stay the history's store: an image that is not here is read from its file again.
// Holds at most budget() bytes, and less when the system is short of memory, the
// least recently used images going first. GUI thread only.
class SnapshotCache
{
public:
    static constexpr qint64 defaultBudget = qint64(256) << 20;

    SnapshotCache() = default;
    SnapshotCache(const SnapshotCache &) = delete;
    SnapshotCache &operator=(const SnapshotCache &) = delete;

    // Keeps image as the pixels of snapshot, unless it alone would not fit.
    void insert(const SnapshotFile *snapshot, const QImage &image);
    // The kept pixels of snapshot, or a null image; a hit makes it the most recent.
    QImage find(const SnapshotFile *snapshot);
    void remove(const SnapshotFile *snapshot);
    void clear();

    // Gives memory back until what is held fits the budget and the system's
    // available memory; done before a fill needs its own.
    void fitMemory();

    void setBudget(qint64 bytes);
    qint64 budget() const { return byteBudget; }
    qint64 heldBytes() const { return held; }

private:
    struct Entry
    {
        const SnapshotFile *snapshot;
        QImage image;
    };
    using Entries = std::list<Entry>;   // the most recently used first

    qint64 limit() const;
    void shrinkTo(qint64 bytes);
    void erase(Entries::iterator entry);

    Entries entries;
    QHash<const SnapshotFile *, Entries::iterator> index;
    qint64 byteBudget = defaultBudget;
    qint64 held = 0;
};
