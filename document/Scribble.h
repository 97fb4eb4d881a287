#pragma once

#include "document/Layer.h"

#include <QRegion>
#include <QSize>
#include <QVector>

class ScribbleAction;

// A layer made of strokes (the mask, and the base of the donor): its image is always
// re-created from the stroke list, so undo, redo and clearing only edit the list.
// Adding or removing one stroke re-creates only the stroke's rectangle, which gives
// the same pixels as re-creating the whole image, at a cost that follows the stroke.
// The layer never owns its strokes; the undo commands that added them do.
class Scribble : public Layer
{
    Q_OBJECT

public:
    explicit Scribble(const QSize &size);

    // Append or remove one stroke, re-render and repaint the stroke's rectangle.
    // Null strokes, and removing a stroke that is not listed, change nothing.
    void addAction(ScribbleAction *action);
    void removeAction(ScribbleAction *action);

    // Empties the list (deleting no stroke), re-renders and repaints the whole view.
    virtual void clear();

    // Re-creates the image and bounds from the list, then emits changed(), also when
    // nothing changed. Every caller passes true.
    virtual void render(bool clear);

    // Paints every stroke into the image; returns the union of their rectangles.
    QRect paintActions();

    // Re-creates the image inside region alone (the rest must already agree with the
    // list), sets bounds and emits changed().
    virtual void renderRegion(const QRegion &region);

    // Brings the image up to date after action was appended, sets bounds and emits
    // changed().
    virtual void renderAdded(const ScribbleAction *action);

    QVector<ScribbleAction *> actions;   // painting order; not owned
    // What the last render re-created (the image's rectangle for a whole render; null
    // when nothing); a layer that follows this one needs to look only there.
    QRect renderedRect;
    // Re-create the whole image at every change instead: the plain way, which the
    // tests keep as the reference the rectangles must agree with.
    bool wholeRenders = false;
    // Where pixels were painted straight into the image past the stroke list (a
    // marker's live preview): the next stroke added re-creates that area too.
    QRect previewed;

protected:
    // The strokes' rectangles united and cut to the image, edge by edge.
    QRect strokeBounds() const;
    // Makes an area of the image, which lies on it, transparent.
    void clearRegion(const QRegion &area);

public slots:
    void update() override {}
};
