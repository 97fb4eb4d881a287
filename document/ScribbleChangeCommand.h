#pragma once

#include <QUndoCommand>

class Scribble;
class ScribbleAction;

// Adds one stroke to a stroke layer. The command owns the stroke from construction on
// and deletes it with itself, whether it is done or undone at that time.
class ScribbleChangeCommand : public QUndoCommand
{
public:
    ScribbleChangeCommand(Scribble *scribble, ScribbleAction *action);
    ~ScribbleChangeCommand() override;

    void redo() override;
    void undo() override;

    Scribble *scribble = nullptr;        // not owned
    ScribbleAction *action = nullptr;    // owned
};
