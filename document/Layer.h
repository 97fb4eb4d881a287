#pragma once

#include "document/LayerColors.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRectF>

class MainView;
class QPainter;

// One picture plane of a document, the size of the photo. The view draws it at its
// opacity while it is visible; the layer asks the view to repaint what it changes.
class Layer : public QObject
{
    Q_OBJECT

public:
    Layer() = default;
    ~Layer() override;

    // A fully transparent ARGB32 image of that size, reused when it already is one.
    // Throws std::bad_alloc when the image cannot be allocated; the layer then keeps
    // its old image.
    void resize(int width, int height);

    // Draws the exposed part (image coordinates) onto the same rectangle of a painter
    // that the view has already mapped to image coordinates.
    virtual void draw(QPainter *painter, const QRectF &exposed);

    // Stores the flag only: whoever switches layers has the view repaint.
    virtual void setVisible(bool visible);

    MainView *view = nullptr;   // set by the view while it shows the layer
    bool visible = true;
    QImage *image = nullptr;    // owned
    QRect bounds;               // painted content; null while nothing is painted
    int opacity = 100;          // percent

signals:
    void changed();

public slots:
    virtual void update() {}
};
