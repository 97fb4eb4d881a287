#pragma once

#include <QRect>
#include <QString>
#include <QUndoCommand>

class ImageLayer;
class QImage;
class SnapshotCache;
class SnapshotFile;

// Writes the rectangle of image into a new PNG file in the process's private snapshot
// folder and lets go of the file's descriptor, so that many snapshots do not hold many
// open files. Returns null, with nothing left on disk, when the rectangle is empty or
// not inside the image, the file could not be created or the image not written whole;
// the caller then must not build a command from it (and shows its error, naming
// failedName: the file, or the folder, that could not be written). The caller owns
// the result; deleting it removes the file.
SnapshotFile *saveRegionToTempFile(const QImage &image, const QRect &rect, QString *failedName = nullptr);

// Replaces a rectangle of the photo with one of two PNG snapshots on disk (a fill's
// before and after). Owns both files; deleting them removes them from disk. With a
// cache, a snapshot's pixels are taken from it when it holds them, and a snapshot
// read from its file is kept there.
class ImageChangeCommand : public QUndoCommand
{
public:
    ImageChangeCommand(ImageLayer *layer, SnapshotFile *before, SnapshotFile *after,
                       const QRect &rect, SnapshotCache *cache = nullptr);
    ~ImageChangeCommand() override;

    void redo() override;
    void undo() override;

    // Pastes the snapshot into the photo at rect. Returns false, changing nothing, when
    // neither the cache nor the file holds a 32-bit image of exactly rect's size (a
    // file no longer this user's own regular file holds none).
    bool apply(const SnapshotFile *snapshot);

    // The snapshot that the last undo or redo could not paste, if any. The stack
    // counts the step as moved all the same, and the other commands of its macro
    // did move: whoever drives the stack takes this and moves the step back.
    struct Unread
    {
        QString fileName;      // empty when the last undo or redo succeeded
        bool onUndo = false;   // true: undo failed; false: redo failed
    };
    Unread takeUnread() const;

    ImageLayer *layer = nullptr;      // not owned
    SnapshotFile *before = nullptr;   // owned
    SnapshotFile *after = nullptr;    // owned
    QRect rect;
    SnapshotCache *cache = nullptr;   // not owned; may be null

private:
    bool fits(const QImage &image) const;
    void note(bool applied, const SnapshotFile *snapshot, bool onUndo);

    mutable Unread unread;   // taken, and so cleared, through a const stack
};
