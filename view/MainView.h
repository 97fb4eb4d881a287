#pragma once

#include <QFontMetrics>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <cmath>

class Document;
class Layer;
class LayerTool;
class MoveTool;

// The canvas: shows a document's layers at a zoom factor and pan offset.
// A widget point w and an image point p are related by w = offset + zoom * p.
class MainView : public QWidget
{
    Q_OBJECT

public:
    explicit MainView(QWidget *parent = nullptr);
    ~MainView() override;

    // Attaches a document's layers (photo, mask, donor, guides) or, with null,
    // detaches everything. Detach the old document before attaching a new one.
    virtual void setDocument(Document *doc);
    void addLayer(Layer *layer);
    void removeLayer(Layer *layer);
    void clearLayers();

    void setTool(LayerTool *newTool);
    void setCurrentLayer(Layer *layer);
    void selectMoveTool();

    // The one place where the zoom changes; an anchor of (0, 0) means the view's centre.
    void setZoomFactor(float factor, const QPoint &anchor);
    void centerImage();

    // Schedules a repaint of the widget area that shows an image rectangle;
    // an invalid rectangle (the null one included) repaints the whole view.
    // Inline so that layers and tools can ask for repaints without linking the view.
    void updateImageRect(const QRect &rect)
    {
        if (!rect.isValid()) {
            update();
            return;
        }
        const qreal left = zoom * rect.left() + offset.x();
        const qreal top = zoom * rect.top() + offset.y();
        const qreal right = zoom * (rect.left() + rect.width()) + offset.x();
        const qreal bottom = zoom * (rect.top() + rect.height()) + offset.y();
        update(QRectF(left, top, right - left, bottom - top).toRect());
    }

    // Maps both corners of a widget rectangle into image coordinates.
    QRectF widgetToImage(const QRectF &rect) const
    {
        return QRectF((rect.topLeft() - offset) / zoom, (rect.bottomRight() - offset) / zoom);
    }

    // Side, in image pixels, of the square editing handles: about two average
    // character widths of the view's font on screen at every zoom.
    int handleSize() const
    {
        const float width = float(2 * fontMetrics().averageCharWidth());
        return int(std::ceil(width / zoom));
    }

public slots:
    void zoomIn();
    void zoomOut();
    void normalSize();
    void zoomToFit();

signals:
    void zoomFactorChanged(float factor);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize photoSize() const;
    void replaceTool(LayerTool *newTool);
    void takeToolCursor();
    // Builds the event the tool sees: the same event with its position in image coordinates.
    QMouseEvent toImageEvent(const QMouseEvent *event) const;

public:
    float zoom = 1.0f;                 // widget pixels per image pixel, 0.0625 to 16
    QPointF offset;                    // widget position of the image's top-left corner
    Layer *currentLayer = nullptr;     // the layer the tools edit; null: tools get no input
    LayerTool *tool = nullptr;         // the current editing tool
    Document *document = nullptr;      // the document shown
    QList<Layer *> layers;             // drawn bottom first
    MoveTool *moveTool = nullptr;      // the view's own panning tool, owned
    LayerTool *savedTool = nullptr;    // restored when a temporary pan ends
};
