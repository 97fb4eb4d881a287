#include "support/InputEvents.h"
#include "support/IsolatedSettings.h"
#include "support/LayerChecks.h"
#include "support/ViewFixture.h"

#include "document/ImageConversions.h"
#include "document/MemoryText.h"
#include "document/ScribbleImageAction.h"
#include "document/Settings.h"
#include "document/ValueBoundingRect.h"
#include "tools/MagicWandTool.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <climits>
#include <memory>
#include <utility>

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

// Soft blotches and grain over a gradient, with a few hard edges: colour regions with
// ragged borders, holes and one-pixel bridges.
QImage noisyPhoto(int width, int height, int seed, double grainDeviation = 6.0)
{
    cv::RNG rng(seed);
    cv::Mat coarse(height / 16 + 2, width / 16 + 2, CV_32FC3);
    rng.fill(coarse, cv::RNG::NORMAL, 120.0, 40.0);
    cv::Mat fine;
    cv::resize(coarse, fine, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);
    cv::Mat grain(height, width, CV_32FC3);
    rng.fill(grain, cv::RNG::NORMAL, 0.0, grainDeviation);
    cv::Mat bytes;
    cv::Mat(fine + grain).convertTo(bytes, CV_8UC3);
    cv::rectangle(bytes, cv::Rect(width / 3, height / 4, width / 5, height / 3), cv::Scalar(30, 200, 90), cv::FILLED);
    QImage photo(width, height, QImage::Format_RGB32);
    matToImage(bytes, photo);
    return photo;
}

// The selection as the whole photo's flood fill, closing, threshold and dilation give
// it: the stroke rectangle and its bitmap.
std::pair<QRect, QImage> wholePhotoSelection(const QImage &photo, const QPoint &seed, int t, QRgb color)
{
    cv::Mat pixels;
    imageToMat(photo, pixels);
    cv::Mat mask = cv::Mat::zeros(pixels.rows + 2, pixels.cols + 2, CV_8UC1);
    cv::floodFill(pixels, mask, cv::Point(seed.x(), seed.y()), cv::Scalar(0), nullptr, cv::Scalar(t, t, t, 0),
                  cv::Scalar(t, t, t, 0), 4 | (255 << 8) | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5), cv::Point(2, 2));
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel);
    cv::threshold(mask, mask, 128, 255, cv::THRESH_BINARY);
    cv::morphologyEx(mask, mask, cv::MORPH_DILATE, kernel);
    const cv::Rect r = valueBoundingRect(mask, 255);
    return {QRect(r.x - 1, r.y - 1, r.width, r.height), matRegionToImage(mask, r, color)};
}

// A wand whose n-th large buffer cannot be had, in one of the ways allocations fail.
class FailingWand : public MagicWandTool
{
public:
    enum Failure { BadAlloc, OpenCvError, NullBits };

    FailingWand(MainView *view, int failingMatrix, Failure failure)
        : MagicWandTool(view)
        , failingMatrix(failingMatrix)
        , failure(failure)
    {
    }

protected:
    cv::Mat allocateMatrix(int rows, int cols) const override
    {
        if (++matrices == failingMatrix) {
            if (failure == OpenCvError)
                CV_Error(cv::Error::StsNoMem, "Failed to allocate");
            throw std::bad_alloc();
        }
        return MagicWandTool::allocateMatrix(rows, cols);
    }

    QImage allocateBits(const QSize &size) const override
    {
        return failure == NullBits ? QImage() : MagicWandTool::allocateBits(size);
    }

private:
    int failingMatrix;
    Failure failure;
    mutable int matrices = 0;
};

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
    void sameSelectionAsWholePhoto_data();
    void sameSelectionAsWholePhoto();
    void failedAllocation_data();
    void failedAllocation();
    void heldBytes_followTheSelection();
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
    QCOMPARE(action->image().size(), stroke.size());
    QCOMPARE(action->image().format(), QImage::Format_ARGB32);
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
    QCOMPARE(action->image().pixel(0, 0), maskColor);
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

void MagicWandTest::sameSelectionAsWholePhoto_data()
{
    QTest::addColumn<QImage>("photo");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<int>("tolerance");

    const QImage noisy = noisyPhoto(320, 200, 7);
    QTest::newRow("ragged region") << noisy << QPoint(150, 120) << 30;
    QTest::newRow("narrow tolerance") << noisy << QPoint(40, 30) << 12;
    QTest::newRow("tolerance 0") << noisy << QPoint(200, 150) << 0;
    QTest::newRow("wide, to every edge") << noisy << QPoint(5, 190) << 90;
    QTest::newRow("corner seed") << noisy << QPoint(319, 0) << 40;
    QTest::newRow("hard-edged block") << noisy << QPoint(110, 60) << 30;
    QTest::newRow("other photo") << noisyPhoto(97, 61, 3) << QPoint(50, 30) << 25;
    // With its frame the mask is exactly two 64-pixel words wide.
    QTest::newRow("mask of whole words, to the edges") << noisyPhoto(126, 50, 11) << QPoint(60, 25) << 90;
    // Regions of very many runs are labelled band by band on several threads.
    // A width of whole 64-pixel words, so that runs reach the last bit of a row.
    const QImage grainy = noisyPhoto(1536, 1100, 5, 30.0);
    QTest::newRow("many runs") << grainy << QPoint(1200, 900) << 65;
    QTest::newRow("many runs, to every edge") << grainy << QPoint(0, 0) << 90;
}

// The wand works on the region's neighbourhood only; what it selects must be what
// the whole photo's fill and morphology select.
void MagicWandTest::sameSelectionAsWholePhoto()
{
    QFETCH(QImage, photo);
    QFETCH(QPoint, seed);
    QFETCH(int, tolerance);
    ViewFixture f(photo, QSize(400, 300));
    MagicWandTool tool(f.view.get());
    tool.setTolerance(tolerance);
    f.view->setTool(&tool);
    f.place(1.0f, QPointF(0, 0));
    press(f.view.get(), QPointF(seed));

    const auto [rect, bitmap] = wholePhotoSelection(photo, seed, tolerance, maskColor);
    const ScribbleImageAction *action = bitmapAt(f.document->mask, 0);
    QVERIFY(action);
    QCOMPARE(action->rect, rect);
    QVERIFY(action->image() == bitmap);

    // The layer holds the selection, and the donor keeps nothing under it, in every
    // band of rows that painted them.
    QImage painted(photo.size(), QImage::Format_ARGB32);
    painted.fill(0);
    QPainter(&painted).drawImage(rect.topLeft(), bitmap);
    QVERIFY(*f.document->mask->image == painted);
    const QImage &donor = *f.document->donor->image;
    for (int y = 0; y < photo.height(); ++y) {
        const auto *maskRow = reinterpret_cast<const QRgb *>(painted.constScanLine(y));
        const auto *donorRow = reinterpret_cast<const QRgb *>(donor.constScanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            if (maskRow[x] == maskColor && donorRow[x] != 0)
                QFAIL(qPrintable(QStringLiteral("donor left at (%1, %2)").arg(x).arg(y)));
        }
    }
}

void MagicWandTest::failedAllocation_data()
{
    QTest::addColumn<int>("failingMatrix");
    QTest::addColumn<int>("failure");
    QTest::newRow("flood marks, bad_alloc") << 1 << int(FailingWand::BadAlloc);
    QTest::newRow("flood marks, OpenCV") << 1 << int(FailingWand::OpenCvError);
    QTest::newRow("work area, bad_alloc") << 2 << int(FailingWand::BadAlloc);
    QTest::newRow("work area, OpenCV") << 2 << int(FailingWand::OpenCvError);
    QTest::newRow("stroke bits, null image") << 0 << int(FailingWand::NullBits);
}

// A click that cannot get its memory says so and leaves the layer and the history alone.
void MagicWandTest::failedAllocation()
{
    QFETCH(int, failingMatrix);
    QFETCH(int, failure);
    ViewFixture f(noisyPhoto(1200, 800, 5), QSize(400, 300));
    FailingWand tool(f.view.get(), failingMatrix, FailingWand::Failure(failure));
    f.view->setTool(&tool);
    f.place(0.25f, QPointF(0, 0));
    const QImage before = f.document->mask->image->copy();
    QSignalSpy errors(&tool, &MagicWandTool::error);

    press(f.view.get(), f.widgetPoint(QPointF(600, 400)));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), outOfMemoryText());
    QCOMPARE(f.document->undoStack.count(), 0);
    QVERIFY(f.document->mask->actions.isEmpty());
    QVERIFY(*f.document->mask->image == before);
}

// A click keeps one bit per pixel of its selection's rectangle: a sky across a
// 2400 x 1600 photo costs about 100 KB, not the 3.8 MB of a colour bitmap, and a
// small selection next to nothing.
void MagicWandTest::heldBytes_followTheSelection()
{
    QImage photo(2400, 1600, QImage::Format_RGB32);
    photo.fill(qRgb(40, 60, 30));
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor(80, 120, 190));
    sky.setColorAt(1, QColor(100, 140, 210));
    painter.fillRect(0, 0, 2400, 400, sky);
    painter.fillRect(1000, 1000, 12, 12, QColor(255, 255, 0));
    painter.end();
    ViewFixture f(photo, QSize(600, 400));
    MagicWandTool tool(f.view.get());
    f.view->setTool(&tool);
    f.place(0.25f, QPointF(0, 0));

    qint64 history = 0;
    for (const QPoint seed : {QPoint(1200, 100), QPoint(1005, 1005)}) {
        press(f.view.get(), f.widgetPoint(QPointF(seed)));
        const ScribbleImageAction *action = bitmapAt(f.document->mask, f.document->mask->actions.size() - 1);
        const qint64 area = qint64(action->rect.width()) * action->rect.height();
        QVERIFY2(action->heldBytes() <= area / 8 + 4 * action->rect.height(),
                 qPrintable(QString::number(action->heldBytes())));
        history += action->heldBytes();
    }
    QCOMPARE(bitmapAt(f.document->mask, 0)->rect.width(), 2401);
    QVERIFY(history < 2401 * 410 / 8 + 4 * 410 + 200);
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
