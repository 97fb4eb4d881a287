#pragma once

#include <QLine>
#include <QUndoCommand>
#include <QVector>

class GuideLayer;

// Replaces the guide lines as a whole.
class LineChangeCommand : public QUndoCommand
{
public:
    LineChangeCommand(GuideLayer *layer, const QVector<QLine> &before, const QVector<QLine> &after);

    void redo() override;
    void undo() override;

    GuideLayer *layer = nullptr;   // not owned
    QVector<QLine> before;
    QVector<QLine> after;
};
