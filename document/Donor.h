#pragma once

#include "document/Scribble.h"

class LassoAction;

// The donor area: a stroke layer that, while it holds one stroke, keeps an automatic
// rectangle around the mask, and that never keeps material under the mask's red pixels.
class Donor : public Scribble
{
    Q_OBJECT

public:
    explicit Donor(Scribble *mask);
    ~Donor() override;

    // The stroke layer's render, then the clearing of pixels under the mask.
    void render(bool clear) override;
    void renderRegion(const QRegion &region) override;
    // Re-creates the stroke's rectangle, as the mask's changes there are due too.
    void renderAdded(const ScribbleAction *action) override;

    Scribble *mask = nullptr;             // followed, not owned
    LassoAction *autoAction = nullptr;    // owned; empty or the rectangle's four corners

public slots:
    // Runs inside every render of the mask.
    void maskChanged();

private:
    void rebuildAutoRect();
    void clearUnderMask(const QRegion &region);

    // Where the mask changed while the donor did not follow it (it held no stroke or
    // several): a whole render would look at the mask there too.
    QRegion maskChangedUnseen;
};
