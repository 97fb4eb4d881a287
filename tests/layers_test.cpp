/*
 * Tests the layer image helpers and the guide layer. Layer::resize is checked for reusing its
 * image, converting the format and failing without losing the old image. colorBoundingRect and
 * pasteImage are run on plain ARGB32 images. GuideLayer::setLines renders each line as a repeating
 * gradient band whose two colour stops come from six draws of its random source. The tests swap in
 * counting or scripted sources to pin those colours and count the draws.
 */
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"
#include "document/ImageRegions.h"
#include "document/Layer.h"

#include <QtTest>

#include <new>

namespace {

// Hands out 1, 2, 3, ... and counts the draws.
struct CountingSource
{
    int next = 0;
    // The lambda captures this, so the CountingSource must outlive every draw made through it.
    // next ends equal to the number of draws.
    GuideLayer::RandomSource source() { return [this] { return ++next; }; }
};

// Reads each scanline as raw QRgb, so it needs a 32-bit image format; every caller passes ARGB32.
bool allPixels(const QImage &image, QRgb value)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != value)
                return false;
    }
    return true;
}

// Rounding in the gradient is allowed for the colour channels, but alpha must match exactly.
bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance
        && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance
        && qAlpha(actual) == qAlpha(expected);
}

} // namespace

class LayersTest : public QObject
{
    Q_OBJECT

private slots:
    void resize_reusesOnlyMatchingArgbImage();
    void resize_unallocatableThrowsAndKeepsImage();
    void colorBoundingRect_data();
    void colorBoundingRect();
    void pasteImage_copiesWithoutBlending();
    void guideLayer_startsWhiteWithOpacity20();
    void guideLayer_coloursFollowDrawOrder();
    void guideLayer_zeroLengthLineStillDrawsSix();
    void guideLayer_bandsRepeatPastTheAxis();
    void guideLayer_manyLinesAreTransparent();
    void guideLayer_everyRenderDrawsAnew();
};

// A same-size resize keeps the very same QImage, clears it to 0 and nulls bounds. An RGB32 image
// of the right size is replaced by a cleared ARGB32 one.
void LayersTest::resize_reusesOnlyMatchingArgbImage()
{
    Layer layer;
    QCOMPARE(layer.opacity, 100);
    QVERIFY(layer.visible);
    layer.resize(8, 6);
    QImage *first = layer.image;
    first->fill(0xFF123456);
    layer.bounds = QRect(1, 1, 2, 2);
    layer.resize(8, 6);
    QCOMPARE(layer.image, first);
    QVERIFY(allPixels(*layer.image, 0));
    QVERIFY(layer.bounds.isNull());

    delete layer.image;
    layer.image = new QImage(8, 6, QImage::Format_RGB32);
    layer.resize(8, 6);
    QCOMPARE(layer.image->format(), QImage::Format_ARGB32);
    QVERIFY(allPixels(*layer.image, 0));
}

// Resize throws bad_alloc instead of keeping a null image, and the layer keeps its old 4x4 image
// pointer.
void LayersTest::resize_unallocatableThrowsAndKeepsImage()
{
    Layer layer;
    layer.resize(4, 4);
    QImage *kept = layer.image;
    // A row of this width overflows QImage's size limits: it returns a null image.
    QVERIFY_EXCEPTION_THROWN(layer.resize(600000000, 1), std::bad_alloc);
    QCOMPARE(layer.image, kept);
    QCOMPARE(layer.image->size(), QSize(4, 4));
}

// Expected rects are built from two corners, so both matching pixels count as inside. Region (5,
// 5, 10, 5) spans x 5..14 and y 5..9, so in "outside region ignored" only (10, 6) counts. With no
// match the result is a null QRect.
void LayersTest::colorBoundingRect_data()
{
    QTest::addColumn<QVector<QPoint>>("matches");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QRect>("expected");
    const QRect all(0, 0, 20, 12);
    QTest::newRow("none") << QVector<QPoint>{} << all << QRect();
    QTest::newRow("single pixel") << QVector<QPoint>{QPoint(5, 7)} << all
                                  << QRect(QPoint(5, 7), QPoint(5, 7));
    QTest::newRow("spread") << QVector<QPoint>{QPoint(3, 9), QPoint(17, 2), QPoint(0, 11)} << all
                            << QRect(QPoint(0, 2), QPoint(17, 11));
    QTest::newRow("outside region ignored")
        << QVector<QPoint>{QPoint(1, 1), QPoint(10, 6), QPoint(19, 11)} << QRect(5, 5, 10, 5)
        << QRect(QPoint(10, 6), QPoint(10, 6));
    QTest::newRow("region edges count")
        << QVector<QPoint>{QPoint(5, 5), QPoint(14, 9)} << QRect(5, 5, 10, 5)
        << QRect(QPoint(5, 5), QPoint(14, 9));
}

void LayersTest::colorBoundingRect()
{
    QFETCH(QVector<QPoint>, matches);
    QFETCH(QRect, region);
    QFETCH(QRect, expected);
    QImage image(20, 12, QImage::Format_ARGB32);
    image.fill(0x80FF0000);   // red but translucent: not the colour
    for (const QPoint &p : matches)
        image.setPixel(p, maskColor);
    // The global qualifier is needed because the test slot has the same name.
    QCOMPARE(::colorBoundingRect(image, region, maskColor), expected);
}

// The translucent 0x40 source pixel replaces the opaque white target as is, not blended. Only the
// one pixel the rect covers changes.
void LayersTest::pasteImage_copiesWithoutBlending()
{
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(0xFFFFFFFF);
    QImage source(3, 3, QImage::Format_ARGB32);
    source.fill(0x40102030);
    pasteImage(target, source, QRect(2, 1, 1, 1));
    QCOMPARE(target.pixel(2, 1), 0x40102030u);
    QCOMPARE(target.pixel(3, 1), 0xFFFFFFFFu);
    QCOMPARE(target.pixel(2, 2), 0xFFFFFFFFu);
    QCOMPARE(target.pixel(1, 1), 0xFFFFFFFFu);
}

void LayersTest::guideLayer_startsWhiteWithOpacity20()
{
    GuideLayer layer(QSize(30, 20));
    QCOMPARE(layer.opacity, 20);
    QCOMPARE(layer.image->format(), QImage::Format_ARGB32);
    QVERIFY(layer.lines.isEmpty());
    QVERIFY(allPixels(*layer.image, 0xFFFFFFFF));
    QVERIFY(layer.bounds.isNull());
}

void LayersTest::guideLayer_coloursFollowDrawOrder()
{
    // A line drawn right to left has its normal pointing down: the gradient runs from
    // the first stop at row 0 to the second at the last row, repeating every 400 pixels.
    GuideLayer layer(QSize(40, 400));
    // The first draw, 265, must give blue 10, so draws beyond a byte are cut down to it. The first
    // three draws set blue, green and red of the top stop, and the last three set the bottom stop.
    const QVector<int> draws{255 + 10, 20, 30, 200, 210, 220};
    int index = 0;
    layer.random = [&] { return draws.at(index++); };
    layer.setLines({QLine(10, 0, 0, 0)});
    // One line takes exactly six draws.
    QCOMPARE(index, 6);
    const QRgb top = layer.image->pixel(5, 0);
    const QRgb bottom = layer.image->pixel(5, 399);
    QVERIFY2(near(top, qRgb(30, 20, 10), 2), qPrintable(QString::number(top, 16)));
    QVERIFY2(near(bottom, qRgb(220, 210, 200), 2), qPrintable(QString::number(bottom, 16)));
    // Constant along the line's direction.
    QCOMPARE(layer.image->pixel(0, 200), layer.image->pixel(39, 200));
}

void LayersTest::guideLayer_bandsRepeatPastTheAxis()
{
    // (0, 0)-(10, 0) in 200 x 100: the axis runs from (0, 0) up to (0, -200), so every
    // row lies behind its start. Padding would give all rows the first stop; repeating
    // goes on with the band before it, which ends in the second stop at row 0.
    GuideLayer layer(QSize(200, 100));
    const QVector<int> draws{10, 20, 30, 200, 210, 220};
    int index = 0;
    layer.random = [&] { return draws.at(index++); };
    layer.setLines({QLine(0, 0, 10, 0)});
    // Row y's centre lies at 1 - (y + 0.5) / 200 of the band: from (30, 20, 10) to (220, 210, 200).
    const auto at = [](double t) { return qRgb(int(30 + 190 * t), int(20 + 190 * t), int(10 + 190 * t)); };
    // Worked case: row 0 gives t = 0.9975, about (219, 209, 199); row 99 gives t = 0.5025, about
    // (125, 115, 105).
    for (const int y : {0, 50, 99}) {
        const QRgb pixel = layer.image->pixel(100, y);
        QVERIFY2(near(pixel, at(1 - (y + 0.5) / 200), 3), qPrintable(QString("row %1: %2").arg(y).arg(pixel, 0, 16)));
    }
    // The band is constant along the horizontal line's direction.
    QCOMPARE(layer.image->pixel(0, 50), layer.image->pixel(199, 50));
}

// A zero-length line still takes its six draws, so the next line's colours do not shift: two lines
// give 12.
void LayersTest::guideLayer_zeroLengthLineStillDrawsSix()
{
    GuideLayer layer(QSize(10, 10));
    CountingSource counter;
    layer.random = counter.source();
    layer.setLines({QLine(3, 3, 3, 3), QLine(0, 0, 5, 5)});
    QCOMPARE(counter.next, 12);
}

// With 256 overlapping lines the layer comes out opaque white everywhere, as if no band were
// drawn.
void LayersTest::guideLayer_manyLinesAreTransparent()
{
    GuideLayer layer(QSize(16, 16));
    QVector<QLine> lines;
    for (int i = 0; i < 256; ++i)
        lines.append(QLine(i % 16, 0, 0, i % 16));
    layer.setLines(lines);
    QVERIFY(allPixels(*layer.image, 0xFFFFFFFF));
}

// Each setLines renders again with fresh draws. The same line a second time takes draws 7 to 12
// and changes the image. An empty list brings back plain white without drawing.
void LayersTest::guideLayer_everyRenderDrawsAnew()
{
    GuideLayer layer(QSize(10, 10));
    CountingSource counter;
    layer.random = counter.source();
    const QVector<QLine> lines{QLine(0, 0, 9, 0)};
    layer.setLines(lines);
    const QImage first = *layer.image;
    layer.setLines(lines);
    QCOMPARE(counter.next, 12);
    QVERIFY(*layer.image != first);
    layer.setLines({});
    QVERIFY(allPixels(*layer.image, 0xFFFFFFFF));
    QCOMPARE(counter.next, 12);
}

QTEST_MAIN(LayersTest)
#include "layers_test.moc"
