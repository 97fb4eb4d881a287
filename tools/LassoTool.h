#pragma once

#include "tools/LayerTool.h"

#include <QPointer>
#include <QPolygon>
#include <QRect>

class Document;
class LassoAction;
class Scribble;

// Free-hand lasso: the outline dragged with the left button becomes one filled
// polygon stroke at the release. Until then only the overlay shows it.
class LassoTool : public LayerTool
{
    Q_OBJECT

public:
    explicit LassoTool(MainView *view);
    ~LassoTool() override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paint(QPainter *painter) override;
    void finishGesture() override;
    void dropGesture() override;

    LassoAction *current = nullptr;   // the polygon being made, owned until pushed

protected:
    // Starts a polygon on the view's current stroke layer; false if there is none.
    bool startPolygon(const QPoint &first);
    // Pushes the polygon on the layer and document it was started on; a
    // polygon whose document has gone is dropped instead.
    void recordPolygon();
    void deletePolygon();
    bool polygonBelongsToView() const;
    // The image rectangle holding the points, grown by the overlay pen's margin.
    QRect repaintRect(const QPolygon &points) const;
    QPen overlayPen(int width) const;

    QPointer<Scribble> polygonLayer;
    QPointer<Document> polygonDocument;
};
