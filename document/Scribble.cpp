/*
 * Keeps a stroke layer's image equal to what its stroke list paints. Adding or removing a stroke
 * re-creates only that stroke's rectangle through renderAdded or renderRegion, while clearing
 * re-renders everything. With wholeRenders set, every path is sent to a full render. Each render
 * ends by recomputing bounds from the list, recording renderedRect and emitting changed().
 */
#include "document/Scribble.h"

#include "document/ParallelBands.h"
#include "document/ScribbleAction.h"
#include "view/MainView.h"

#include <QPainter>

#include <algorithm>

Scribble::Scribble(const QSize &size)
{
    resize(size.width(), size.height());
    opacity = 50;
}

void Scribble::addAction(ScribbleAction *action)
{
    if (!action)
        return;
    actions.append(action);
    // A marker preview left pixels that no stroke accounts for, so its area is re-created together
    // with the new stroke instead of being painted over.
    if (previewed.isNull())
        renderAdded(action);
    else
        renderRegion(QRegion(action->boundingRect().normalized()) + previewed);
    // The preview is now covered either way, so the next add can paint on top again.
    previewed = QRect();
    if (view)
        view->updateImageRect(action->boundingRect());
}

void Scribble::removeAction(ScribbleAction *action)
{
    const int index = actions.indexOf(action);
    if (!action || index < 0)
        return;
    actions.remove(index);
    // Only the removed stroke's rectangle can differ, and the strokes overlapping it are painted
    // back there.
    renderRegion(action->boundingRect().normalized());
    if (view)
        view->updateImageRect(action->boundingRect());
}

void Scribble::clear()
{
    actions.clear();
    render(true);
    if (view)
        view->updateImageRect(QRect());
}

void Scribble::render(bool clear)
{
    previewed = QRect();
    if (clear) {
        image->fill(0);
        bounds = QRect();
    }
    paintActions();
    bounds = strokeBounds();
    renderedRect = image->rect();
    emit changed();
}

void Scribble::renderRegion(const QRegion &region)
{
    if (wholeRenders) {
        render(true);
        return;
    }
    // A stroke rectangle at (-10, 0) of 30 by 30 on a 100 by 100 image is re-created only from (0,
    // 0) to (19, 29).
    const QRegion area = region & image->rect();
    if (!area.isEmpty()) {
        clearRegion(area);
        QPainter painter(image);
        if (area.rectCount() == 1)
            painter.setClipRect(area.boundingRect());
        else
            painter.setClipRegion(area);
        for (const ScribbleAction *action : qAsConst(actions)) {
            if (!area.intersects(action->boundingRect().normalized()))
                continue;
            // Saving and restoring keeps one stroke's pen, brush or mode from reaching the next
            // stroke.
            painter.save();
            action->paint(&painter);
            painter.restore();
        }
    }
    bounds = strokeBounds();
    renderedRect = area.boundingRect();
    emit changed();
}

void Scribble::renderAdded(const ScribbleAction *action)
{
    if (wholeRenders) {
        render(true);
        return;
    }
    // The strokes before it already agree with the image, and a re-render would
    // paint them again first: painting the newest alone on top gives its pixels.
    const QRect area = action->boundingRect().normalized() & image->rect();
    if (!area.isEmpty()) {
        QPainter painter(image);
        painter.setClipRect(area);
        action->paint(&painter);
    }
    bounds = strokeBounds();
    renderedRect = area;
    emit changed();
}

void Scribble::clearRegion(const QRegion &area)
{
    // Source composition writes transparent over the pixels, where the default blending would
    // leave them unchanged.
    if (image->format() != QImage::Format_ARGB32) {
        QPainter painter(image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : area)
            painter.fillRect(r, Qt::transparent);
        return;
    }
    // Transparent is all zero bytes; a large area is cleared on several threads.
    uchar *const pixels = image->bits();
    const qsizetype bytesPerLine = image->bytesPerLine();
    ParallelBands::forEachRowSpan(area, ParallelBands::rowsWorthAThread, [&](int y, int left, int right) {
        // Spans include their right end, so left 10 and right 19 clear ten pixels.
        std::fill_n(reinterpret_cast<QRgb *>(pixels + y * bytesPerLine) + left, right - left + 1, QRgb(0));
    });
}

QRect Scribble::strokeBounds() const
{
    QRect united;
    for (const ScribbleAction *action : qAsConst(actions))
        united |= action->boundingRect();
    // With no strokes, bounds is null rather than a clamped rectangle.
    if (united.isNull())
        return QRect();
    // Strokes may reach past the photo; bounds only counts what lies on it.
    return QRect(QPoint(std::max(0, united.left()), std::max(0, united.top())),
                 QPoint(std::min(united.right(), image->width() - 1),
                        std::min(united.bottom(), image->height() - 1)));
}

QRect Scribble::paintActions()
{
    QRect united;
    if (actions.isEmpty())
        return united;
    QPainter painter(image);
    for (const ScribbleAction *action : qAsConst(actions)) {
        united |= action->boundingRect();
        painter.save();
        action->paint(&painter);
        painter.restore();
    }
    return united;
}
