#pragma once

#include "document/ValueBoundingRect.h"
#include "engine/LevelMats.h"
#include "engine/LevelSolver.h"
#include "engine/Pyramid.h"
#include "engine/SeedSource.h"
#include "engine/SolveLevel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <vector>

// The fill engine as the plain sequence of its steps, built on the solver's
// public patch operations only (buildPatch and patchCost): the yardstick for
// the engine's fast search, its threads and its buffers.
namespace PlainEngine {

inline cv::Point matchOf(const cv::Mat &nnf, const cv::Point &p)
{
    return cv::Point(nnf.at<cv::Vec2i>(p)[0], nnf.at<cv::Vec2i>(p)[1]);
}

// fillPixel, step by step; seeds gives the pixel's generator seed when the
// level searches at random.
inline void fillPixel(LevelSolver &solver, const cv::Point &p, SeedSource &seeds)
{
    cv::Mat &nnf = *solver.nnf;
    const cv::Mat &sourceMask = *solver.source->mask;
    const cv::Rect field(0, 0, nnf.cols, nnf.rows);
    std::vector<PatchElement> patch;
    solver.buildPatch(p, patch);
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    if (field.contains(p) && matchOf(nnf, p) != unsetMatch)
        solver.patchCost(patch, matchOf(nnf, p), best, bestPos);
    for (const PatchElement &element : patch) {
        if (best == 0)
            break;
        const cv::Point q(p.x + element.dx, p.y + element.dy);
        if (!field.contains(q) || matchOf(nnf, q) == unsetMatch)
            continue;
        const cv::Point candidate = matchOf(nnf, q) - cv::Point(element.dx, element.dy);
        if (cv::Rect(0, 0, sourceMask.cols, sourceMask.rows).contains(candidate)
            && sourceMask.at<uchar>(candidate) == 128)
            solver.patchCost(patch, candidate, best, bestPos);
    }
    const int n = static_cast<int>(solver.sources.size());
    if (solver.randomSamples > 0) {
        cv::RNG rng(seeds.next());
        for (int i = 0; i < solver.randomSamples && best != 0; ++i)
            solver.patchCost(patch, solver.sources[rng.uniform(0, n)], best, bestPos);
    } else {
        for (const cv::Point &candidate : solver.sources)
            solver.patchCost(patch, candidate, best, bestPos);
    }
    solver.target->image->at<cv::Vec3b>(p) = solver.source->image->at<cv::Vec3b>(bestPos);
    solver.target->mask->at<uchar>(p) = 1;
    nnf.at<cv::Vec2i>(p) = cv::Vec2i(bestPos.x, bestPos.y);
}

inline void shuffle(std::vector<cv::Point> &order, int step, SeedSource &seeds)
{
    cv::RNG rng(seeds.next());
    const int n = static_cast<int>(order.size());
    for (int k = 0; k < n; k += step)
        std::swap(order[k], order[rng.uniform(0, n)]);
}

// solveLevel, step by step, with target and source the same level; it stops
// after pixelLimit fills, as a level cancelled before the next pixel does.
inline bool solveLevel(LevelSolver &solver, LevelMats *level, cv::Mat *nnf, SeedSource &seeds,
                       long pixelLimit = LONG_MAX)
{
    solver.target = level;
    solver.source = level;
    solver.nnf = nnf;
    const cv::Mat &mask = *level->mask;
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x)
            if (mask.at<uchar>(y, x) == 128)
                solver.sources.emplace_back(x, y);
    std::vector<cv::Point> order;
    fillOrder(mask, valueBoundingRect(mask, 255), order);
    if (order.empty() || solver.sources.empty())
        return false;
    solver.buildCostTables(0.0625, solver.guideWeight);
    shuffle(order, 10, seeds);
    for (size_t i = 0; i < order.size() && pixelLimit-- > 0; ++i)
        fillPixel(solver, order[i], seeds);
    shuffle(order, 1, seeds);
    for (size_t i = 0; i < order.size() && pixelLimit-- > 0; ++i)
        fillPixel(solver, order[i], seeds);
    return true;
}

// runPyramid, step by step (pyramids, one plain solve per level, carry-up onto
// the finer level's holes), telling levelSolved about every level as runPyramid
// does; a cancel flag set by then stops it before the next level.
inline void runPyramid(const LevelMats &input, SeedSource &seeds, const LevelSolved &levelSolved,
                       const CancelFlag *cancelFlag = nullptr)
{
    const int coarsest = pyramidLevelCount(input.image->cols, input.image->rows) - 1;
    std::vector<cv::Mat> images{*input.image}, masks{*input.mask}, guides;
    if (input.guide)
        guides.push_back(*input.guide);
    for (int i = 1; i <= coarsest; ++i) {
        images.emplace_back();
        cv::pyrDown(images[i - 1], images[i]);
        masks.emplace_back();
        cv::resize(masks[i - 1], masks[i], images[i].size(), 0, 0, cv::INTER_NEAREST);
        if (input.guide) {
            guides.emplace_back();
            cv::resize(guides[i - 1], guides[i], images[i].size(), 0, 0, cv::INTER_LINEAR);
        }
    }
    cv::Mat nnf(images[coarsest].size(), CV_32SC2, cv::Scalar(unsetMatch.x, unsetMatch.y));
    for (int j = coarsest; j >= 0; --j) {
        if (cancelFlag && *cancelFlag)
            return;
        LevelSolver solver;
        solver.randomSamples = j == coarsest ? 0 : 200;
        solver.patchSize = j == coarsest ? 100 : j > 0 ? 30 : 16;
        solver.guideWeight = input.guide ? 5.0 : 0.0;
        LevelMats level{&images[j], &masks[j], input.guide ? &guides[j] : nullptr};
        solveLevel(solver, &level, &nnf, seeds);
        levelSolved(j, level, nnf);
        if (j == 0)
            break;
        cv::Mat finer(images[j - 1].size(), CV_32SC2, cv::Scalar(unsetMatch.x, unsetMatch.y));
        for (int k = 0; k < masks[j].rows; ++k) {
            for (int l = 0; l < masks[j].cols; ++l) {
                const cv::Point match = matchOf(nnf, cv::Point(l, k));
                if (masks[j].at<uchar>(k, l) != 1 || masks[j - 1].at<uchar>(2 * k, 2 * l) != 255
                    || match.x < 0 || match.y < 0)
                    continue;
                finer.at<cv::Vec2i>(2 * k, 2 * l) = cv::Vec2i(2 * match.x, 2 * match.y);
                masks[j - 1].at<uchar>(2 * k, 2 * l) = 1;
                images[j - 1].at<cv::Vec3b>(2 * k, 2 * l) = images[j - 1].at<cv::Vec3b>(2 * match.y, 2 * match.x);
            }
        }
        nnf = finer;
    }
}

} // namespace PlainEngine
