#pragma once

#include "document/SnapshotFile.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

// One undo snapshot of a rectangle, made where the GUI thread need not wait for it:
// the file the history keeps, and the pixels it holds, for the paste that follows
// the push and for the snapshot cache.
struct RegionSnapshot
{
    QImage pixels;                        // the rectangle's pixels
    std::unique_ptr<SnapshotFile> file;   // null when it could not be made
    QString failedName;                   // then the file or folder that could not be written

    bool isComplete() const { return file && !pixels.isNull(); }

    // Copies rect out of image and writes it into a snapshot file. Safe on any
    // thread; the file is null when the rectangle is not inside the image or the
    // file could not be written whole.
    static RegionSnapshot take(const QImage &image, const QRect &rect);
};
