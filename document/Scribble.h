#pragma once

#include "document/Layer.h"

#include <QSize>
#include <QVector>

class ScribbleAction;

// A layer made of strokes (the mask, and the base of the donor): its image is always
// re-created from the stroke list, so undo, redo and clearing only edit the list.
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

    QVector<ScribbleAction *> actions;   // painting order; not owned

public slots:
    void update() override {}
};
