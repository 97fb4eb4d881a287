#include "support/InputEvents.h"
#include "support/IsolatedSettings.h"
#include "support/LayerChecks.h"
#include "support/ViewFixture.h"

#include "document/ScribbleImageAction.h"
#include "document/Settings.h"
#include "tools/MagicWandTool.h"

#include <QPainter>
#include <QtTest>

#include <climits>
#include <memory>

using namespace InputEvents;

namespace {

const QRgb background = 0xFF000000;
const QRgb squareColor = qRgb(200, 50, 50);

// A black 60 x 40 photo with a 10 x 10 square at (20, 10).
QImage squarePhoto()
{
    QImage photo(60, 40, QImage::Format_RGB32);
    photo.fill(background);
    QPainter(&photo).fillRect(20, 10, 10, 10, QColor(squareColor));
    return photo;
}

const ScribbleImageAction *bitmapAt(const Scribble *layer, int index)
{
    return dynamic_cast<const ScribbleImageAction *>(layer->actions.at(index));
}

} // namespace

class MagicWandTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selection_data();
    void selection();
    void selection_paintsToolColourOnly();
    void pressesThatSelectNothing();
    void donorMode_greenInDonorAndOneUndoStep();
    void tolerance_fromSettingsAndNegativeIsSafe();
    void matRegionToImage_readsRowsThroughStep();
    void matRegionToImage_emptyRectangle();

private:
    std::unique_ptr<IsolatedSettings> settings;
};

// The tool reads its tolerance from the settings.
void MagicWandTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
}

void MagicWandTest::cleanup()
{
    settings.reset();
}

void MagicWandTest::selection_data()
{
    QTest::addColumn<QImage>("photo");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QRect>("stroke");

    // The square grown by 2 on every side, less its last column and row.
    QTest::newRow("square") << squarePhoto() << QPoint(24, 14) << 30 << QRect(18, 8, 13, 13);

    // Neighbours 20 apart: 220 is within 30 of the seed's 200, 240 is not, although
    // it is within 30 of its neighbour.
    QImage ramp = squarePhoto();
    QPainter(&ramp).fillRect(30, 10, 1, 10, QColor(220, 50, 50));
    QPainter(&ramp).fillRect(31, 10, 1, 10, QColor(240, 50, 50));
    QTest::newRow("fixed range") << ramp << QPoint(24, 14) << 30 << QRect(18, 8, 14, 13);

    // A square touching only at a corner is not 4-connected.
    QImage diagonal = squarePhoto();
    QPainter(&diagonal).fillRect(30, 20, 5, 5, QColor(squareColor));
    QTest::newRow("diagonal neighbour") << diagonal << QPoint(24, 14) << 30 << QRect(18, 8, 13, 13);

    // One isolated pixel at tolerance 0 still makes a 4 x 4 stroke.
    QImage dot(60, 40, QImage::Format_RGB32);
    dot.fill(background);
    dot.setPixel(10, 10, 0xFFFFFFFF);
    QTest::newRow("isolated pixel") << dot << QPoint(10, 10) << 0 << QRect(8, 8, 4, 4);

    // The background touches the edges and spreads into the mask's frame.
    QTest::newRow("whole background") << squarePhoto() << QPoint(0, 0) << 30 << QRect(-1, -1, 61, 41);
}

void MagicWandTest::selection()
{
    QFETCH(QImage, photo);
    QFETCH(QPoint, seed);
    QFETCH(int, tolerance);
    QFETCH(QRect, stroke);
    ViewFixture f(photo, QSize(300, 200));
    MagicWandTool tool(f.view.get());
    tool.setTolerance(tolerance);
    f.view->setTool(&tool);
    f.place(2.0f, QPointF(7, 3));

    press(f.view.get(), f.widgetPoint(QPointF(seed) + QPointF(0.2, -0.2)));
    QCOMPARE(f.document->undoStack.count(), 1);
    const ScribbleImageAction *action = bitmapAt(f.document->mask, 0);
    QVERIFY(action);
    QCOMPARE(action->rect, stroke);
    QCOMPARE(action->image.size(), stroke.size());
    QCOMPARE(action->image.format(), QImage::Format_ARGB32);
}

void MagicWandTest::selection_paintsToolColourOnly()
{
    ViewFixture f(squarePhoto(), QSize(300, 200));
    MagicWandTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(24, 14));
    const QImage &mask = *f.document->mask->image;
    QCOMPARE(mask.pixel(20, 10), maskColor);
    QCOMPARE(mask.pixel(18, 8), maskColor);    // grown by the dilation
    QCOMPARE(mask.pixel(17, 12), 0u);
    QCOMPARE(mask.pixel(31, 12), 0u);          // the region's last column is not in the stroke
    QCOMPARE(mask.pixel(5, 5), 0u);
    // The bitmap is transparent where nothing was selected, so strokes add up.
    const ScribbleImageAction *action = bitmapAt(f.document->mask, 0);
    QCOMPARE(action->image.pixel(0, 0), maskColor);
    press(f.view.get(), QPointF(5, 30));
    QCOMPARE(mask.pixel(20, 10), maskColor);
    QCOMPARE(mask.pixel(5, 30), maskColor);
}

void MagicWandTest::pressesThatSelectNothing()
{
    ViewFixture f(squarePhoto(), QSize(300, 200));
    MagicWandTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(2.0f, QPointF(20, 20));
    press(f.view.get(), f.widgetPoint(QPointF(24, 14)), Qt::RightButton);
    press(f.view.get(), f.widgetPoint(QPointF(24, 14)), Qt::MiddleButton);
    // Outside the photo, in the view's background around it.
    for (const QPointF p : {QPointF(-1, 5), QPointF(60, 5), QPointF(5, -1), QPointF(5, 40), QPointF(-0.8, 5)})
        press(f.view.get(), f.widgetPoint(p));
    QCOMPARE(f.document->undoStack.count(), 0);
    // -0.4 rounds to 0, on the photo.
    press(f.view.get(), f.widgetPoint(QPointF(-0.4, 5)));
    QCOMPARE(f.document->undoStack.count(), 1);
}

void MagicWandTest::donorMode_greenInDonorAndOneUndoStep()
{
    ViewFixture f(squarePhoto(), QSize(300, 200));
    MagicWandTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    f.view->setCurrentLayer(f.document->donor);
    tool.setColor(donorColor);
    press(f.view.get(), QPointF(24, 14));
    QCOMPARE(f.document->donor->actions.size(), 1);
    QVERIFY(f.document->mask->actions.isEmpty());
    QCOMPARE(f.document->donor->image->pixel(22, 12), donorColor);
    f.document->undoStack.undo();
    QCOMPARE(paintedPixels(*f.document->donor->image), 0);
}

void MagicWandTest::tolerance_fromSettingsAndNegativeIsSafe()
{
    ViewFixture f(squarePhoto(), QSize(300, 200));
    QCOMPARE(MagicWandTool(f.view.get()).tolerance, 30);
    Settings::setValue(Settings::magicWandToleranceKey, 7);
    QCOMPARE(MagicWandTool(f.view.get()).tolerance, 7);

    // A hand-edited negative tolerance selects exactly the seed's colour instead of failing.
    Settings::setValue(Settings::magicWandToleranceKey, -5);
    MagicWandTool tool(f.view.get());
    QCOMPARE(tool.tolerance, -5);
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(24, 14));
    QCOMPARE(bitmapAt(f.document->mask, 0)->rect, QRect(18, 8, 13, 13));
}

void MagicWandTest::matRegionToImage_readsRowsThroughStep()
{
    cv::Mat big = cv::Mat::zeros(10, 16, CV_8UC1);
    big.at<uchar>(3, 5) = 255;
    big.at<uchar>(4, 6) = 128;
    big.at<uchar>(5, 7) = 255;
    const cv::Mat part = big(cv::Rect(2, 1, 8, 7));   // a view whose rows are 16 bytes apart
    const QImage image = matRegionToImage(part, cv::Rect(3, 2, 3, 3), 0xFF123456);
    QCOMPARE(image.size(), QSize(3, 3));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const bool marked = (i == 0 && j == 0) || (i == 2 && j == 2);
            QCOMPARE(image.pixel(j, i), marked ? 0xFF123456u : 0u);
        }
    }
}

void MagicWandTest::matRegionToImage_emptyRectangle()
{
    const cv::Mat mask = cv::Mat::zeros(4, 4, CV_8UC1);
    QVERIFY(matRegionToImage(mask, cv::Rect(1, 1, 0, 3), maskColor).isNull());
    QVERIFY(matRegionToImage(mask, cv::Rect(1, 1, 3, 0), maskColor).isNull());
    // The "nothing found" rectangle has width and height -1, whose product is 1.
    QVERIFY(matRegionToImage(mask, cv::Rect(INT_MIN, INT_MIN, -1, -1), maskColor).isNull());
}

QTEST_MAIN(MagicWandTest)
#include "magic_wand_test.moc"
