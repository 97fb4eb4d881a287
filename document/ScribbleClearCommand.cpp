/*
 * Redo clears the layer; undo puts back the saved list and, for a donor, its automatic stroke's
 * points.
 */
#include "document/ScribbleClearCommand.h"

#include "document/Donor.h"
#include "document/LassoAction.h"
#include "view/MainView.h"

ScribbleClearCommand::ScribbleClearCommand(Scribble *scribble)
    : scribble(scribble)
    , savedActions(scribble->actions)
    , donor(qobject_cast<Donor *>(scribble))
{
    if (donor)
        savedAutoPoints = donor->autoAction->points;
}

void ScribbleClearCommand::redo()
{
    scribble->clear();
}

void ScribbleClearCommand::undo()
{
    if (donor)
        donor->autoAction->points = savedAutoPoints;
    scribble->actions = savedActions;
    // The donor's points are restored before this full render, so the automatic stroke paints its
    // saved rectangle.
    scribble->render(true);
    if (scribble->view)
        scribble->view->updateImageRect(QRect());
}
