// Stroke layers re-create only the rectangle a change touched. After every step of a
// sequence of strokes, erasures, lassos, wand bitmaps, undos, redos and clears, the
// mask and donor images (and so what the fill receives) must equal those of the same
// document re-created whole at every change.
#include "document/Document.h"
#include "document/Donor.h"
#include "document/ImageLayer.h"
#include "document/LassoAction.h"
#include "document/MarkerAction.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleClearCommand.h"
#include "document/ScribbleImageAction.h"
#include "engine/EngineMask.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

const QSize photoSize(160, 120);

std::unique_ptr<Document> makeDocument(bool wholeRenders)
{
    auto *photo = new QImage(photoSize, QImage::Format_RGB32);
    photo->fill(0xFF406080);
    auto document = std::make_unique<Document>(photo);
    document->mask->wholeRenders = wholeRenders;
    document->donor->wholeRenders = wholeRenders;
    return document;
}

// Points around the photo, some of them past its edges.
QPolygon randomPoints(QRandomGenerator &random, int count)
{
    QPolygon points;
    const QPoint centre(random.bounded(-20, photoSize.width() + 20), random.bounded(-20, photoSize.height() + 20));
    for (int i = 0; i < count; ++i)
        points << centre + QPoint(random.bounded(-40, 41), random.bounded(-40, 41));
    return points;
}

// A blob of the wand's kind: one colour over transparency, at a place on the photo.
ScribbleImageAction *wandBitmap(quint32 seed, QRgb color)
{
    QRandomGenerator random(seed);
    const QSize size(random.bounded(3, 70), random.bounded(3, 50));
    QImage bitmap(size, QImage::Format_ARGB32);
    bitmap.fill(0);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (random.bounded(3) != 0)
                bitmap.setPixel(x, y, color);
        }
    }
    const QPoint at(random.bounded(-10, photoSize.width()), random.bounded(-10, photoSize.height()));
    // Now and then drawn stretched into a larger rectangle, as a bitmap may be.
    const QSize drawn = random.bounded(4) == 0 ? size * 2 : size;
    return new ScribbleImageAction(bitmap, QRect(at, drawn));
}

// One new stroke for the step's letter, the same in both documents for the same seed.
ScribbleAction *makeStroke(char step, quint32 seed)
{
    QRandomGenerator random(seed);
    switch (step) {
    case 'm':
    case 'e':
    case 'd':
    case 'E': {
        const QRgb color = step == 'm' ? maskColor : step == 'd' ? donorColor : eraserColor;
        auto *marker = new MarkerAction(random.bounded(1, 30), color);
        marker->points = randomPoints(random, random.bounded(2, 9));
        return marker;
    }
    case 'l':
    case 'x':
    case 'g': {
        const QRgb color = step == 'l' ? maskColor : step == 'x' ? eraserColor : donorColor;
        auto *lasso = new LassoAction(color);
        lasso->points = randomPoints(random, random.bounded(3, 8));   // often crossing itself
        return lasso;
    }
    case 'w':
    case 'W':
        return wandBitmap(seed, step == 'w' ? maskColor : donorColor);
    default:
        return nullptr;
    }
}

bool forDonor(char step)
{
    return step == 'd' || step == 'g' || step == 'E' || step == 'W';
}

// A step that changes the mask alone, whatever the history holds.
bool forMaskOnly(char step)
{
    return QByteArray("melxwc").contains(step);
}

void apply(Document &document, char step, quint32 seed)
{
    switch (step) {
    case 'u':
        document.undoStack.undo();
        break;
    case 'r':
        document.undoStack.redo();
        break;
    case 'c':
        document.undoStack.push(new ScribbleClearCommand(document.mask));
        break;
    case 'C':
        document.undoStack.push(new ScribbleClearCommand(document.donor));
        break;
    default: {
        Scribble *layer = forDonor(step) ? static_cast<Scribble *>(document.donor) : document.mask;
        document.undoStack.push(new ScribbleChangeCommand(layer, makeStroke(step, seed)));
    }
    }
}

cv::Mat engineMaskOf(const Document &document)
{
    cv::Mat mask;
    maskToMat(*document.mask->image, *document.donor->image, mask);
    return mask;
}

} // namespace

class StrokeRendersTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsWholeRenders_data();
    void sameAsWholeRenders();
};

void StrokeRendersTest::sameAsWholeRenders_data()
{
    // m mask marker, e eraser, l lasso, x eraser lasso, w wand bitmap, d donor marker,
    // E donor eraser, g donor lasso, W donor bitmap, u undo, r redo, c clear mask,
    // C clear donor.
    QTest::addColumn<QString>("steps");
    QTest::newRow("markers and erasures") << "mmmemmeemem";
    QTest::newRow("undo and redo") << "mmmuumrrrmuuuurrmeuur";
    QTest::newRow("lassos") << "llxlmxlluurx";
    QTest::newRow("wand bitmaps") << "wwmwewuuwrrxw";
    QTest::newRow("rectangle follows the mask") << "mlwmuuuuurrrrmeu";
    QTest::newRow("own donor strokes") << "mdmmgmuumudurrrgmm";
    QTest::newRow("clears and their undo") << "mmcumcmmCuumCcuurrm";
    QTest::newRow("donor cleared, mask goes on") << "mmCmmdmuuClmgumu";
    QTest::newRow("donor erasers and bitmaps") << "mdWmEmlwuuWrEmmcuWECmEu";
    QTest::newRow("long mixed") << "mlwexdmgmuurcuwmeClrrummwuuuurrrrcmu";
}

void StrokeRendersTest::sameAsWholeRenders()
{
    QFETCH(QString, steps);
    const auto document = makeDocument(false);
    const auto reference = makeDocument(true);
    int donorChanges = 0;
    QObject::connect(document->donor, &Scribble::changed, [&] { ++donorChanges; });
    quint32 seed = 1;
    for (const QChar step : steps) {
        const char letter = step.toLatin1();
        // A donor of several strokes shows no automatic rectangle: the mask's changes
        // leave it alone until it is rendered for a change of its own.
        const bool donorOfSeveral = document->donor->actions.size() >= 2;
        donorChanges = 0;
        apply(*document, letter, seed);
        if (donorOfSeveral && forMaskOnly(letter))
            QVERIFY2(donorChanges == 0, QByteArray("step ") + QByteArray::number(seed) + " '" + letter + "'");
        apply(*reference, letter, seed);
        ++seed;
        const QByteArray where = QByteArray("after step ") + QByteArray::number(seed - 1) + " '" + letter + "'";
        QVERIFY2(*document->mask->image == *reference->mask->image, where);
        QVERIFY2(*document->donor->image == *reference->donor->image, where);
        QVERIFY2(document->mask->bounds == reference->mask->bounds, where);
        QVERIFY2(document->donor->bounds == reference->donor->bounds, where);
    }
    // What the fill reads from the two layers.
    const cv::Mat mine = engineMaskOf(*document);
    const cv::Mat theirs = engineMaskOf(*reference);
    QCOMPARE(cv::countNonZero(mine != theirs), 0);
}

QTEST_MAIN(StrokeRendersTest)
#include "stroke_renders_test.moc"
