#include "engine/AllowedCores.h"
#include "engine/FastModulo.h"
#include "document/HugePages.h"
#include "document/ValueBoundingRect.h"
#include "engine/LevelSolver.h"
#include "engine/SearchTeam.h"
#include "engine/SeedSource.h"
#include "engine/SolveLevel.h"
#include "engine/SourceRuns.h"
#include "engine/SourceScan.h"
#include "tests/EngineFixtures.h"
#include "tests/EngineTestTypes.h"
#include "tests/PlainEngine.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <climits>
#include <system_error>
#include <thread>

#include <sched.h>

using namespace EngineFixtures;


namespace {

// A level whose target and source are the same matrices, as the driver sets it up.
struct Level
{
    cv::Mat image;
    cv::Mat mask;
    cv::Mat guide;
    cv::Mat nnf;
    LevelMats mats;

    Level(const cv::Mat &image_, const cv::Mat &mask_, const cv::Mat &guide_ = cv::Mat())
        : image(image_.clone())
        , mask(mask_.clone())
        , guide(guide_.clone())
        , nnf(image_.size(), CV_32SC2, cv::Scalar(unsetMatch.x, unsetMatch.y))
        , mats{&image, &mask, guide.empty() ? nullptr : &guide}
    {
    }

    // deep, so that a copy taken before a solve keeps the old pixels
    Level(const Level &other)
        : Level(other.image, other.mask, other.guide)
    {
        nnf = other.nnf.clone();
    }
    Level &operator=(const Level &) = delete;
};

void attach(LevelSolver &solver, Level &level)
{
    solver.target = &level.mats;
    solver.source = &level.mats;
    solver.nnf = &level.nnf;
}

// Every pixel's colour tells its position: blue = x, green = y.
cv::Mat positionImage(int columns, int rows)
{
    cv::Mat image(rows, columns, CV_8UC3, cv::Scalar(0, 0, 0));
    for (int y = 0; y < rows; ++y) {
        uchar *row = image.ptr<uchar>(y);
        for (int x = 0; x < columns; ++x) {
            row[3 * x] = static_cast<uchar>(x);
            row[3 * x + 1] = static_cast<uchar>(y);
        }
    }
    return image;
}

std::vector<cv::Point> offsetsOf(const std::vector<PatchElement> &patch)
{
    std::vector<cv::Point> offsets;
    for (const PatchElement &element : patch)
        offsets.emplace_back(element.dx, element.dy);
    return offsets;
}

const std::vector<cv::Point> spiral = {
    {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
    {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {-2, 2},
    {-2, 1}, {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {3, -2}};

// Threads for the tests of the search team: more than the machine may have is
// fine.
const int teamThreads = 4;

// Helper threads the system lets start, as a per-user thread limit would.
std::atomic<int> helperStartsLeft{0};

std::thread startWithinLimit(std::function<void()> body)
{
    if (helperStartsLeft.fetch_sub(1) <= 0)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
}

// A hole by the image's top-left corner inside a donor band, and a second one
// of mask bytes 1 (as a coarser level leaves them) with a few holes in it.
cv::Mat ringedHolesMask(const cv::Size &size)
{
    cv::Mat mask = holeMask(size, cv::Point(size.width / 4, size.height / 4),
                            cv::Size(size.width / 4, size.height / 5), size.width / 6);
    // a second hole, with mask bytes 1 as a coarser level leaves them
    cv::ellipse(mask, cv::Point(size.width * 3 / 4, size.height * 2 / 3), cv::Size(size.width / 10, size.height / 8),
                0, 0, 360, cv::Scalar(128), cv::FILLED);
    cv::ellipse(mask, cv::Point(size.width * 3 / 4, size.height * 2 / 3), cv::Size(size.width / 16, size.height / 12),
                0, 0, 360, cv::Scalar(255), cv::FILLED);
    for (int y = 0; y < size.height; y += 2)
        for (int x = 0; x < size.width; x += 2)
            if (mask.at<uchar>(y, x) == 255)
                mask.at<uchar>(y, x) = 1;
    mask.at<uchar>(size.height / 4, size.width / 4) = 255; // so that the 255 rectangle holds both
    return mask;
}

// A rectangle hole in a donor of the whole image, deep enough that the first
// pass's middle pixels walk some twenty rings out for their patches.
cv::Mat deepHoleMask(const cv::Size &size)
{
    cv::Mat mask(size, CV_8UC1, cv::Scalar(128));
    cv::rectangle(mask, cv::Rect(size.width / 4, size.height / 4, size.width * 11 / 20, size.height * 9 / 16),
                  cv::Scalar(255), cv::FILLED);
    return mask;
}

// A hole over the whole image but for a donor stroke one pixel wide, as a
// finer level sees it when the stroke vanished from the coarser level: the
// first pass's pixels far from the stroke walk out past the packed copy's
// border for their patches.
cv::Mat strokeDonorMask(const cv::Size &size)
{
    cv::Mat mask(size, CV_8UC1, cv::Scalar(255));
    mask.col(size.width * 3 / 4).setTo(128);
    return mask;
}

// Whether a team's helpers get to work beside the caller, and whether their
// work is then refilled or searched again, depends on how the machine runs the
// threads: on a busy one a run may show none of it. solveOnce, which checks its
// own result, runs again until the summed figures satisfy enough.
template <typename SolveOnce, typename Enough>
LevelSolver::Statistics solveUntil(SolveOnce solveOnce, Enough enough)
{
    const int attempts = 20;
    LevelSolver::Statistics figures;
    for (int attempt = 0; attempt < attempts && !QTest::currentTestFailed(); ++attempt) {
        const LevelSolver::Statistics run = solveOnce();
        figures.helperWork += run.helperWork;
        figures.refills += run.refills;
        figures.rejections += run.rejections;
        figures.callerAhead += run.callerAhead;
        if (enough(figures))
            break;
    }
    return figures;
}

} // namespace

using MaskOfSize = cv::Mat (*)(const cv::Size &);
Q_DECLARE_METATYPE(MaskOfSize)

// Sums the exhaustive sweep's blocks with one unit while it lives; false from
// begin when this processor lacks it.
class ScanUnitScope
{
public:
    ~ScanUnitScope() { SourceScan::setUnit(kept); }
    bool begin(SourceScan::Unit unit)
    {
        SourceScan::setUnit(unit);
        return SourceScan::unit() == unit;
    }

private:
    SourceScan::Unit kept = SourceScan::unit();
};

const SourceScan::Unit everyScanUnit[] = {SourceScan::Unit::avx512, SourceScan::Unit::avx2, SourceScan::Unit::plain};

class LevelSolverTest : public QObject
{
    Q_OBJECT

private slots:
    void fastModulo_drawsLikeTheGenerator();
    void costTables_data();
    void costTables();
    void buildPatch_walksTheSpiral_data();
    void buildPatch_walksTheSpiral();
    void buildPatch_copiesColoursAndGuide();
    void patchCost_equalTotalDoesNotReplace();
    void patchCost_penalisesUnusablePositions_data();
    void patchCost_penalisesUnusablePositions();
    void patchCost_guideAddsToSquaredColours_data();
    void patchCost_guideAddsToSquaredColours();
    void fillPixel_propagatesOnlyFromSources();
    void fillPixel_searchesLikeThePlainSteps_data();
    void fillPixel_searchesLikeThePlainSteps();
    void fillOrder_sweepsAntiDiagonals_data();
    void fillOrder_sweepsAntiDiagonals();
    void solveLevel_nothingToDo_data();
    void solveLevel_nothingToDo();
    void solveLevel_singleHoleReportsSecondPass();
    void solveLevel_cancelledBeforeStartFillsNothing();
    void solveLevel_cancelledMidPassSettlesTheTeam();
    void solveLevel_threadedSearchEqualsSequential();
    void solveLevel_fastEqualsPlain_data();
    void solveLevel_fastEqualsPlain();
    void solveLevel_fixedSeedRepeats();
    void seedSource_burstOfSeedsDiffers();
    void sourceRuns_findEverySource_data();
    void sourceRuns_findEverySource();
    void sourceScan_blocksEqualPatchCost_data();
    void sourceScan_blocksEqualPatchCost();
    void searchTeam_runsEveryShareOnce();
    void searchTeam_refusedThreadsLeaveAWorkingTeam_data();
    void searchTeam_refusedThreadsLeaveAWorkingTeam();
    void hugePageMatrices_work();
    void allowedCores_followQuotaAndAffinity_data();
    void allowedCores_followQuotaAndAffinity();
};

void LevelSolverTest::fastModulo_drawsLikeTheGenerator()
{
    for (const int n : {1, 2, 3, 7, 200, 1000, 2149711, 16777216, INT_MAX}) {
        cv::RNG drawing(99);
        cv::RNG dividing(99);
        const FastModulo modulo(static_cast<std::uint32_t>(n));
        for (int i = 0; i < 20000; ++i)
            QCOMPARE(int(modulo.of(drawing.next())), dividing.uniform(0, n));
    }
    const FastModulo ofLargest(UINT32_MAX);
    QCOMPARE(ofLargest.of(UINT32_MAX), 0u);
    QCOMPARE(ofLargest.of(UINT32_MAX - 1), UINT32_MAX - 1);
}

void LevelSolverTest::costTables_data()
{
    QTest::addColumn<int>("difference");
    QTest::addColumn<int>("cost");
    QTest::addColumn<int>("guideCost");
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 46 << 5;
    QTest::newRow("-1") << -1 << 46 << 5;
    QTest::newRow("2") << 2 << 183 << 20;
    QTest::newRow("4") << 4 << 715 << 80;
    QTest::newRow("8") << 8 << 2635 << 320;
    QTest::newRow("16") << 16 << 8186 << 1280;
    QTest::newRow("-32") << -32 << 19007 << 5120;
    QTest::newRow("64") << 64 << 33460 << 20480;
    QTest::newRow("128") << 128 << 49300 << 81920;
    QTest::newRow("255") << 255 << 65443 << 325125;
    QTest::newRow("-256") << -256 << 65536 << 327680;
}

void LevelSolverTest::costTables()
{
    QFETCH(int, difference);
    QFETCH(int, cost);
    QFETCH(int, guideCost);
    LevelSolver solver;
    solver.buildCostTables(0.0625, 5.0);
    QCOMPARE(solver.costTable[difference + 256], cost);
    QCOMPARE(solver.guideTable[difference + 256], guideCost);
    solver.buildCostTables(0.0625, 0.0);
    QCOMPARE(solver.guideTable[difference + 256], 0);
}

void LevelSolverTest::buildPatch_walksTheSpiral_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<cv::Point>("p");
    QTest::addColumn<std::vector<cv::Rect>>("holes");
    QTest::addColumn<int>("patchSize");
    QTest::addColumn<std::vector<cv::Point>>("offsets");

    QTest::newRow("open ground") << 20 << 20 << cv::Point(10, 10) << std::vector<cv::Rect>() << 25
                                 << spiral;
    QTest::newRow("top-left corner skips outside")
        << 20 << 20 << cv::Point(0, 0) << std::vector<cv::Rect>() << 8
        << std::vector<cv::Point>{{1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}};
    QTest::newRow("ring of holes reaches the 5x5 ring")
        << 20 << 20 << cv::Point(10, 10) << std::vector<cv::Rect>{cv::Rect(9, 9, 3, 3)} << 3
        << std::vector<cv::Point>{{2, -1}, {2, 0}, {2, 1}};
    // 2 x 2 image: the walk ends once every position was visited, patch short of its size.
    QTest::newRow("whole image smaller than the patch")
        << 2 << 2 << cv::Point(1, 1) << std::vector<cv::Rect>{cv::Rect(0, 1, 1, 1)} << 100
        << std::vector<cv::Point>{{-1, -1}, {0, -1}};
}

void LevelSolverTest::buildPatch_walksTheSpiral()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(cv::Point, p);
    QFETCH(std::vector<cv::Rect>, holes);
    QFETCH(int, patchSize);
    QFETCH(std::vector<cv::Point>, offsets);

    cv::Mat mask(rows, columns, CV_8UC1, cv::Scalar(0));
    for (const cv::Rect &hole : holes)
        mask(hole).setTo(255);
    Level level(positionImage(columns, rows), mask);
    LevelSolver solver;
    solver.patchSize = patchSize;
    attach(solver, level);
    std::vector<PatchElement> patch;
    solver.buildPatch(p, patch);
    QCOMPARE(offsetsOf(patch), offsets);
}

void LevelSolverTest::buildPatch_copiesColoursAndGuide()
{
    cv::Mat guide(8, 8, CV_8UC3, cv::Scalar(0, 0, 0));
    guide.at<cv::Vec3b>(3, 4) = cv::Vec3b(7, 8, 9);
    Level withGuide(positionImage(8, 8), cv::Mat(8, 8, CV_8UC1, cv::Scalar(0)), guide);
    LevelSolver solver;
    solver.patchSize = 1;
    attach(solver, withGuide);
    std::vector<PatchElement> patch;
    solver.buildPatch(cv::Point(3, 3), patch); // first offset (1, 0): pixel (4, 3)
    QCOMPARE(int(patch.size()), 1);
    QCOMPARE(int(patch[0].color[0]), 4);
    QCOMPARE(int(patch[0].color[1]), 3);
    QCOMPARE(int(patch[0].guideColor[0]), 7);
    QCOMPARE(int(patch[0].guideColor[2]), 9);

    Level withoutGuide(positionImage(8, 8), cv::Mat(8, 8, CV_8UC1, cv::Scalar(0)));
    attach(solver, withoutGuide);
    patch.clear();
    solver.buildPatch(cv::Point(3, 3), patch);
    QCOMPARE(int(patch[0].guideColor[0]), 0);
}

void LevelSolverTest::patchCost_equalTotalDoesNotReplace()
{
    Level level(positionImage(16, 16), cv::Mat(16, 16, CV_8UC1, cv::Scalar(0)));
    LevelSolver solver;
    solver.buildCostTables(0.0625, 0.0);
    attach(solver, level);
    // one element expecting blue 5, green 5, red 0: the candidate (4, 5) is off by 1 in blue
    PatchElement element;
    element.dx = 1;
    element.color[0] = 5;
    element.color[1] = 5;
    const std::vector<PatchElement> patch{element};

    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    solver.patchCost(patch, cv::Point(3, 5), best, bestPos);
    QCOMPARE(best, 46);
    QCOMPARE(bestPos, cv::Point(3, 5));
    solver.patchCost(patch, cv::Point(5, 5), best, bestPos); // also 46: not taken
    QCOMPARE(bestPos, cv::Point(3, 5));
    solver.patchCost(patch, cv::Point(4, 5), best, bestPos); // exact match
    QCOMPARE(best, 0);
    QCOMPARE(bestPos, cv::Point(4, 5));
    solver.patchCost(patch, cv::Point(4, 5), best, bestPos);
    QCOMPARE(best, 0);

    // an empty patch takes the candidate without comparing
    solver.patchCost({}, cv::Point(9, 9), best, bestPos);
    QCOMPARE(best, 0);
    QCOMPARE(bestPos, cv::Point(9, 9));
}

void LevelSolverTest::patchCost_penalisesUnusablePositions_data()
{
    QTest::addColumn<bool>("withGuide");
    QTest::addColumn<cv::Point>("candidate");
    QTest::addColumn<int>("cost");
    QTest::newRow("outside, no guide") << false << cv::Point(15, 2) << 196608;
    QTest::newRow("on a hole, no guide") << false << cv::Point(5, 8) << 196608;
    QTest::newRow("outside, guide") << true << cv::Point(15, 2) << 1179648;
    QTest::newRow("on a hole, guide") << true << cv::Point(5, 8) << 1179648;
}

void LevelSolverTest::patchCost_penalisesUnusablePositions()
{
    QFETCH(bool, withGuide);
    QFETCH(cv::Point, candidate);
    QFETCH(int, cost);
    cv::Mat mask(16, 16, CV_8UC1, cv::Scalar(0));
    mask.at<uchar>(8, 6) = 255;
    const cv::Mat guide = withGuide ? cv::Mat(16, 16, CV_8UC3, cv::Scalar(1, 2, 3)) : cv::Mat();
    Level level(positionImage(16, 16), mask, guide);
    LevelSolver solver;
    solver.buildCostTables(0.0625, withGuide ? 5.0 : 0.0);
    attach(solver, level);
    PatchElement element;
    element.dx = 1;
    int best = INT_MAX;
    cv::Point bestPos;
    solver.patchCost({element}, candidate, best, bestPos);
    QCOMPARE(best, cost);
}

void LevelSolverTest::patchCost_guideAddsToSquaredColours_data()
{
    // differences are the patch's value minus the candidate's
    QTest::addColumn<int>("colourDifference");
    QTest::addColumn<int>("guideDifference");
    QTest::addColumn<int>("cost");
    QTest::newRow("equal colours, guide differs") << 0 << 200 << 5 * 200 * 200;
    QTest::newRow("equal colours and guide") << 0 << 0 << 0;
    // squared, not the cost curve's 8186
    QTest::newRow("colour differs by 16") << 16 << 0 << 256;
    QTest::newRow("colour differs by -16, guide by 16") << -16 << 16 << 256 + 5 * 16 * 16;
}

void LevelSolverTest::patchCost_guideAddsToSquaredColours()
{
    QFETCH(int, colourDifference);
    QFETCH(int, guideDifference);
    QFETCH(int, cost);
    cv::Mat image(4, 4, CV_8UC3, cv::Scalar(100, 50, 50));
    image.at<cv::Vec3b>(2, 2) = cv::Vec3b(100 - colourDifference, 50, 50);
    cv::Mat guide(4, 4, CV_8UC3, cv::Scalar(0, 0, 200));
    guide.at<cv::Vec3b>(2, 2) = cv::Vec3b(0, 0, 200 - guideDifference);
    Level level(image, cv::Mat(4, 4, CV_8UC1, cv::Scalar(0)), guide);
    LevelSolver solver;
    solver.buildCostTables(0.0625, 5.0);
    attach(solver, level);
    PatchElement element; // expects blue 100 and guide red 200 to its right
    element.dx = 1;
    element.color[0] = 100;
    element.color[1] = element.color[2] = 50;
    element.guideColor[2] = 200;
    int best = INT_MAX;
    cv::Point bestPos;
    solver.patchCost({element}, cv::Point(1, 2), best, bestPos);
    QCOMPARE(best, cost);
    QCOMPARE(bestPos, cv::Point(1, 2));
}

void LevelSolverTest::fillPixel_propagatesOnlyFromSources()
{
    // A 1-pixel hole at (5, 5); its right neighbour's match (9, 2) points p at
    // (8, 2), which is not a source: it must not be tried, so the exhaustive
    // search over the one source (1, 1) decides.
    cv::Mat mask(12, 12, CV_8UC1, cv::Scalar(0));
    mask.at<uchar>(5, 5) = 255;
    mask.at<uchar>(1, 1) = 128;
    cv::Mat image(12, 12, CV_8UC3, cv::Scalar(10, 10, 10));
    image.at<cv::Vec3b>(2, 8) = cv::Vec3b(99, 99, 99); // never copied
    Level level(image, mask);
    level.nnf.at<cv::Vec2i>(5, 6) = cv::Vec2i(9, 2);
    LevelSolver solver;
    solver.randomSamples = 0;
    solver.patchSize = 8;
    solver.buildCostTables(0.0625, 0.0);
    solver.sources = {cv::Point(1, 1)};
    attach(solver, level);
    for (const bool fast : {false, true}) {
        level.mask.at<uchar>(5, 5) = 255;
        level.nnf.at<cv::Vec2i>(5, 5) = cv::Vec2i(unsetMatch.x, unsetMatch.y);
        level.image.at<cv::Vec3b>(1, 2) = cv::Vec3b(10, 10, 10);
        if (fast)
            solver.prepareSearch();
        QVERIFY(solver.fillPixel(cv::Point(5, 5)));
        QCOMPARE(level.nnf.at<cv::Vec2i>(5, 5), cv::Vec2i(1, 1));
        QCOMPARE(int(level.mask.at<uchar>(5, 5)), 1);

        // Its own earlier match is tried even though (3, 3) is no source, and
        // wins: its surroundings are a perfect match.
        level.mask.at<uchar>(5, 5) = 255;
        level.nnf.at<cv::Vec2i>(5, 5) = cv::Vec2i(3, 3);
        level.image.at<cv::Vec3b>(1, 2) = cv::Vec3b(0, 0, 0); // spoil the source's surroundings
        if (fast)
            solver.prepareSearch(); // the level was changed from outside
        QVERIFY(solver.fillPixel(cv::Point(5, 5)));
        QCOMPARE(level.nnf.at<cv::Vec2i>(5, 5), cv::Vec2i(3, 3));
    }
}

void LevelSolverTest::fillPixel_searchesLikeThePlainSteps_data()
{
    QTest::addColumn<int>("randomSamples");
    QTest::addColumn<int>("patchSize");
    QTest::addColumn<bool>("withGuide");
    QTest::newRow("random search") << 200 << 16 << false;
    QTest::newRow("random search, guide") << 200 << 30 << true;
    QTest::newRow("every source") << 0 << 100 << false;
    QTest::newRow("every source, guide") << 0 << 100 << true;
}

void LevelSolverTest::fillPixel_searchesLikeThePlainSteps()
{
    // Two passes in raster order over a hole that touches the image's edge, so
    // that candidates near the border and near the hole are scored too.
    QFETCH(int, randomSamples);
    QFETCH(int, patchSize);
    QFETCH(bool, withGuide);
    const cv::Mat image = texturedImage(90, 70);
    const cv::Mat mask = holeMask(image.size(), cv::Point(12, 20), cv::Size(10, 8), 18);
    const cv::Mat guide = withGuide ? texturedImage(90, 70, 9) : cv::Mat();
    Level fast(image, mask, guide);
    Level plain(image, mask, guide);
    LevelSolver fastSolver;
    LevelSolver plainSolver;
    SeedSource fastSeeds(3);
    SeedSource plainSeeds(3);
    for (LevelSolver *solver : {&fastSolver, &plainSolver}) {
        solver->randomSamples = randomSamples;
        solver->patchSize = patchSize;
        solver->buildCostTables(0.0625, withGuide ? 5.0 : 0.0);
        for (int y = 0; y < mask.rows; ++y)
            for (int x = 0; x < mask.cols; ++x)
                if (mask.at<uchar>(y, x) == 128)
                    solver->sources.emplace_back(x, y);
    }
    fastSolver.seeds = &fastSeeds;
    attach(fastSolver, fast);
    attach(plainSolver, plain);
    fastSolver.prepareSearch(); // the packed copy and the source runs
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < mask.rows; ++y) {
            for (int x = 0; x < mask.cols; ++x) {
                if (mask.at<uchar>(y, x) != 255)
                    continue;
                fastSolver.fillPixel(cv::Point(x, y));
                PlainEngine::fillPixel(plainSolver, cv::Point(x, y), plainSeeds);
            }
        }
    }
    QVERIFY(sameBytes(fast.image, plain.image));
    QVERIFY(sameBytes(fast.nnf, plain.nnf));
    QVERIFY(sameBytes(fast.mask, plain.mask));
}

void LevelSolverTest::fillOrder_sweepsAntiDiagonals_data()
{
    QTest::addColumn<cv::Rect>("rect");
    QTest::addColumn<std::vector<cv::Point>>("order");
    QTest::newRow("2x2 hole")
        << cv::Rect(10, 20, 1, 1)
        << std::vector<cv::Point>{{10, 20}, {10, 21}, {11, 20}, {11, 21}};
    // the 3x2 rectangle (20..22, 10..11): (21, 10) is a source and (22, 11) was
    // filled at the coarser level
    QTest::newRow("3x2 with a source and a filled byte")
        << cv::Rect(20, 10, 2, 1)
        << std::vector<cv::Point>{{20, 10}, {20, 11}, {21, 11}, {22, 10}, {22, 11}};
    QTest::newRow("no hole") << cv::Rect(INT_MIN, INT_MIN, -1, -1) << std::vector<cv::Point>();
}

void LevelSolverTest::fillOrder_sweepsAntiDiagonals()
{
    QFETCH(cv::Rect, rect);
    QFETCH(std::vector<cv::Point>, order);
    cv::Mat mask(32, 32, CV_8UC1, cv::Scalar(0));
    mask(cv::Rect(10, 20, 2, 2)).setTo(255);
    mask(cv::Rect(20, 10, 3, 2)).setTo(255);
    mask.at<uchar>(10, 21) = 128;
    mask.at<uchar>(11, 22) = 1;
    std::vector<cv::Point> result;
    fillOrder(mask, rect, result);
    QCOMPARE(result, order);
}

void LevelSolverTest::solveLevel_nothingToDo_data()
{
    QTest::addColumn<uchar>("holeByte");
    QTest::addColumn<uchar>("sourceByte");
    QTest::newRow("no source") << uchar(255) << uchar(0);
    QTest::newRow("only filled bytes, no hole") << uchar(1) << uchar(128);
}

void LevelSolverTest::solveLevel_nothingToDo()
{
    QFETCH(uchar, holeByte);
    QFETCH(uchar, sourceByte);
    const cv::Mat mask = holeMask(cv::Size(40, 30), cv::Point(20, 15), cv::Size(6, 4), 5);
    cv::Mat coded = mask.clone();
    coded.setTo(holeByte, mask == 255);
    coded.setTo(sourceByte, mask == 128);
    Level level(texturedImage(40, 30), coded);
    const Level before = level;
    LevelSolver solver;
    solver.patchSize = 16;
    QVERIFY(!solveLevel(solver, &level.mats, &level.mats, &level.nnf, nullptr));
    QVERIFY(sameBytes(level.image, before.image));
    QVERIFY(sameBytes(level.mask, before.mask));
}

void LevelSolverTest::solveLevel_singleHoleReportsSecondPass()
{
    cv::Mat mask(10, 10, CV_8UC1, cv::Scalar(128));
    mask.at<uchar>(4, 4) = 255;
    Level level(texturedImage(10, 10), mask);
    LevelProgress progress;
    LevelSolver solver;
    solver.patchSize = 100;
    QVERIFY(solveLevel(solver, &level.mats, &level.mats, &level.nnf, &progress));
    QCOMPARE(progress.percent.load(), 50);
    QCOMPARE(int(level.mask.at<uchar>(4, 4)), 1);
    QCOMPARE(countNonZero(level.mask == 255), 0);
}

void LevelSolverTest::solveLevel_cancelledBeforeStartFillsNothing()
{
    const cv::Mat mask = holeMask(cv::Size(40, 30), cv::Point(20, 15), cv::Size(6, 4), 5);
    Level level(texturedImage(40, 30), mask);
    const Level before = level;
    CancelFlag cancel{true};
    LevelSolver solver;
    solver.patchSize = 16;
    solver.cancelFlag = &cancel;
    QVERIFY(solveLevel(solver, &level.mats, &level.mats, &level.nnf, nullptr));
    QVERIFY(sameBytes(level.image, before.image));
    QVERIFY(sameBytes(level.mask, before.mask));
}

void LevelSolverTest::solveLevel_cancelledMidPassSettlesTheTeam()
{
    // Cancelled early in the first pass, while the team's searches of
    // provisional pixels are out: those are settled, so the level holds just
    // what the plain steps fill up to some pixel of the order, and no more.
    // The team lends a hand at the start of a pass, before it times the way
    // alone, and only a few pixels are provisional at a time: so the cancel
    // comes soon, for several seeds.
    const cv::Mat image = texturedImage(150, 110);
    const cv::Mat mask = holeMask(image.size(), cv::Point(50, 37), cv::Size(30, 22), 25);
    int cutShort = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Level fast(image, mask);
        LevelProgress progress;
        CancelFlag cancel{false};
        SeedSource fastSeeds(seed);
        LevelSolver fastSolver;
        fastSolver.randomSamples = 200;
        fastSolver.patchSize = 16;
        fastSolver.seeds = &fastSeeds;
        fastSolver.teamSize = teamThreads;
        fastSolver.cancelFlag = &cancel;
        std::atomic<bool> returned{false};
        std::thread canceller([&] {
            while (progress.percent < 1 && !returned)
                std::this_thread::yield();
            cancel = true;
        });
        QVERIFY(solveLevel(fastSolver, &fast.mats, &fast.mats, &fast.nnf, &progress));
        returned = true;
        canceller.join();
        if (countNonZero(fast.mask == 255) == 0)
            continue; // the canceller lost its core until the first pass was over
        ++cutShort;

        Level plain(image, mask);
        SeedSource plainSeeds(seed);
        LevelSolver plainSolver;
        plainSolver.randomSamples = 200;
        plainSolver.patchSize = 16;
        QVERIFY(PlainEngine::solveLevel(plainSolver, &plain.mats, &plain.nnf, plainSeeds,
                                        countNonZero(fast.mask == 1)));
        QVERIFY2(sameBytes(fast.image, plain.image), qPrintable(QString("seed %1").arg(seed)));
        QVERIFY(sameBytes(fast.mask, plain.mask));
        QVERIFY(sameBytes(fast.nnf, plain.nnf));
    }
    QVERIFY(cutShort > 0);
}

void LevelSolverTest::solveLevel_threadedSearchEqualsSequential()
{
    // The exhaustive search of the coarsest level spreads the sources over the
    // team; it must still pick the lowest total, the first in list order on
    // ties. A flat donor area makes ties common.
    cv::Mat image = texturedImage(120, 90);
    image(cv::Rect(0, 0, 60, 45)).setTo(cv::Scalar(80, 120, 160));
    const cv::Mat mask = holeMask(image.size(), cv::Point(55, 42), cv::Size(9, 6), 25);

    auto solveWith = [&](int threads, std::uint64_t &helperWork) {
        Level level(image, mask);
        SeedSource seeds(42);
        LevelSolver solver;
        solver.randomSamples = 0;
        solver.patchSize = 100;
        solver.seeds = &seeds;
        solver.teamSize = threads;
        solveLevel(solver, &level.mats, &level.mats, &level.nnf, nullptr);
        helperWork = solver.statistics().helperWork;
        return level;
    };
    std::uint64_t sequentialHelp = 0;
    std::uint64_t threadedHelp = 0;
    const Level sequential = solveWith(1, sequentialHelp);
    const Level threaded = solveWith(teamThreads, threadedHelp);

    QCOMPARE(sequentialHelp, std::uint64_t(0));
    QVERIFY2(threadedHelp > 0, "no slice of the search ran on another thread");
    QVERIFY(countNonZero(sequential.mask == 255) == 0);
    QVERIFY(sameBytes(threaded.image, sequential.image));
    QVERIFY(sameBytes(threaded.mask, sequential.mask));
    QVERIFY(sameBytes(threaded.nnf, sequential.nnf));
}

void LevelSolverTest::solveLevel_fastEqualsPlain_data()
{
    QTest::addColumn<int>("randomSamples");
    QTest::addColumn<int>("patchSize");
    QTest::addColumn<bool>("withGuide");
    QTest::addColumn<int>("threads");
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<int>("scanUnit");
    QTest::addColumn<MaskOfSize>("maskOf");
    // The holes touch the image's top and left edges, so that candidates there
    // read past the image, and lie next to their donor band, so that searches
    // meet pixels being filled; the random cases have enough pixels for the
    // helpers' passes. The deep hole's middle pixels have patches reaching
    // some twenty pixels out in the first pass; around the donor stroke they
    // reach past the packed copy's border, and an image of 289 pixels has its
    // patches walked on the matrices instead of the packed copy.
    const int best = int(SourceScan::unit());
    QTest::newRow("random search, team")
        << 200 << 16 << false << teamThreads << cv::Size(150, 110) << best << &ringedHolesMask;
    QTest::newRow("random search, guide, team")
        << 200 << 30 << true << teamThreads << cv::Size(150, 110) << best << &ringedHolesMask;
    QTest::newRow("random search, alone")
        << 200 << 16 << false << 1 << cv::Size(150, 110) << best << &ringedHolesMask;
    QTest::newRow("random search, team of two")
        << 200 << 16 << false << 2 << cv::Size(150, 110) << best << &ringedHolesMask;
    QTest::newRow("every source, team of two")
        << 0 << 100 << false << 2 << cv::Size(90, 70) << best << &ringedHolesMask;
    QTest::newRow("every source, guide, team")
        << 0 << 100 << true << teamThreads << cv::Size(90, 70) << best << &ringedHolesMask;
    for (const SourceScan::Unit unit : everyScanUnit) {
        const QByteArray name = SourceScan::nameOf(unit);
        // the unit also sums the random candidates' leading elements
        QTest::newRow(("random search, alone, " + name).constData())
            << 200 << 16 << false << 1 << cv::Size(150, 110) << int(unit) << &ringedHolesMask;
        QTest::newRow(("random search, team, " + name).constData())
            << 200 << 30 << false << teamThreads << cv::Size(150, 110) << int(unit) << &ringedHolesMask;
        QTest::newRow(("every source, alone, " + name).constData())
            << 0 << 100 << false << 1 << cv::Size(90, 70) << int(unit) << &ringedHolesMask;
        QTest::newRow(("every source, team, " + name).constData())
            << 0 << 100 << false << teamThreads << cv::Size(90, 70) << int(unit) << &ringedHolesMask;
    }
    QTest::newRow("random search, deep hole, alone")
        << 200 << 16 << false << 1 << cv::Size(64, 48) << best << &strokeDonorMask;
    QTest::newRow("random search, deep hole, team")
        << 200 << 16 << false << teamThreads << cv::Size(64, 48) << best << &strokeDonorMask;
    QTest::newRow("random search, 289 pixels, alone")
        << 200 << 16 << false << 1 << cv::Size(17, 17) << best << &strokeDonorMask;
    QTest::newRow("random search, 289 pixels, team")
        << 200 << 16 << false << teamThreads << cv::Size(17, 17) << best << &strokeDonorMask;
    QTest::newRow("every source, deep hole, alone")
        << 0 << 100 << false << 1 << cv::Size(80, 64) << best << &deepHoleMask;
    QTest::newRow("every source, deep hole, team")
        << 0 << 100 << false << teamThreads << cv::Size(80, 64) << best << &deepHoleMask;
}

void LevelSolverTest::solveLevel_fastEqualsPlain()
{
    QFETCH(int, randomSamples);
    QFETCH(int, patchSize);
    QFETCH(bool, withGuide);
    QFETCH(int, threads);
    QFETCH(cv::Size, size);
    QFETCH(int, scanUnit);
    QFETCH(MaskOfSize, maskOf);
    ScanUnitScope scope;
    if (!scope.begin(SourceScan::Unit(scanUnit)))
        QSKIP("this processor lacks the unit");
    const cv::Mat image = texturedImage(size.width, size.height);
    const cv::Mat mask = maskOf(size);
    const cv::Mat guide = withGuide ? texturedImage(size.width, size.height, 9) : cv::Mat();

    Level plain(image, mask, guide);
    SeedSource plainSeeds(17);
    LevelSolver plainSolver;
    plainSolver.randomSamples = randomSamples;
    plainSolver.patchSize = patchSize;
    plainSolver.guideWeight = withGuide ? 5.0 : 0.0;
    QVERIFY(PlainEngine::solveLevel(plainSolver, &plain.mats, &plain.nnf, plainSeeds));

    const bool team = threads > 1;
    const LevelSolver::Statistics figures = solveUntil(
        [&] {
            Level fast(image, mask, guide);
            SeedSource fastSeeds(17);
            LevelSolver fastSolver;
            fastSolver.randomSamples = randomSamples;
            fastSolver.patchSize = patchSize;
            fastSolver.guideWeight = withGuide ? 5.0 : 0.0;
            fastSolver.seeds = &fastSeeds;
            fastSolver.teamSize = threads;
            [&] {
                QVERIFY(solveLevel(fastSolver, &fast.mats, &fast.mats, &fast.nnf, nullptr));
                QCOMPARE(countNonZero(fast.mask == 255), 0);
                QVERIFY(sameBytes(fast.image, plain.image));
                QVERIFY(sameBytes(fast.mask, plain.mask));
                QVERIFY(sameBytes(fast.nnf, plain.nnf));
            }();
            return fastSolver.statistics();
        },
        [&](const LevelSolver::Statistics &sum) {
            return !team
                   || (sum.helperWork > 0
                       && (randomSamples == 0
                           || (sum.refills > 0 && sum.rejections > 0 && (threads > 2 || sum.callerAhead > 0))));
        });
    if (QTest::currentTestFailed())
        return;
    if (team)
        QVERIFY2(figures.helperWork > 0, "no search ran on another thread");
    // The ways the team's passes stay exact must have been taken.
    if (team && randomSamples > 0) {
        QVERIFY2(figures.refills > 0, "no provisional pixel was filled again");
        QVERIFY2(figures.rejections > 0, "no helper's search was searched again");
    }
    // With a single helper the caller must have searched pixels to come as well.
    if (threads == 2 && randomSamples > 0)
        QVERIFY2(figures.callerAhead > 0, "the caller ran no search of a pixel to come");
}

void LevelSolverTest::solveLevel_fixedSeedRepeats()
{
    // a random-search level with a fixed seed gives the same fill twice
    const cv::Mat image = texturedImage(80, 60);
    const cv::Mat mask = holeMask(image.size(), cv::Point(40, 30), cv::Size(8, 6), 12);
    auto solveOnce = [&] {
        Level level(image, mask);
        SeedSource seeds(5);
        LevelSolver solver;
        solver.randomSamples = 200;
        solver.patchSize = 16;
        solver.seeds = &seeds;
        solveLevel(solver, &level.mats, &level.mats, &level.nnf, nullptr);
        return level;
    };
    const Level first = solveOnce();
    const Level second = solveOnce();
    QVERIFY(sameBytes(first.image, second.image));
    QVERIFY(sameBytes(first.nnf, second.nnf));
}

void LevelSolverTest::seedSource_burstOfSeedsDiffers()
{
    // A pass reads the seeds of all its pixels at once, faster than a coarse
    // tick counter moves on; alike seeds would have its pixels draw alike
    // candidates. A stopped clock is the coarsest counter.
    const SeedSource::TickCounter stoppedClock = [] { return std::int64_t(1) << 40; };
    for (SeedSource seeds : {SeedSource(), SeedSource(stoppedClock)}) {
        std::vector<std::uint64_t> burst(10000);
        for (std::uint64_t &seed : burst)
            seed = seeds.next();
        std::sort(burst.begin(), burst.end());
        QVERIFY(std::adjacent_find(burst.begin(), burst.end()) == burst.end());
    }
    // a fixed start still gives splitmix64's sequence, so that runs repeat earlier ones
    SeedSource fixed(std::uint64_t(0));
    QCOMPARE(fixed.next(), std::uint64_t(0xE220A8397B1DCDAFull));
    QCOMPARE(fixed.next(), std::uint64_t(0x6E789E6AA1B965F4ull));
}

void LevelSolverTest::sourceRuns_findEverySource_data()
{
    QTest::addColumn<std::vector<cv::Point>>("sources");
    std::vector<cv::Point> band;     // long runs with a gap in each row
    std::vector<cv::Point> speckles; // runs of one pixel
    std::vector<cv::Point> mixed;    // runs of every length, rows left out
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            if (x < 120 || x > 170)
                band.emplace_back(x, y);
    for (int y = 0; y < 60; ++y)
        for (int x = y % 2; x < 90; x += 2)
            speckles.emplace_back(x, y);
    for (int y = 0; y < 50; y += 3)
        for (int x = 0; x < 200; ++x)
            if ((x * 7 + y) % 11 < 1 + y % 9)
                mixed.emplace_back(x, y);
    QTest::newRow("long runs") << band;
    QTest::newRow("single pixels") << speckles;
    QTest::newRow("mixed") << mixed;
    QTest::newRow("one source") << std::vector<cv::Point>{cv::Point(7, 3)};
}

void LevelSolverTest::sourceRuns_findEverySource()
{
    QFETCH(std::vector<cv::Point>, sources);
    const cv::Point origin(-16, -16);
    const long stride = 336;
    SourceRuns runs;
    runs.build(sources, origin, stride);
    QCOMPARE(runs.count(), std::uint32_t(sources.size()));
    QCOMPARE(runs.bounds(), cv::boundingRect(sources));
    for (size_t i = 0; i < sources.size(); ++i) {
        const cv::Point &p = sources[i];
        QCOMPARE(runs.at(static_cast<std::uint32_t>(i)), p);
        QCOMPARE(runs.packedAt(static_cast<std::uint32_t>(i)), (p.y - origin.y) * stride + (p.x - origin.x));
    }
}

void LevelSolverTest::sourceScan_blocksEqualPatchCost_data()
{
    QTest::addColumn<int>("scanUnit");
    QTest::addColumn<bool>("bounded");
    for (const SourceScan::Unit unit : everyScanUnit) {
        const QByteArray name = SourceScan::nameOf(unit);
        QTest::newRow((name + ", exact totals").constData()) << int(unit) << false;
        QTest::newRow((name + ", bound").constData()) << int(unit) << true;
    }
}

void LevelSolverTest::sourceScan_blocksEqualPatchCost()
{
    QFETCH(int, scanUnit);
    QFETCH(bool, bounded);
    ScanUnitScope scope;
    if (!scope.begin(SourceScan::Unit(scanUnit)))
        QSKIP("this processor lacks the unit");
    // Colours over the whole byte range (differences of 128 and more), runs of
    // every length beside holes, and candidates whose patches reach past the
    // image's edges, into the holes and over pixels of every mask byte.
    cv::Mat image(60, 70, CV_8UC3);
    cv::RNG(11).fill(image, cv::RNG::UNIFORM, 0, 256);
    cv::Mat mask(image.size(), CV_8UC1, cv::Scalar(128));
    cv::rectangle(mask, cv::Rect(30, 20, 9, 7), cv::Scalar(255), cv::FILLED);
    // known pixels outside the donor and filled ones, which patches still use
    cv::rectangle(mask, cv::Rect(0, 44, 35, 4), cv::Scalar(0), cv::FILLED);
    cv::rectangle(mask, cv::Rect(35, 44, 35, 4), cv::Scalar(1), cv::FILLED);
    for (int k = 0; k < 40; ++k)
        mask.at<uchar>((k * 7) % 60, (k * 13) % 70) = (k % 3 == 0) ? 0 : 255;
    Level level(image, mask);
    LevelSolver tables;
    tables.buildCostTables(0.0625, 0.0);
    std::vector<cv::Point> sources;
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x)
            if (mask.at<uchar>(y, x) == 128)
                sources.emplace_back(x, y);
    PixelSearch::Level searched;
    searched.patchSize = 100;
    searched.costTable = tables.costTable;
    searched.guideTable = tables.guideTable;
    searched.sources = &sources;
    searched.target = &level.mats;
    searched.source = &level.mats;
    searched.nnf = &level.nnf;
    PixelSearch search;
    search.setLevel(searched);
    search.prepare(valueBoundingRect(mask, 255));
    QVERIFY(search.scan.prepared());

    for (const cv::Point &p : {cv::Point(34, 23), cv::Point(1, 1), cv::Point(66, 57)}) {
        search.beginPixel(p, search.work);
        QVERIFY(search.work.everySourceFits);
        const PatchView view = search.viewOf(search.work);
        std::vector<int> plain(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            int best = INT_MAX;
            cv::Point bestPos;
            PixelSearch::patchCost(searched, search.work.patch, sources[i], best, bestPos);
            plain[i] = best;
        }
        std::vector<int> sorted = plain;
        std::sort(sorted.begin(), sorted.end());
        const int bound = bounded ? sorted[sorted.size() / 20] : INT_MAX;
        // every total below the bound, exact and in list order, and nothing else
        std::vector<std::pair<std::uint32_t, int>> offered;
        search.scan.sweep(view, search.runs, search.packed.data(), 0, search.runs.count(), [&] { return bound; },
                          [&](std::uint32_t i, int total) { offered.emplace_back(i, total); });
        std::vector<std::pair<std::uint32_t, int>> below;
        for (size_t i = 0; i < sources.size(); ++i)
            if (plain[i] < bound)
                below.emplace_back(std::uint32_t(i), plain[i]);
        QCOMPARE(offered, below);
    }
}

void LevelSolverTest::searchTeam_runsEveryShareOnce()
{
    for (const int threads : {1, 3, 8}) {
        SearchTeam team(threads);
        QCOMPARE(team.size(), std::max(1, threads));
        std::vector<std::atomic<int>> calls(team.size());
        for (int job = 0; job < 2000; ++job) {
            for (std::atomic<int> &count : calls)
                count = 0;
            team.run([&](int share) { ++calls[share]; });
            for (const std::atomic<int> &count : calls)
                QCOMPARE(count.load(), 1);
        }
    }
}

void LevelSolverTest::searchTeam_refusedThreadsLeaveAWorkingTeam_data()
{
    QTest::addColumn<int>("startsAllowed");
    QTest::addColumn<int>("randomSamples");
    QTest::newRow("no helper, every source") << 0 << 0;
    QTest::newRow("one helper of three, every source") << 1 << 0;
    QTest::newRow("two helpers of three, random search") << 2 << 200;
    QTest::newRow("one helper of three, random search") << 1 << 200;
}

void LevelSolverTest::searchTeam_refusedThreadsLeaveAWorkingTeam()
{
    QFETCH(int, startsAllowed);
    QFETCH(int, randomSamples);
    struct RestoreStart
    {
        ~RestoreStart() { SearchTeam::startHelper = start; }
        SearchTeam::HelperStart start = SearchTeam::startHelper;
    } restore;
    SearchTeam::startHelper = startWithinLimit;

    helperStartsLeft = startsAllowed;
    SearchTeam team(teamThreads);
    QCOMPARE(team.size(), startsAllowed + 1);
    std::vector<std::atomic<int>> calls(team.size());
    team.run([&](int share) { ++calls[share]; });
    for (const std::atomic<int> &count : calls)
        QCOMPARE(count.load(), 1);

    // a whole level, the same as the plain steps give
    const cv::Size size = randomSamples > 0 ? cv::Size(150, 110) : cv::Size(90, 70);
    const cv::Mat image = texturedImage(size.width, size.height);
    const cv::Mat mask = holeMask(size, cv::Point(size.width / 3, size.height / 3),
                                  cv::Size(size.width / 5, size.height / 6), size.width / 6);
    const int patchSize = randomSamples > 0 ? 16 : 100;
    Level plain(image, mask);
    SeedSource plainSeeds(3);
    LevelSolver plainSolver;
    plainSolver.randomSamples = randomSamples;
    plainSolver.patchSize = patchSize;
    QVERIFY(PlainEngine::solveLevel(plainSolver, &plain.mats, &plain.nnf, plainSeeds));
    const LevelSolver::Statistics figures = solveUntil(
        [&] {
            Level fast(image, mask);
            SeedSource fastSeeds(3);
            LevelSolver fastSolver;
            fastSolver.randomSamples = randomSamples;
            fastSolver.patchSize = patchSize;
            fastSolver.seeds = &fastSeeds;
            fastSolver.teamSize = teamThreads;
            helperStartsLeft = startsAllowed;
            [&] {
                QVERIFY(solveLevel(fastSolver, &fast.mats, &fast.mats, &fast.nnf, nullptr));
                QCOMPARE(countNonZero(fast.mask == 255), 0);
                QVERIFY(sameBytes(fast.image, plain.image));
                QVERIFY(sameBytes(fast.nnf, plain.nnf));
            }();
            return fastSolver.statistics();
        },
        [&](const LevelSolver::Statistics &sum) { return startsAllowed == 0 || sum.helperWork > 0; });
    if (startsAllowed > 0)
        QVERIFY2(figures.helperWork > 0, "the helpers that started did no work");
}

void LevelSolverTest::hugePageMatrices_work()
{
    // large enough for 2 MB pages, and OpenCV allocating into it
    cv::Mat big = hugePageMat(cv::Size(1500, 1000), CV_8UC3);
    QCOMPARE(reinterpret_cast<std::uintptr_t>(big.data) % 64, std::uintptr_t(0));
    big.setTo(cv::Scalar(1, 2, 3));
    cv::Mat smaller;
    smaller.allocator = hugePageAllocator();
    cv::pyrDown(big, smaller);
    QCOMPARE(smaller.size(), cv::Size(750, 500));
    QCOMPARE(smaller.at<cv::Vec3b>(100, 100), cv::Vec3b(1, 2, 3));
    const cv::Mat tiny = hugePageMat(cv::Size(3, 2), CV_32SC2);
    QCOMPARE(tiny.size(), cv::Size(3, 2));
}

QTEST_APPLESS_MAIN(LevelSolverTest)
namespace {

// Writes text to root/path, making its folders.
bool writeUnder(const QString &root, const QString &path, const QByteArray &text)
{
    const QString file = root + path;
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

int affinityCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

} // namespace

// Files: pairs of a path under the fake root and its text; quota: the cores they
// allow, 0 for no limit.
void LevelSolverTest::allowedCores_followQuotaAndAffinity_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("quota");
    QTest::newRow("no cgroup list") << QStringList() << 0;
    QTest::newRow("unified, no quota")
        << QStringList{"/proc/self/cgroup", "0::/app\n", "/sys/fs/cgroup/app/cpu.max", "max 100000\n"} << 0;
    QTest::newRow("unified, one and a half cores")
        << QStringList{"/proc/self/cgroup", "0::/app\n", "/sys/fs/cgroup/app/cpu.max", "150000 100000\n"} << 2;
    QTest::newRow("unified, a quarter core")
        << QStringList{"/proc/self/cgroup", "0::/app\n", "/sys/fs/cgroup/app/cpu.max", "25000 100000\n"} << 1;
    QTest::newRow("unified, the parent's quota is less")
        << QStringList{"/proc/self/cgroup", "0::/box/app\n", "/sys/fs/cgroup/box/app/cpu.max", "400000 100000\n",
                       "/sys/fs/cgroup/box/cpu.max", "100000 100000\n"} << 1;
    QTest::newRow("legacy, two cores")
        << QStringList{"/proc/self/cgroup", "4:cpu,cpuacct:/docker/x\n0::/\n",
                       "/sys/fs/cgroup/cpu,cpuacct/docker/x/cpu.cfs_quota_us", "200000\n",
                       "/sys/fs/cgroup/cpu,cpuacct/docker/x/cpu.cfs_period_us", "100000\n"} << 2;
    QTest::newRow("legacy, no quota")
        << QStringList{"/proc/self/cgroup", "1:cpu:/\n", "/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1\n",
                       "/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"} << 0;
    QTest::newRow("legacy, the container's own root")
        << QStringList{"/proc/self/cgroup", "1:cpu:/host/view\n", "/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "100000\n",
                       "/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"} << 1;
}

void LevelSolverTest::allowedCores_followQuotaAndAffinity()
{
    QFETCH(QStringList, files);
    QFETCH(int, quota);
    QTemporaryDir root;
    for (int i = 0; i + 1 < files.size(); i += 2)
        QVERIFY(writeUnder(root.path(), files[i], files[i + 1].toUtf8()));
    const int affinity = affinityCores();
    QCOMPARE(AllowedCores::count(root.path().toStdString()), quota > 0 ? std::min(quota, affinity) : affinity);

    // A thread allowed one core counts one, whatever the quota.
    int pinned = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0)
            pinned = AllowedCores::count(root.path().toStdString());
    }).join();
    QCOMPARE(pinned, 1);
}

#include "level_solver_test.moc"
