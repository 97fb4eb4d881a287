/*
 * An undo step that swaps the guide layer's whole line list between two stored copies.
 */
#include "document/LineChangeCommand.h"

#include "document/GuideLayer.h"

LineChangeCommand::LineChangeCommand(GuideLayer *layer, const QVector<QLine> &before,
                                     const QVector<QLine> &after)
    : layer(layer)
    , before(before)
    , after(after)
{
}

void LineChangeCommand::redo()
{
    layer->setLines(after);
}

void LineChangeCommand::undo()
{
    layer->setLines(before);
}
