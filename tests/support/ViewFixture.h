#pragma once

#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"
#include "document/Scribble.h"
#include "view/MainView.h"

#include <QImage>

#include <memory>

// A view of a given size showing a fresh document whose photo is a plain colour
// (or the given image). The view is not shown: painting is checked with grab().
struct ViewFixture
{
    explicit ViewFixture(const QSize &photoSize = QSize(200, 100), const QSize &viewSize = QSize(400, 300),
                         QRgb photoColor = 0xFF808080)
    {
        auto *photo = new QImage(photoSize, QImage::Format_RGB32);
        photo->fill(photoColor);
        init(photo, viewSize);
    }

    ViewFixture(const QImage &photo, const QSize &viewSize)
    {
        init(new QImage(photo), viewSize);
    }

    // Tools made by a test die before the fixture; the view must not call them.
    ~ViewFixture()
    {
        view->tool = nullptr;
        view->savedTool = nullptr;
        view->setDocument(nullptr);
        view.reset();
        document.reset();
    }

    void init(QImage *photo, const QSize &viewSize)
    {
        document = std::make_unique<Document>(photo);
        view = std::make_unique<MainView>();
        view->resize(viewSize);
        view->setDocument(document.get());
    }

    // Places the photo's top-left corner and the scale directly.
    void place(float zoom, const QPointF &offset)
    {
        view->zoom = zoom;
        view->offset = offset;
    }

    // The widget point that shows an image point.
    QPointF widgetPoint(const QPointF &imagePoint) const
    {
        return view->offset + imagePoint * double(view->zoom);
    }

    std::unique_ptr<Document> document;
    std::unique_ptr<MainView> view;
};
