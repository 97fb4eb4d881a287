#include "document/Donor.h"

#include "document/LassoAction.h"
#include "document/ParallelBands.h"
#include "document/ScribbleAction.h"
#include "view/MainView.h"

#include <QRegion>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Clears the donor pixels of [left, right] that the mask row marks.
void clearRowUnderMask(const QRgb *maskRow, QRgb *donorRow, int left, int right)
{
    int x = left;
#ifdef __SSE2__
    const __m128i red = _mm_set1_epi32(int(maskColor));
    for (; x + 3 <= right; x += 4) {
        const __m128i under = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(maskRow + x)), red);
        auto *out = reinterpret_cast<__m128i *>(donorRow + x);
        _mm_storeu_si128(out, _mm_andnot_si128(under, _mm_loadu_si128(out)));
    }
#endif
    for (; x <= right; ++x) {
        if (maskRow[x] == maskColor)
            donorRow[x] = 0;
    }
}

// The pixels a polygon's points span; empty without points.
QRect areaOf(const QPolygon &points)
{
    return points.isEmpty() ? QRect() : points.boundingRect();
}

} // namespace

Donor::Donor(Scribble *mask)
    : Scribble(mask->image->size())
    , mask(mask)
    , autoAction(new LassoAction(donorColor))
{
    connect(mask, &Scribble::changed, this, &Donor::maskChanged);
}

Donor::~Donor()
{
    delete autoAction;
}

void Donor::render(bool clear)
{
    Scribble::render(clear);
    maskChangedUnseen = QRegion();
    clearUnderMask(image->rect());
}

void Donor::renderRegion(const QRegion &region)
{
    if (wholeRenders) {
        render(true);
        return;
    }
    const QRegion area = region + maskChangedUnseen;
    maskChangedUnseen = QRegion();
    Scribble::renderRegion(area);
    clearUnderMask(area);
}

void Donor::renderAdded(const ScribbleAction *action)
{
    renderRegion(action->boundingRect().normalized());
}

void Donor::maskChanged()
{
    if (!mask->actions.isEmpty() && actions.isEmpty())
        addAction(autoAction);
    if (actions.size() != 1) {
        maskChangedUnseen += mask->renderedRect;
        return;
    }
    const QPolygon before = autoAction->points;
    rebuildAutoRect();
    QRegion changed(mask->renderedRect);
    // The automatic stroke, when it is the one listed, is a filled rectangle: where
    // the old and the new one overlap it stays as green as it was.
    if (actions.first() == autoAction)
        changed += QRegion(areaOf(before)).xored(areaOf(autoAction->points));
    renderRegion(changed);
    if (view)
        view->updateImageRect(QRect());
}

// The mask's bounds widened by the mask's own width left and right and by a tenth of
// its height above and below, cut at the image edges.
void Donor::rebuildAutoRect()
{
    autoAction->points.clear();
    const QRect r = mask->bounds;
    if (r.right() < r.left() || r.bottom() < r.top())
        return;
    const int w = r.right() - r.left() + 1;
    const int g = (r.bottom() - r.top() + 1) / 10;
    const int left = std::max(0, r.left() - w);
    const int top = std::max(0, r.top() - g);
    const int right = std::min(image->width() - 1, r.right() + w);
    const int bottom = std::min(image->height() - 1, r.bottom() + g);
    autoAction->points << QPoint(left, top) << QPoint(right, top) << QPoint(right, bottom)
                       << QPoint(left, bottom);
}

void Donor::clearUnderMask(const QRegion &region)
{
    const QRect &b = mask->bounds;
    if (b.right() < b.left() || b.bottom() < b.top())
        return;
    const QRegion area = region & b;
    if (area.isEmpty())
        return;
    // Mask strokes paint only inside their rectangles, so red lies nowhere else; the
    // strokes of a large mask usually cover far less than its bounds.
    QRegion strokes;
    for (const ScribbleAction *action : qAsConst(mask->actions))
        strokes += action->boundingRect().normalized();
    const QRegion marked = strokes & area;
    // The mask's bounds lie on the photo (clamped at render), so the rows are safe.
    const uchar *const maskPixels = mask->image->constBits();
    const qsizetype maskBytesPerLine = mask->image->bytesPerLine();
    uchar *const donorPixels = image->bits();
    const qsizetype donorBytesPerLine = image->bytesPerLine();
    ParallelBands::forEachRowSpan(marked, ParallelBands::rowsWorthAThread, [&](int y, int left, int right) {
        clearRowUnderMask(reinterpret_cast<const QRgb *>(maskPixels + y * maskBytesPerLine),
                          reinterpret_cast<QRgb *>(donorPixels + y * donorBytesPerLine), left, right);
    });
}
