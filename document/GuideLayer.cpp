/*
 * Renders the guide lines into the layer's image for the fill. Each render fills the image white,
 * then for each line paints the whole image with a repeating two-colour gradient that runs along
 * the line's normal. Each band's alpha is an equal share of 255, and its colours come from fresh
 * draws of the random source.
 */
#include "document/GuideLayer.h"

#include "view/MainView.h"

#include <QColor>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

int component(int random)
{
    // Maps a draw to 0..254 through unsigned modulo, so 300 gives 45.
    return int(unsigned(random) % 255u);
}

// One band pattern: constant along the line, repeating every repeatLength pixels
// along its normal.
QLinearGradient bandGradient(const QLine &line, int repeatLength, int alpha,
                             const GuideLayer::RandomSource &random)
{
    const QLineF axisLine = QLineF(line).normalVector();
    QLineF axis = axisLine;
    // A line whose two ends coincide has a null normal; that normal is left null rather than
    // stretched.
    if (!axis.isNull())
        axis.setLength(repeatLength);
    // The draws keep this order: blue, green, red of the first stop, then of the second.
    const int r1 = random(), r2 = random(), r3 = random();
    const int r4 = random(), r5 = random(), r6 = random();
    QLinearGradient gradient(axis.p1(), axis.p2());
    gradient.setColorAt(0, QColor(component(r3), component(r2), component(r1), alpha));
    gradient.setColorAt(1, QColor(component(r6), component(r5), component(r4), alpha));
    gradient.setSpread(QGradient::RepeatSpread);
    return gradient;
}

} // namespace

GuideLayer::GuideLayer(const QSize &size)
    : random([] { return std::rand(); })
{
    resize(size.width(), size.height());
    render(true);
    opacity = 20;
}

void GuideLayer::setLines(const QVector<QLine> &lines)
{
    this->lines = lines;
    render(true);
    if (view)
        view->updateImageRect(QRect());
}

void GuideLayer::draw(QPainter *, const QRectF &)
{
}

void GuideLayer::render(bool)
{
    image->fill(0xFFFFFFFF);
    if (lines.isEmpty())
        return;
    // An equal share of full opacity per line: three lines get 85 each.
    const int alpha = 255 / lines.size();
    // The longer side of the image, so that one period of the pattern is at least as long as
    // either side.
    const int repeatLength = std::max(image->width(), image->height());
    QPainter painter(image);
    for (const QLine &line : lines)
        painter.fillRect(image->rect(), QBrush(bandGradient(line, repeatLength, alpha, random)));
}
