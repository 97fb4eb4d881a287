/*
 * Redo hands the stroke to Scribble::addAction and undo to removeAction, so the layer follows the
 * undo stack.
 */
#include "document/ScribbleChangeCommand.h"

#include "document/Scribble.h"
#include "document/ScribbleAction.h"

ScribbleChangeCommand::ScribbleChangeCommand(Scribble *scribble, ScribbleAction *action)
    : scribble(scribble)
    , action(action)
{
}

ScribbleChangeCommand::~ScribbleChangeCommand()
{
    // The stroke is deleted even while the layer still lists it.
    delete action;
}

void ScribbleChangeCommand::redo()
{
    scribble->addAction(action);
}

void ScribbleChangeCommand::undo()
{
    scribble->removeAction(action);
}
