/*
 * Paints the scene back to front with QPainter and then adds noise pixel by pixel. The generator's
 * seed is fixed, so the same size always yields the same pixels.
 */
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

// A landscape that behaves like a photo for the tools: a graded, slightly noisy
// sky, a sun, layered hills, a lake, a house and a few trees, with sensor-like
// noise over everything, so colour regions have soft, uneven edges.
inline QImage syntheticPhoto(int width, int height)
{
    // RGB32 lets the noise loop treat each scan line as QRgb words; no fill is needed because the
    // sky covers the whole rectangle.
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width, h = height;

    // The gradient ends at 60% of the height, and everything below that keeps its last colour.
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(70, 120, 190));
    sky.setColorAt(1, QColor(185, 210, 235));
    p.fillRect(photo.rect(), sky);

    QRadialGradient sun(w * 0.78, h * 0.18, h * 0.09);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.6, QColor(255, 235, 170));
    // A transparent last stop means only the sun's disk changes when the whole rectangle is
    // filled.
    sun.setColorAt(1, QColor(255, 235, 170, 0));
    p.fillRect(photo.rect(), sun);

    const QColor hillColors[] = {QColor(110, 130, 120), QColor(80, 120, 70), QColor(60, 100, 45)};
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hill;
        // The bases lie at 0.45h, 0.53h and 0.61h; later layers cover earlier ones, so nearer
        // hills sit lower and darker.
        const double base = h * (0.45 + 0.08 * layer);
        hill.moveTo(0, h);
        for (int i = 0; i <= 64; ++i) {
            const double x = w * i / 64.0;
            // Two sine waves across the 65 points make the ridge, moving it up to 0.09h above its
            // base.
            hill.lineTo(x, base - h * 0.06 * std::sin(i * 0.35 + layer * 1.7)
                               - h * 0.03 * std::sin(i * 1.1 + layer));
        }
        hill.lineTo(w, h);
        p.fillPath(hill, hillColors[layer]);
    }

    QLinearGradient lake(0, h * 0.72, 0, h);
    lake.setColorAt(0, QColor(90, 130, 170));
    lake.setColorAt(1, QColor(40, 70, 100));
    p.fillRect(QRectF(w * 0.05, h * 0.74, w * 0.55, h * 0.2), lake);

    // The house: the object a user would paint out.
    const QRectF wall(w * 0.66, h * 0.55, w * 0.12, h * 0.13);
    p.fillRect(wall, QColor(200, 170, 130));
    QPolygonF roof;
    roof << QPointF(wall.left() - w * 0.01, wall.top()) << QPointF(wall.center().x(), wall.top() - h * 0.07)
         << QPointF(wall.right() + w * 0.01, wall.top());
    // Without a pen, the roof and the tree crowns get no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 50, 40));
    p.drawPolygon(roof);
    p.fillRect(QRectF(wall.left() + wall.width() * 0.4, wall.top() + wall.height() * 0.45,
                      wall.width() * 0.2, wall.height() * 0.55), QColor(90, 60, 40));

    for (int t = 0; t < 7; ++t) {
        // The trees span x from 0.08w to 0.53w, and their tops cycle through 0.62h, 0.635h and
        // 0.65h.
        const double x = w * (0.08 + 0.075 * t), y = h * (0.62 + 0.015 * (t % 3));
        p.fillRect(QRectF(x - w * 0.003, y, w * 0.006, h * 0.08), QColor(80, 55, 35));
        p.setBrush(QColor(35 + 5 * t, 80 + 4 * t, 35));
        p.drawEllipse(QPointF(x, y), w * 0.022, h * 0.05);
    }
    // The painter is ended before scanLine writes to the pixels directly.
    p.end();

    // Sensor noise, row by row.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // bounded(9) gives 0 to 8, so each offset is -4 to 4; the same offset goes to all
            // three channels, and qBound keeps each one within 0 to 255.
            const int n = int(random.bounded(9u)) - 4;
            const QRgb c = row[x];
            row[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                          qBound(0, qBlue(c) + n, 255));
        }
    }
    return photo;
}
