/*
 * Shows one document's layers under a pan offset and zoom, turns widget mouse input into image
 * coordinates for the current tool, and paints each visible layer and then the tool's overlay
 * through the same transform. Every zoom change passes through setZoomFactor, which keeps an
 * anchor point still. Switching tools calls finishGesture on the outgoing one, switching documents
 * calls dropGesture on every tool held, and holding Space lends the view to its move tool until
 * release restores savedTool.
 */
#include "view/MainView.h"

#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"
#include "document/Layer.h"
#include "document/Scribble.h"
#include "tools/LayerTool.h"
#include "tools/MoveTool.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include <cmath>

MainView::MainView(QWidget *parent)
    : QWidget(parent)
{
    moveTool = new MoveTool(this);
    // Tools see moves without a pressed button too (rubber bands, hover cursors).
    setMouseTracking(true);
}

MainView::~MainView()
{
    // Layers are only detached, with their view pointers nulled; they are not deleted here.
    clearLayers();
    delete moveTool;
}

void MainView::setDocument(Document *doc)
{
    // A gesture in progress belongs to the document being replaced.
    for (LayerTool *t : {tool, savedTool, static_cast<LayerTool *>(moveTool)}) {
        if (t)
            t->dropGesture();
    }
    document = doc;
    if (!doc) {
        clearLayers();
        unsetCursor();
        update();
        return;
    }
    // Appended after whatever the list already holds, bottom to top as photo, mask, donor, guides;
    // null layers are skipped.
    for (Layer *layer : {static_cast<Layer *>(doc->imageLayer), static_cast<Layer *>(doc->mask),
                         static_cast<Layer *>(doc->donor), static_cast<Layer *>(doc->guides)}) {
        if (layer)
            addLayer(layer);
    }
    // The mask becomes the edited layer; without one, currentLayer is null and tools receive no
    // input.
    setCurrentLayer(doc->mask);
    update();
}

void MainView::addLayer(Layer *layer)
{
    layers.append(layer);
    layer->view = this;
}

void MainView::removeLayer(Layer *layer)
{
    if (!layer)
        return;
    // Removing the edited layer leaves tools without input until another is chosen.
    if (currentLayer == layer)
        currentLayer = nullptr;
    layers.removeOne(layer);
    layer->view = nullptr;
}

void MainView::clearLayers()
{
    currentLayer = nullptr;
    for (Layer *layer : qAsConst(layers))
        layer->view = nullptr;
    layers.clear();
}

void MainView::replaceTool(LayerTool *newTool)
{
    // The outgoing tool will not see the rest of its gesture (the release among it).
    if (tool && tool != newTool)
        tool->finishGesture();
    tool = newTool;
}

void MainView::takeToolCursor()
{
    if (document && tool)
        setCursor(tool->cursor());
}

void MainView::setTool(LayerTool *newTool)
{
    replaceTool(newTool);
    if (!tool)
        return;
    takeToolCursor();
    update();
}

void MainView::setCurrentLayer(Layer *layer)
{
    currentLayer = layer;
    if (!layer)
        return;
    if (tool)
        setCursor(tool->cursor());
    update();
}

void MainView::selectMoveTool()
{
    savedTool = tool;
    setTool(moveTool);
}

QSize MainView::photoSize() const
{
    if (!document || !document->imageLayer || !document->imageLayer->image)
        return QSize();
    return document->imageLayer->image->size();
}

void MainView::setZoomFactor(float factor, const QPoint &anchor)
{
    if (!document)
        return;
    // Compared before clamping, so a request beyond a limit still runs and re-emits the clamped
    // zoom.
    if (std::fabs(factor - zoom) < 0.0001f)
        return;

    QPointF at = anchor;
    const QPointF p = (at - offset) / zoom;
    const QSize photo = photoSize();
    // An anchor over no photo pixel, and the (0, 0) anchor in every case, fall back to the view
    // centre.
    if (p.x() < 0 || p.x() >= photo.width() || p.y() < 0 || p.y() >= photo.height())
        at = QPointF();
    if (at.isNull())
        at = QPointF(width() / 2, height() / 2);

    const double oldZoom = zoom;
    const QPointF oldPoint = (at - offset) / oldZoom;
    zoom = factor < 0.0625f ? 0.0625f : std::min(16.0f, factor);
    const QPointF newPoint = (at - offset) / double(zoom);
    // With zoom 1, offset (0, 0), anchor (100, 100) and factor 2: oldPoint (100, 100), newPoint
    // (50, 50), shift (100, 100), so offset becomes (-100, -100) and image point (100, 100) stays
    // under the anchor.
    const QPointF shift = (oldPoint - newPoint) * double(zoom);
    offset -= QPointF(std::floor(shift.x() + 0.5), std::floor(shift.y() + 0.5));

    emit zoomFactorChanged(zoom);
    update();
}

void MainView::zoomIn()
{
    // Steps of 0.12, the same as one 120-unit wheel notch in wheelEvent; the result is clamped in
    // setZoomFactor.
    setZoomFactor(float(double(zoom) + 0.12), QPoint());
}

void MainView::zoomOut()
{
    setZoomFactor(float(double(zoom) - 0.12), QPoint());
}

void MainView::normalSize()
{
    setZoomFactor(1.0f, QPoint());
    centerImage();
}

void MainView::zoomToFit()
{
    if (!document)
        return;
    const QSize photo = photoSize();
    if (photo.isEmpty())
        return;
    // The smaller ratio lets the whole photo fit: an 800 by 600 view and a 1600 by 900 photo give
    // min(0.667, 0.5) = 0.5.
    const float f = std::min(float(height()) / float(photo.height()),
                             float(width()) / float(photo.width()));
    setZoomFactor(f, QPoint());
    centerImage();
}

void MainView::centerImage()
{
    if (!document)
        return;
    const QSize photo = photoSize();
    // With zoom 0.5 that photo is 800 by 450 on screen, giving offset (0, 75).
    offset = QPointF((width() - float(photo.width()) * zoom) / 2,
                     (height() - float(photo.height()) * zoom) / 2);
    update();
}

void MainView::wheelEvent(QWheelEvent *event)
{
    if (!document)
        return;
    // The turn along the wheel's main axis, in eighths of a degree.
    const QPoint turn = event->angleDelta();
    // The larger component wins, so horizontal scrolling zooms too; each unit adds 0.001 to the
    // zoom, anchored at the pointer.
    const int delta = std::abs(turn.x()) > std::abs(turn.y()) ? turn.x() : turn.y();
    setZoomFactor(float(delta * 0.001 + double(zoom)), event->position().toPoint());
}

void MainView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // An auto-repeat falls through to the tool handling below instead of saving the move tool
        // itself as savedTool.
        if (event->isAutoRepeat())
            break;
        savedTool = tool;
        replaceTool(moveTool);
        takeToolCursor();
        update();
        return;
    case Qt::Key_Left:
        // Arrow keys pan by 10 widget pixels whatever the current layer and never reach the tool;
        // Left moves the image right.
        offset.rx() += 10;
        update();
        return;
    case Qt::Key_Right:
        offset.rx() -= 10;
        update();
        return;
    case Qt::Key_Up:
        offset.ry() += 10;
        update();
        return;
    case Qt::Key_Down:
        offset.ry() -= 10;
        update();
        return;
    default:
        break;
    }
    if (!currentLayer)
        return;
    if (tool)
        tool->keyPressEvent(event);
    QWidget::keyPressEvent(event);
}

void MainView::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases are dropped for every key, tools included.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Space) {
        if (!savedTool)
            return;
        replaceTool(savedTool);
        takeToolCursor();
        update();
        savedTool = nullptr;
        return;
    }
    if (!currentLayer)
        return;
    if (tool)
        tool->keyReleaseEvent(event);
    QWidget::keyReleaseEvent(event);
}

QMouseEvent MainView::toImageEvent(const QMouseEvent *event) const
{
    const QPointF w = event->pos();
    // Offset (100, 50), zoom 2 and widget point (300, 250) give image point (100, 100); the screen
    // position is kept unchanged, and MoveTool pans by it.
    const QPointF p = (w - offset) / double(zoom);
    return QMouseEvent(event->type(), p, event->screenPos(), event->button(), event->buttons(),
                       event->modifiers());
}

void MainView::mousePressEvent(QMouseEvent *event)
{
    if (!currentLayer)
        return;
    QMouseEvent imageEvent = toImageEvent(event);
    if (tool)
        tool->mousePressEvent(&imageEvent);
    QWidget::mousePressEvent(event);
}

void MainView::mouseMoveEvent(QMouseEvent *event)
{
    if (!currentLayer)
        return;
    QMouseEvent imageEvent = toImageEvent(event);
    if (tool)
        tool->mouseMoveEvent(&imageEvent);
    QWidget::mouseMoveEvent(event);
}

void MainView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!currentLayer)
        return;
    QMouseEvent imageEvent = toImageEvent(event);
    if (tool)
        tool->mouseReleaseEvent(&imageEvent);
    QWidget::mouseReleaseEvent(event);
}

void MainView::enterEvent(QEvent *)
{
    // Space and the arrow keys work as soon as the pointer is over the canvas.
    setFocus(Qt::OtherFocusReason);
}

void MainView::resizeEvent(QResizeEvent *)
{
    update();
}

void MainView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!document)
        return;

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.save();
    painter.translate(offset);
    painter.scale(zoom, zoom);
    // The exposed area in image coordinates, so layers can limit what they draw.
    const QRectF exposed = widgetToImage(QRectF(event->rect()));
    for (Layer *layer : qAsConst(layers)) {
        if (!layer->visible)
            continue;
        // Opacity is a percentage: 50 draws at 0.5.
        painter.setOpacity(float(layer->opacity) / 100.0f);
        layer->draw(&painter, exposed);
    }
    if (currentLayer && tool) {
        // The tool overlay is drawn opaque and in image coordinates, inside the same transform as
        // the layers.
        painter.setOpacity(1.0);
        tool->paint(&painter);
    }
    painter.restore();
}
