/*
 * Tests pyramidLevelCount and runPyramid on synthetic textured pictures whose mask holds an
 * elliptical hole (255) inside a donor band (128), built by EngineFixtures. After a complete run
 * no 255 byte is left: each hole pixel reads 1 and the donor bytes stay 128, while every pixel
 * outside the hole keeps its colour and mask byte. runPyramid takes LevelMats pointers, an
 * optional LevelProgress, an optional CancelFlag, an optional SeedSource and an optional callback
 * called with each level's number, matrices and field. Several tests give PlainEngine the same
 * seed and compare it with runPyramid byte for byte, level by level, and others cancel before,
 * during or after a level.
 */
#include "engine/Pyramid.h"
#include "engine/SeedSource.h"
#include "tests/EngineFixtures.h"
#include "tests/EngineTestTypes.h"
#include "tests/PlainEngine.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace EngineFixtures;

namespace {

// Owns the matrices a run writes into; input() hands out pointers into this Run, so it must
// outlive the call that uses them.
struct Run
{
    cv::Mat image;
    cv::Mat mask;
    cv::Mat guide;

    // An empty guide is passed as null, the form runPyramid is given when there is no guide.
    LevelMats input() { return {&image, &mask, guide.empty() ? nullptr : &guide}; }
};

Run ellipseRun(const cv::Size &size, const cv::Size &axes, int band)
{
    Run run;
    run.image = texturedImage(size.width, size.height);
    // The hole is centred in the picture; band is the width of the donor ring around it.
    run.mask = holeMask(size, cv::Point(size.width / 2, size.height / 2), axes, band);
    return run;
}

// The pixels outside the hole keep their colour and their mask byte.
bool unchangedOutsideHole(const Run &before, const Run &after)
{
    // 255 wherever the pixel is not part of the hole, 0 inside it.
    cv::Mat outside = before.mask != 255;
    cv::Mat imageDiff;
    cv::absdiff(before.image, after.image, imageDiff);
    cv::Mat changed;
    // Sums the three channel differences into one channel, so a change in any channel gives a
    // nonzero value.
    cv::transform(imageDiff, changed, cv::Matx13f(1, 1, 1));
    // reshape(1) keeps the single channel for the AND with the one-channel mask; countNonZero
    // needs one channel.
    return countNonZero(changed.reshape(1) & outside) == 0
           && countNonZero((before.mask != after.mask) & outside) == 0;
}

} // namespace

class PyramidTest : public QObject
{
    Q_OBJECT

private slots:
    void levelCount_data();
    void levelCount();
    void completeRun_changesOnlyTheHole_data();
    void completeRun_changesOnlyTheHole();
    void flatDonor_reproducesItsColour_data();
    void flatDonor_reproducesItsColour();
    void noDonor_changesNothing();
    void cancelBeforeStart_changesNothing();
    void cancelDuringLevel_stopsThatLevel();
    void cancelAfterCoarsestLevel_carriesUpOnly();
    void mismatchedMask_throws();
    void completeRun_equalsPlainSteps_data();
    void completeRun_equalsPlainSteps();
};

void PyramidTest::levelCount_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("levels");
    // Rows whose expected counts are fixed by pyramidLevelCount: one level below 200 by 200, and
    // still one for a single row or an empty picture.
    QTest::newRow("199 x 199") << 199 << 199 << 1;
    QTest::newRow("200 x 200") << 200 << 200 << 2;
    QTest::newRow("640 x 480") << 640 << 480 << 3;
    QTest::newRow("1000 x 1000") << 1000 << 1000 << 4;
    QTest::newRow("4000 x 3000") << 4000 << 3000 << 6;
    QTest::newRow("one row") << 100000 << 1 << 1;
    QTest::newRow("empty") << 0 << 0 << 1;
}

void PyramidTest::levelCount()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, levels);
    QCOMPARE(pyramidLevelCount(columns, rows), levels);
}

void PyramidTest::completeRun_changesOnlyTheHole_data()
{
    // Odd sizes at every level: nearest-neighbour resizing then picks coarse mask
    // bytes from odd finer positions, while matches are carried to even ones.
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<cv::Size>("axes");
    QTest::addColumn<bool>("withGuide");
    QTest::addColumn<int>("levels");
    QTest::newRow("481 x 345, three odd levels") << cv::Size(481, 345) << cv::Size(23, 11) << false << 3;
    QTest::newRow("401 x 301 with guide") << cv::Size(401, 301) << cv::Size(5, 31) << true << 2;
    QTest::newRow("199 x 151, one level") << cv::Size(199, 151) << cv::Size(12, 9) << false << 1;
}

void PyramidTest::completeRun_changesOnlyTheHole()
{
    QFETCH(cv::Size, size);
    QFETCH(cv::Size, axes);
    QFETCH(bool, withGuide);
    QFETCH(int, levels);
    Run run = ellipseRun(size, axes, 14);
    // a thin line of hole one pixel wide in the donor band, at odd rows and columns
    run.mask(cv::Rect(size.width / 2 - 9, size.height / 2 + axes.height + 5, 15, 1)).setTo(255);
    if (withGuide) {
        run.guide = cv::Mat(size, CV_8UC3, cv::Scalar(0, 0, 0));
        cv::line(run.guide, cv::Point(0, size.height / 2), cv::Point(size.width, size.height / 2),
                 cv::Scalar(0, 0, 255), 3);
    }
    // Deep copies, since the run writes into run's matrices.
    const Run before{run.image.clone(), run.mask.clone(), run.guide.clone()};
    LevelProgress progress;
    // A fixed seed makes the run repeatable.
    SeedSource seeds(11);
    QVERIFY(runPyramid(run.input(), &progress, nullptr, &seeds));

    // progress.level counts up from 0 at the coarsest level, so it ends at levels - 1 after the
    // finest.
    QCOMPARE(progress.levelCount.load(), levels);
    QCOMPARE(progress.level.load(), levels - 1);
    QVERIFY(unchangedOutsideHole(before, run));
    QCOMPARE(countNonZero(run.mask == 255), 0);
    // Every hole byte becomes 1, and only hole bytes do; the donor band's 128 bytes stay as many
    // as before.
    QCOMPARE(countNonZero(run.mask == 1), countNonZero(before.mask == 255));
    QCOMPARE(countNonZero(run.mask == 128), countNonZero(before.mask == 128));
}

void PyramidTest::flatDonor_reproducesItsColour_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<bool>("withGuide");
    QTest::newRow("one level") << cv::Size(90, 70) << false;
    QTest::newRow("three levels") << cv::Size(481, 345) << false;
    QTest::newRow("three levels, guide") << cv::Size(481, 345) << true;
}

void PyramidTest::flatDonor_reproducesItsColour()
{
    QFETCH(cv::Size, size);
    QFETCH(bool, withGuide);
    const cv::Scalar colour(40, 90, 200);
    Run run = ellipseRun(size, cv::Size(size.width / 10, size.height / 8), 12);
    // Only the donor band gets one flat colour, so the only colour a filled pixel can take from it
    // is that colour.
    run.image.setTo(colour, run.mask == 128);
    if (withGuide)
        run.guide = texturedImage(size.width, size.height, 3);
    // Progress and cancel flag may both be null, and the seed source may be left out.
    QVERIFY(runPyramid(run.input(), nullptr, nullptr));
    cv::Mat wrong;
    cv::inRange(run.image, colour, colour, wrong);
    // Any filled pixel (mask 1) whose colour is not exactly the donor colour counts as wrong.
    QCOMPARE(countNonZero((run.mask == 1) & (wrong == 0)), 0);
    QVERIFY(countNonZero(run.mask == 1) > 0);
}

void PyramidTest::noDonor_changesNothing()
{
    Run run = ellipseRun(cv::Size(300, 220), cv::Size(20, 15), 10);
    // Turns the donor band into 0 bytes, leaving the hole with nothing to copy from; the run still
    // reports success and changes no byte.
    run.mask.setTo(0, run.mask == 128);
    const Run before{run.image.clone(), run.mask.clone(), cv::Mat()};
    QVERIFY(runPyramid(run.input(), nullptr, nullptr));
    QVERIFY(sameBytes(run.image, before.image));
    QVERIFY(sameBytes(run.mask, before.mask));
}

void PyramidTest::cancelBeforeStart_changesNothing()
{
    Run run = ellipseRun(cv::Size(300, 220), cv::Size(20, 15), 10);
    const Run before{run.image.clone(), run.mask.clone(), cv::Mat()};
    LevelProgress progress;
    // Already set before the call: the run reports success and sets the level count (2 for 300 by
    // 220) but writes nothing.
    CancelFlag cancel{true};
    QVERIFY(runPyramid(run.input(), &progress, &cancel));
    QCOMPARE(progress.levelCount.load(), 2);
    QVERIFY(sameBytes(run.image, before.image));
    QVERIFY(sameBytes(run.mask, before.mask));
}

void PyramidTest::cancelDuringLevel_stopsThatLevel()
{
    // Cancel from another thread once the finest level is a tenth done; the
    // level stops within a pixel of where the flag was set and nothing outside
    // the hole is touched. On a busy machine the cancelling thread may wake only
    // after the level is done: such a run shows nothing and is made again.
    bool stoppedInLevel = false;
    // Up to 20 tries; a try is only counted once the cancel landed inside the finest level, index
    // 2 of 3 for 640 by 480.
    for (int attempt = 0; attempt < 20 && !stoppedInLevel; ++attempt) {
        Run run = ellipseRun(cv::Size(640, 480), cv::Size(90, 70), 20);
        const Run before{run.image.clone(), run.mask.clone(), cv::Mat()};
        LevelProgress progress;
        CancelFlag cancel{false};
        // Set after runPyramid returns so the canceller stops polling if the run ends first.
        std::atomic<bool> returned{false};
        // Stays 100 when the run had already returned, so that try is skipped below.
        int percentAtCancel = 100;
        std::thread canceller([&] {
            // Polls every 200 microseconds until the finest level is a tenth done.
            while (!(progress.level == 2 && progress.percent >= 10) && !returned)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            cancel = true;
            if (!returned)
                percentAtCancel = progress.percent;
        });
        const bool ok = runPyramid(run.input(), &progress, &cancel);
        returned = true;
        canceller.join();
        QVERIFY(ok);
        QVERIFY(unchangedOutsideHole(before, run));
        // At 90 % or more the level may have finished before the flag was seen, so such a try
        // proves nothing.
        if (percentAtCancel >= 90)
            continue;
        QCOMPARE(progress.level.load(), 2);
        // Progress may go at most one percent past the value read when the flag was set.
        QVERIFY(progress.percent <= percentAtCancel + 1);
        // Hole bytes still 255 show the finest level was left unfinished.
        QVERIFY(countNonZero(run.mask == 255) > 0);
        stoppedInLevel = true;
    }
    QVERIFY(stoppedInLevel);
}

void PyramidTest::cancelAfterCoarsestLevel_carriesUpOnly()
{
    // Cancelled once the coarsest level is solved: its matches are still
    // carried into the input, and the finest level is not solved.
    Run run = ellipseRun(cv::Size(300, 220), cv::Size(20, 15), 10);
    Run plain{run.image.clone(), run.mask.clone(), cv::Mat()};
    CancelFlag fastCancel{false};
    CancelFlag plainCancel{false};
    std::vector<int> fastLevels, plainLevels;
    auto cancelAtCoarsest = [](CancelFlag &cancel, std::vector<int> &levels) {
        // Sets the flag on the first callback, which both engines call after the coarsest level is
        // solved.
        return [&cancel, &levels](int level, const LevelMats &, const cv::Mat &) {
            levels.push_back(level);
            cancel = true;
        };
    };
    SeedSource fastSeeds(31);
    SeedSource plainSeeds(31);
    QVERIFY(runPyramid(run.input(), nullptr, &fastCancel, &fastSeeds, cancelAtCoarsest(fastCancel, fastLevels)));
    PlainEngine::runPyramid(plain.input(), plainSeeds, cancelAtCoarsest(plainCancel, plainLevels), &plainCancel);

    // The callback numbers levels from the finest as 0, so the coarsest of two levels is 1, and it
    // is the only level seen.
    QCOMPARE(fastLevels, std::vector<int>{1});
    QCOMPARE(plainLevels, fastLevels);
    // Hole pixels set to 1 were carried up from the coarsest level, while those still 255 were
    // never solved at the finest one.
    QVERIFY(countNonZero(run.mask == 1) > 0);
    QVERIFY(countNonZero(run.mask == 255) > 0);
    QVERIFY(sameBytes(run.image, plain.image));
    QVERIFY(sameBytes(run.mask, plain.mask));
}

void PyramidTest::mismatchedMask_throws()
{
    Run run = ellipseRun(cv::Size(60, 40), cv::Size(5, 5), 5);
    // One column narrower than the 60 by 40 image, so runPyramid must throw a cv::Exception
    // instead of running.
    run.mask = run.mask(cv::Rect(0, 0, 59, 40)).clone();
    QVERIFY_EXCEPTION_THROWN(runPyramid(run.input(), nullptr, nullptr), cv::Exception);
}

void PyramidTest::completeRun_equalsPlainSteps_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<cv::Size>("axes");
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("withGuide");
    QTest::addColumn<int>("levels");
    QTest::newRow("three levels") << cv::Size(641, 481) << cv::Size(60, 45) << 30 << false << 3;
    QTest::newRow("three levels, guide") << cv::Size(641, 481) << cv::Size(60, 45) << 30 << true << 3;
    QTest::newRow("one level") << cv::Size(64, 48) << cv::Size(8, 6) << 8 << false << 1;
    // A 17 by 17 picture, 289 pixels, with a hole only a few pixels across.
    QTest::newRow("289 pixels") << cv::Size(17, 17) << cv::Size(4, 3) << 3 << false << 1;
}

void PyramidTest::completeRun_equalsPlainSteps()
{
    // A hole at the right edge with its donor band beside it and a second one
    // inside; every level's image, mask and field must be the plain steps' ones.
    QFETCH(cv::Size, size);
    QFETCH(cv::Size, axes);
    QFETCH(int, band);
    QFETCH(bool, withGuide);
    QFETCH(int, levels);
    Run run = ellipseRun(size, axes, band);
    // Centred 11 pixels from the right edge: for 641 wide, x = 630, a band half-width of 641 * 7 /
    // 64 = 70 and a hole half-width of 641 / 16 = 40, so both ellipses are cut by the edge.
    const cv::Point edge(size.width - 11, size.height * 5 / 24);
    cv::ellipse(run.mask, edge, cv::Size(size.width * 7 / 64, size.height / 12), 0, 0, 360, cv::Scalar(128),
                cv::FILLED);
    cv::ellipse(run.mask, edge, cv::Size(size.width / 16, size.height / 24), 0, 0, 360, cv::Scalar(255),
                cv::FILLED);
    if (withGuide)
        run.guide = texturedImage(size.width, size.height, 5);
    Run plain{run.image.clone(), run.mask.clone(), run.guide.clone()};

    std::vector<std::vector<cv::Mat>> fastLevels, plainLevels;
    auto keep = [](std::vector<std::vector<cv::Mat>> &levels) {
        // Clones each matrix, since a cv::Mat copy shares its buffer and later writes of the run
        // would otherwise change what was kept.
        return [&levels](int, const LevelMats &mats, const cv::Mat &nnf) {
            levels.push_back({mats.image->clone(), mats.mask->clone(), nnf.clone()});
        };
    };
    SeedSource fastSeeds(23);
    SeedSource plainSeeds(23);
    QVERIFY(runPyramid(run.input(), nullptr, nullptr, &fastSeeds, keep(fastLevels)));
    PlainEngine::runPyramid(plain.input(), plainSeeds, keep(plainLevels));

    // One callback for each level, coarsest first.
    QCOMPARE(fastLevels.size(), size_t(levels));
    QCOMPARE(plainLevels.size(), fastLevels.size());
    for (size_t level = 0; level < fastLevels.size(); ++level)
        for (size_t k = 0; k < 3; ++k)
            QVERIFY2(sameBytes(fastLevels[level][k], plainLevels[level][k]),
                     qPrintable(QString("level %1, matrix %2").arg(fastLevels.size() - 1 - level).arg(k)));
    // The final matrices must match too, not only those the callback saw.
    QVERIFY(sameBytes(run.image, plain.image));
    QVERIFY(sameBytes(run.mask, plain.mask));
}

// Engine code only, so no QApplication object is made.
QTEST_APPLESS_MAIN(PyramidTest)
#include "pyramid_test.moc"
