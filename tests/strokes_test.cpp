/*
 * Tests the stroke actions one at a time: the marker, the lasso and the bitmap action are each
 * built with chosen points or pixels, painted into small ARGB images through a fresh QPainter, and
 * checked pixel by pixel or by their reported rectangles. The bitmap test draws the same bitmap
 * with QPainter::drawImage under the same transform and clip, and requires identical images. It
 * also checks how many bytes the action holds. The JSON tests write actions into objects and read
 * them back into a marker with another width and colour. No test shares state with another.
 */
#include "document/LassoAction.h"
#include "document/LayerColors.h"
#include "document/MarkerAction.h"
#include "document/ScribbleImageAction.h"

#include <QJsonArray>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Every pixel starts at 0, so a later comparison with 0u means the pixel was never touched.
QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(0);
    return image;
}

// Paints a stroke the way a stroke layer does: a fresh painter in its default state.
void paintInto(QImage &image, const ScribbleAction &action)
{
    // The painter ends when it goes out of scope at the closing brace, so the caller reads
    // finished pixels.
    QPainter painter(&image);
    action.paint(&painter);
}

} // namespace

class StrokesTest : public QObject
{
    Q_OBJECT

private slots:
    void markerBoundingRect_data();
    void markerBoundingRect();
    void markerPaintLastSegment();
    void markerFewerThanTwoPointsPaintNothing();
    void eraserLeavesFullyTransparentPixels_data();
    void eraserLeavesFullyTransparentPixels();
    void lassoOddEvenFillKeepsOutline();
    void lassoBoundingRect();
    void imageActionStretchesIntoRect();
    void imageActionDrawsAsItsBitmap_data();
    void imageActionDrawsAsItsBitmap();
    void json_writesMarkerForm();
    void json_readRestoresPointsOnly();
};

// The expected rows grow the points' bounds by half the width (integer division) plus 2 on each
// side: width 7 gives 3 + 2 = 5, so x 10..30 becomes 5..35; widths 1 and 0 both give 2; width 40
// gives 22. Fewer than two distinct points give a null rectangle.
void StrokesTest::markerBoundingRect_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<QRect>("expected");
    const QPolygon line(QVector<QPoint>{QPoint(10, 20), QPoint(30, 25)});
    QTest::newRow("width 7") << 7 << line << QRect(QPoint(5, 15), QPoint(35, 30));
    QTest::newRow("width 1") << 1 << line << QRect(QPoint(8, 18), QPoint(32, 27));
    QTest::newRow("width 0") << 0 << line << QRect(QPoint(8, 18), QPoint(32, 27));
    QTest::newRow("width 40") << 40 << line << QRect(QPoint(-12, -2), QPoint(52, 47));
    QTest::newRow("coinciding points") << 40 << QPolygon(QVector<QPoint>{QPoint(4, 4), QPoint(4, 4)}) << QRect();
    QTest::newRow("one point") << 40 << QPolygon(QVector<QPoint>{QPoint(4, 4)}) << QRect();
    QTest::newRow("no points") << 40 << QPolygon() << QRect();
}

void StrokesTest::markerBoundingRect()
{
    QFETCH(int, width);
    QFETCH(QPolygon, points);
    QFETCH(QRect, expected);
    MarkerAction marker(width, maskColor);
    marker.points = points;
    QCOMPARE(marker.boundingRect(), expected);
}

void StrokesTest::markerPaintLastSegment()
{
    MarkerAction marker(6, maskColor);
    marker.points << QPoint(50, 50) << QPoint(10, 10) << QPoint(4, 20);
    QImage image = transparentImage(60, 60);
    QPainter painter(&image);
    const QRect touched = marker.paintLastSegment(&painter);
    // Painting must end before the image's pixels are read.
    painter.end();
    // Only the segment (10,10)-(4,20) counts, with the same margin as the whole stroke: 6 / 2 + 2
    // = 5, so x 4..10 becomes -1..15 and y 10..20 becomes 5..25.
    QCOMPARE(touched, QRect(QPoint(-1, 5), QPoint(15, 25)));
    QCOMPARE(image.pixel(7, 15), maskColor);   // on the newest segment
    QCOMPARE(image.pixel(30, 30), 0u);         // on the older one: not painted
    // Everything painted lies inside the reported rectangle.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0)
                QVERIFY(touched.contains(x, y));

    // A single point has no last segment, so the result is null whether or not there is a painter.
    MarkerAction single(6, maskColor);
    single.points << QPoint(3, 3);
    QPainter other(&image);
    QCOMPARE(single.paintLastSegment(&other), QRect());
    QCOMPARE(single.paintLastSegment(nullptr), QRect());
}

void StrokesTest::markerFewerThanTwoPointsPaintNothing()
{
    MarkerAction marker(10, maskColor);
    marker.points << QPoint(5, 5);
    QImage image = transparentImage(10, 10);
    paintInto(image, marker);
    // A fresh transparent image is the reference, so any painted pixel fails the comparison.
    QCOMPARE(image, transparentImage(10, 10));
    marker.paint(nullptr);   // no painter: nothing, no crash
}

void StrokesTest::eraserLeavesFullyTransparentPixels_data()
{
    QTest::addColumn<bool>("lasso");
    QTest::newRow("marker") << false;
    QTest::newRow("lasso") << true;
}

void StrokesTest::eraserLeavesFullyTransparentPixels()
{
    QFETCH(bool, lasso);
    QImage image(20, 20, QImage::Format_ARGB32);
    // The image starts fully covered, so a zero pixel afterwards can only come from the eraser.
    image.fill(maskColor);
    if (lasso) {
        LassoAction eraser(eraserColor);
        eraser.points << QPoint(2, 2) << QPoint(12, 2) << QPoint(12, 12) << QPoint(2, 12);
        paintInto(image, eraser);
    } else {
        MarkerAction eraser(6, eraserColor);
        eraser.points << QPoint(2, 7) << QPoint(12, 7);
        paintInto(image, eraser);
    }
    QCOMPARE(image.pixel(7, 7), 0u);   // cleared, not painted white
    // (18,18) lies outside both the 6-wide marker along y = 7 and the lasso's square, so it keeps
    // its colour.
    QCOMPARE(image.pixel(18, 18), maskColor);
}

void StrokesTest::lassoOddEvenFillKeepsOutline()
{
    // An outer and an inner square traced as one polygon: the inner square is covered
    // twice and stays empty under the odd-even rule, but its edges are outlined.
    LassoAction lasso(donorColor);
    lasso.points << QPoint(0, 0) << QPoint(40, 0) << QPoint(40, 40) << QPoint(0, 40)
                 << QPoint(0, 0) << QPoint(10, 10) << QPoint(30, 10) << QPoint(30, 30)
                 << QPoint(10, 30) << QPoint(10, 10);
    QImage image = transparentImage(50, 50);
    paintInto(image, lasso);
    QCOMPARE(image.pixel(5, 20), donorColor);    // between the squares: filled
    QCOMPARE(image.pixel(20, 20), 0u);           // inside the inner square: not filled
    QCOMPARE(image.pixel(10, 20), donorColor);   // the inner square's outline
    QCOMPARE(image.pixel(40, 20), donorColor);   // the outer outline
    QCOMPARE(image.pixel(45, 20), 0u);

    // A lasso of one point encloses nothing and paints nothing.
    LassoAction tooShort(donorColor);
    tooShort.points << QPoint(5, 5);
    QImage untouched = transparentImage(10, 10);
    paintInto(untouched, tooShort);
    QCOMPARE(untouched, transparentImage(10, 10));
}

void StrokesTest::lassoBoundingRect()
{
    LassoAction lasso(maskColor);
    // Unlike the marker, the lasso adds no margin: the three points' extremes give exactly
    // (4,3)-(20,15).
    QCOMPARE(lasso.boundingRect(), QRect());
    lasso.points << QPoint(4, 9) << QPoint(20, 3) << QPoint(7, 15);
    QCOMPARE(lasso.boundingRect(), QRect(QPoint(4, 3), QPoint(20, 15)));
}

void StrokesTest::imageActionStretchesIntoRect()
{
    QImage bitmap(2, 2, QImage::Format_ARGB32);
    bitmap.fill(0);
    bitmap.setPixel(1, 1, maskColor);
    // The 2x2 bitmap is stretched into an 8x8 rectangle, so each source pixel covers 4x4 target
    // pixels.
    const ScribbleImageAction action(bitmap, QRect(10, 10, 8, 8));
    QCOMPARE(action.boundingRect(), QRect(10, 10, 8, 8));
    QImage image = transparentImage(30, 30);
    paintInto(image, action);
    // Source pixel (1,1) lands on 14..17 in both axes, so (16,16) carries it, (11,11) falls on
    // transparent source pixel (0,0), and (20,20) lies outside the rectangle.
    QCOMPARE(image.pixel(16, 16), maskColor);   // the bitmap's corner pixel, scaled up
    QCOMPARE(image.pixel(11, 11), 0u);
    QCOMPARE(image.pixel(20, 20), 0u);
}

void StrokesTest::imageActionDrawsAsItsBitmap_data()
{
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<QRect>("clip");      // null: no clip
    QTest::addColumn<bool>("twoColours");
    QTest::addColumn<bool>("translucentUnder");   // otherwise what stroke layers hold

    QTest::newRow("opaque") << maskColor << QRect(5, 7, 37, 21) << QPoint() << QRect() << false << false;
    QTest::newRow("past the edges") << donorColor << QRect(-9, 30, 37, 21) << QPoint() << QRect() << false << false;
    QTest::newRow("clipped") << maskColor << QRect(5, 7, 37, 21) << QPoint() << QRect(12, 3, 15, 18) << false << false;
    QTest::newRow("shifted painter") << maskColor << QRect(5, 7, 37, 21) << QPoint(4, -3) << QRect(0, 0, 30, 30)
                                     << false << false;
    QTest::newRow("translucent colour") << 0x80FF0000u << QRect(5, 7, 37, 21) << QPoint() << QRect() << false << false;
    QTest::newRow("stretched") << maskColor << QRect(5, 7, 50, 30) << QPoint() << QRect() << false << false;
    QTest::newRow("over translucent pixels") << maskColor << QRect(5, 7, 37, 21) << QPoint() << QRect() << false
                                             << true;
    QTest::newRow("two colours") << maskColor << QRect(5, 7, 37, 21) << QPoint() << QRect(8, 8, 20, 20) << true << false;
}

// However the bitmap is held, painting it gives what drawing the bitmap gives, over
// content of every kind, and a one-colour bitmap keeps one bit per pixel.
void StrokesTest::imageActionDrawsAsItsBitmap()
{
    QFETCH(QRgb, color);
    QFETCH(QRect, rect);
    QFETCH(QPoint, shift);
    QFETCH(QRect, clip);
    QFETCH(bool, twoColours);
    // A fixed seed makes the bitmap and the content under it the same on every run.
    QRandomGenerator random(4);
    QImage bitmap(37, 21, QImage::Format_ARGB32);
    bitmap.fill(0);
    // Random pixels, and every fourth row full or empty, so that whole bytes of bits are too.
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // Rows 0, 8 and 16 are fully set and rows 4, 12 and 20 fully empty. The other rows
            // take random pixels.
            const bool set = y % 4 == 0 ? y % 8 == 0 : random.bounded(2);
            if (set)
                bitmap.setPixel(x, y, twoColours && x > 20 ? donorColor : color);
        }
    }
    QFETCH(bool, translucentUnder);
    QImage under(64, 48, QImage::Format_ARGB32);
    // Transparent, the mask colour, and one other opaque colour.
    const QRgb kinds[] = {0, maskColor, 0xFF123456};
    for (int y = 0; y < under.height(); ++y) {
        for (int x = 0; x < under.width(); ++x)
            under.setPixel(x, y, translucentUnder ? random.generate() : kinds[random.bounded(3)]);
    }
    const ScribbleImageAction action(bitmap, rect);
    QImage expected = under;
    QImage actual = under;
    // Both images get the same translation and clip. Only the drawing call differs, so any
    // difference comes from the action.
    for (QImage *image : {&expected, &actual}) {
        QPainter painter(image);
        painter.translate(shift);
        if (!clip.isNull())
            painter.setClipRect(clip);
        if (image == &expected)
            painter.drawImage(rect, bitmap, bitmap.rect());
        else
            action.paint(&painter);
    }
    QVERIFY(actual == expected);
    QVERIFY(action.image() == bitmap);
    // A one-bit image pads each row to 32 bits: (37 + 31) / 32 = 2 words of 4 bytes, so 8 bytes ×
    // 21 rows = 168. A two-colour bitmap is held as the full ARGB image of 37 × 4 × 21 = 3108
    // bytes.
    const qint64 bitsHeld = qint64((bitmap.width() + 31) / 32 * 4) * bitmap.height();
    QCOMPARE(action.heldBytes(), twoColours ? bitmap.sizeInBytes() : bitsHeld);
}

void StrokesTest::json_writesMarkerForm()
{
    MarkerAction marker(12, maskColor);
    marker.points << QPoint(1, 2) << QPoint(-3, 4);
    // A key already present must survive the write, so write adds keys rather than replacing the
    // object.
    QJsonObject json{{QStringLiteral("Other"), 1}};
    marker.write(json);
    QCOMPARE(json.value("Type").toString(), QStringLiteral("Marker"));
    QCOMPARE(json.value("Color").toString(), QStringLiteral("#ff0000"));
    QCOMPARE(json.value("LineWidth").toInt(), 12);
    QCOMPARE(json.value("Other").toInt(), 1);
    const QJsonArray points = json.value("Points").toArray();
    QCOMPARE(points.size(), 2);
    QCOMPARE(points.at(1).toObject().value("x").toInt(), -3);
    QCOMPARE(points.at(1).toObject().value("y").toInt(), 4);

    LassoAction lasso(donorColor);
    lasso.points << QPoint(5, 6);
    QJsonObject lassoJson;
    lasso.write(lassoJson);
    // A lasso writes the same type name as a marker, with its own colour, and leaves out the line
    // width.
    QCOMPARE(lassoJson.value("Type").toString(), QStringLiteral("Marker"));
    QCOMPARE(lassoJson.value("Color").toString(), QStringLiteral("#00ff00"));
    QVERIFY(!lassoJson.contains("LineWidth"));
}

void StrokesTest::json_readRestoresPointsOnly()
{
    LassoAction lasso(donorColor);
    lasso.points << QPoint(5, 6) << QPoint(7, 8);
    QJsonObject json;
    lasso.write(json);
    QJsonArray points = json.value("Points").toArray();
    points.append(QJsonObject{{"x", 1.5}});   // non-integral x, missing y: both read as 0
    json.insert("Points", points);

    // The marker's own width, colour and old point differ from the lasso's, so the test shows
    // which fields read replaces.
    MarkerAction marker(9, eraserColor);
    marker.points << QPoint(100, 100);
    marker.read(json);
    // The old point (100,100) is gone, so read replaces the points rather than appending to them.
    QCOMPARE(marker.points, (QPolygon(QVector<QPoint>{QPoint(5, 6), QPoint(7, 8), QPoint(0, 0)})));
    // Width and colour keep the marker's values, not those written by the lasso.
    QCOMPARE(marker.width, 9);
    QCOMPARE(marker.color, eraserColor);
}

// The test class is declared in this file, so its meta-object code comes from the included moc
// file.
QTEST_MAIN(StrokesTest)
#include "strokes_test.moc"
