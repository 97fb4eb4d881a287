#pragma once

#include <QPolygon>
#include <QUndoCommand>
#include <QVector>

class Donor;
class Scribble;
class ScribbleAction;

// Removes every stroke of a stroke layer; undo puts the same list back. The strokes
// stay owned by the commands that added them (and the donor's automatic one by the donor).
class ScribbleClearCommand : public QUndoCommand
{
public:
    explicit ScribbleClearCommand(Scribble *scribble);

    void redo() override;
    void undo() override;

    Scribble *scribble = nullptr;               // not owned
    QVector<ScribbleAction *> savedActions;     // not owned

private:
    // The donor keeps rebuilding its one automatic stroke after the clear; undo brings
    // back the rectangle it had when the clear was made.
    Donor *donor = nullptr;
    QPolygon savedAutoPoints;
};
