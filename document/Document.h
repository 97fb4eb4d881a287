#pragma once

#include "document/SnapshotCache.h"

#include <QObject>
#include <QUndoStack>

class Donor;
class GuideLayer;
class ImageLayer;
class QImage;
class Scribble;

// One opened image: the photo, the mask, the donor and the guide layer, all of the
// photo's size, with the undo history of every change made to them.
class Document : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of image, also when construction fails. Throws std::bad_alloc
    // when a layer of the photo's size cannot be allocated; nothing is leaked then.
    explicit Document(QImage *image);
    ~Document() override;

    // The pixels of the latest fills' snapshots; declared before the stack, so that
    // it outlives the commands that take their snapshots out of it.
    SnapshotCache snapshotCache;
    QUndoStack undoStack;                 // never limited, never cleared: commands own the strokes
    Scribble *mask = nullptr;             // owned
    Donor *donor = nullptr;               // owned; hidden until donor mode shows it
    GuideLayer *guides = nullptr;         // owned
    ImageLayer *imageLayer = nullptr;     // owned
};
