#include "engine/LevelSolver.h"

#include "engine/FastModulo.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// How far ahead the random search looks: source entries are fetched this many
// candidates before they are scored, their surroundings half as many.
const int sourcePrefetchDistance = 16;
const int patchPrefetchDistance = 8;
const size_t prefetchedElements = 2;

// Slices of the exhaustive search: enough per core to even out the early
// rejection's uneven costs, none so small that handing it out costs more.
const int slicesPerThread = 4;
const int minimumSliceSize = 128;

bool inside(const cv::Mat &mat, int x, int y)
{
    return x >= 0 && y >= 0 && x < mat.cols && y < mat.rows;
}

cv::Point matchAt(const cv::Mat &nnf, int x, int y)
{
    const int *element = nnf.ptr<int>(y) + 2 * x;
    return cv::Point(element[0], element[1]);
}

void prefetch(const void *address)
{
    __builtin_prefetch(address, 0, 1);
}

} // namespace

// Scores one slice of the sources per call; slices are combined in list order
// afterwards, so the outcome is that of one sequential sweep.
class LevelSolver::SourceSearch : public cv::ParallelLoopBody
{
public:
    SourceSearch(const LevelSolver &solver, SliceBest *results, int startCost, int sliceSize)
        : solver(solver)
        , results(results)
        , startCost(startCost)
        , sliceSize(sliceSize)
    {
    }

    void operator()(const cv::Range &slices) const override
    {
        solver.searchRound.load(std::memory_order_acquire);
        const int n = static_cast<int>(solver.sources.size());
        for (int slice = slices.start; slice < slices.end; ++slice) {
            // Each slice starts from the bound found before the search, so it
            // reports only totals that would have replaced that bound.
            SliceBest &result = results[slice];
            result.cost = startCost;
            result.position = unsetMatch;
            solver.trySourceRange(slice * sliceSize, std::min(n, (slice + 1) * sliceSize),
                                  result.cost, result.position);
            result.published.store(true, std::memory_order_release);
        }
    }

private:
    const LevelSolver &solver;
    SliceBest *const results;
    const int startCost;
    const int sliceSize;
};

std::uint64_t LevelSolver::nextSeed()
{
    return seeds ? seeds->next() : tickSeeds.next();
}

void LevelSolver::buildCostTables(double a, double b)
{
    const double c = std::log(1.0 + (1.0 / a) * (1.0 / a));
    for (int i = -256; i < 256; ++i) {
        const double d = (i * 0.00390625) / a;
        costTable[i + 256] = static_cast<int>(std::log(1.0 + d * d) / c * 65536.0);
        guideTable[i + 256] = static_cast<int>(i * i * b);
    }
}

void LevelSolver::buildPatch(const cv::Point &p, std::vector<PatchElement> &patch) const
{
    const cv::Mat &image = *target->image;
    const cv::Mat &mask = *target->mask;
    const cv::Mat *guide = target->guide;
    const long long imageSize = static_cast<long long>(image.rows) * image.cols;
    long long visited = 1; // p itself
    static const int stepX[4] = {1, 0, -1, 0};
    static const int stepY[4] = {0, 1, 0, -1};
    int dx = 0;
    int dy = 0;
    // Runs of 1 right, 1 down, 2 left, 2 up, 3 right, ...: each direction's run
    // is two longer than its previous one.
    for (int run = 1;; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const int direction = ((run - 1) * 2 + turn) % 4;
            for (int step = 0; step < run; ++step) {
                dx += stepX[direction];
                dy += stepY[direction];
                if (visited >= imageSize)
                    return;
                const int x = p.x + dx;
                const int y = p.y + dy;
                if (!inside(mask, x, y))
                    continue;
                ++visited;
                if (mask.ptr<uchar>(y)[x] == 255)
                    continue;
                PatchElement element;
                element.dx = dx;
                element.dy = dy;
                const uchar *color = image.ptr<uchar>(y) + 3 * x;
                std::copy(color, color + 3, element.color);
                if (guide) {
                    const uchar *guideColor = guide->ptr<uchar>(y) + 3 * x;
                    std::copy(guideColor, guideColor + 3, element.guideColor);
                }
                patch.push_back(element);
                if (static_cast<int>(patch.size()) >= patchSize)
                    return;
            }
        }
    }
}

void LevelSolver::patchCost(const std::vector<PatchElement> &patch, const cv::Point &candidate,
                            int &best, cv::Point &bestPos) const
{
    if (patch.empty()) {
        best = 0;
        bestPos = candidate;
        return;
    }
    const cv::Mat &image = *source->image;
    const cv::Mat &mask = *source->mask;
    const cv::Mat *guide = source->guide;
    const int unusable = guide ? 3 * (guideTable[0] + 65536) : 3 * costTable[0];
    int sum = 0;
    for (const PatchElement &element : patch) {
        const int x = candidate.x + element.dx;
        const int y = candidate.y + element.dy;
        if (!inside(mask, x, y) || mask.ptr<uchar>(y)[x] == 255) {
            sum += unusable;
        } else {
            const uchar *color = image.ptr<uchar>(y) + 3 * x;
            if (guide) {
                const uchar *guideColor = guide->ptr<uchar>(y) + 3 * x;
                for (int c = 0; c < 3; ++c) {
                    const int d = element.color[c] - color[c];
                    sum += d * d + guideTable[element.guideColor[c] - guideColor[c] + 256];
                }
            } else {
                sum += costTable[element.color[0] - color[0] + 256]
                       + costTable[element.color[1] - color[1] + 256]
                       + costTable[element.color[2] - color[2] + 256];
            }
        }
        if (sum >= best)
            return;
    }
    best = sum;
    bestPos = candidate;
}

bool LevelSolver::fillPixel(const cv::Point &p)
{
    patchBuffer.clear();
    buildPatch(p, patchBuffer);
    preparePatch();
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    tryEarlierMatch(p, best, bestPos);
    tryPropagation(p, best, bestPos);
    if (randomSamples > 0)
        tryRandomSources(best, bestPos);
    else
        tryEverySource(best, bestPos);
    copyPixel(p, bestPos);
    return true;
}

void LevelSolver::preparePatch()
{
    prepared.clear();
    if (patchBuffer.empty())
        return;
    const size_t maskStep = source->mask->step[0];
    const size_t imageStep = source->image->step[0];
    const size_t guideStep = source->guide ? source->guide->step[0] : 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const PatchElement &element : patchBuffer) {
        PreparedElement ready;
        ready.maskOffset = static_cast<int>(element.dy * static_cast<long>(maskStep) + element.dx);
        ready.imageOffset = static_cast<int>(element.dy * static_cast<long>(imageStep) + 3 * element.dx);
        ready.guideOffset = static_cast<int>(element.dy * static_cast<long>(guideStep) + 3 * element.dx);
        std::copy(element.color, element.color + 3, ready.color);
        std::copy(element.guideColor, element.guideColor + 3, ready.guideColor);
        prepared.push_back(ready);
        minX = std::min(minX, element.dx);
        maxX = std::max(maxX, element.dx);
        minY = std::min(minY, element.dy);
        maxY = std::max(maxY, element.dy);
    }
    patchExtent = cv::Rect(minX, minY, maxX - minX, maxY - minY);
}

bool LevelSolver::fitsInside(const cv::Point &candidate) const
{
    const cv::Mat &mask = *source->mask;
    return candidate.x + patchExtent.x >= 0 && candidate.y + patchExtent.y >= 0
           && candidate.x + patchExtent.x + patchExtent.width < mask.cols
           && candidate.y + patchExtent.y + patchExtent.height < mask.rows;
}

// patchCost of the current patch, by the prepared offsets where no bounds check is needed.
void LevelSolver::score(const cv::Point &candidate, int &best, cv::Point &bestPos) const
{
    if (prepared.empty() || !fitsInside(candidate))
        patchCost(patchBuffer, candidate, best, bestPos);
    else if (source->guide)
        scoreInside<true>(candidate, best, bestPos);
    else
        scoreInside<false>(candidate, best, bestPos);
}

template <bool withGuide>
void LevelSolver::scoreInside(const cv::Point &candidate, int &best, cv::Point &bestPos) const
{
    const uchar *mask = source->mask->ptr<uchar>(candidate.y) + candidate.x;
    const uchar *image = source->image->ptr<uchar>(candidate.y) + 3 * candidate.x;
    const uchar *guide = withGuide ? source->guide->ptr<uchar>(candidate.y) + 3 * candidate.x : nullptr;
    const int unusable = withGuide ? 3 * (guideTable[0] + 65536) : 3 * costTable[0];
    int sum = 0;
    for (const PreparedElement &element : prepared) {
        if (mask[element.maskOffset] == 255) {
            sum += unusable;
        } else {
            const uchar *color = image + element.imageOffset;
            if (withGuide) {
                const uchar *guideColor = guide + element.guideOffset;
                for (int c = 0; c < 3; ++c) {
                    const int d = element.color[c] - color[c];
                    sum += d * d + guideTable[element.guideColor[c] - guideColor[c] + 256];
                }
            } else {
                sum += costTable[element.color[0] - color[0] + 256]
                       + costTable[element.color[1] - color[1] + 256]
                       + costTable[element.color[2] - color[2] + 256];
            }
        }
        if (sum >= best)
            return;
    }
    best = sum;
    bestPos = candidate;
}

// Asks for the memory of the candidate's first two patch elements, which every
// candidate reads before the early rejection can drop it, so that it is in cache
// by the time the candidate is scored. Fetching more only crowds out the misses
// that matter.
void LevelSolver::prefetchCandidate(const cv::Point &candidate) const
{
    if (prepared.empty() || !fitsInside(candidate))
        return;
    const uchar *mask = source->mask->ptr<uchar>(candidate.y) + candidate.x;
    const uchar *image = source->image->ptr<uchar>(candidate.y) + 3 * candidate.x;
    const size_t count = std::min<size_t>(prefetchedElements, prepared.size());
    for (size_t k = 0; k < count; ++k) {
        prefetch(mask + prepared[k].maskOffset);
        prefetch(image + prepared[k].imageOffset);
    }
}

void LevelSolver::tryEarlierMatch(const cv::Point &p, int &best, cv::Point &bestPos) const
{
    if (!inside(*nnf, p.x, p.y))
        return;
    const cv::Point match = matchAt(*nnf, p.x, p.y);
    if (match != unsetMatch)
        score(match, best, bestPos);
}

void LevelSolver::tryPropagation(const cv::Point &p, int &best, cv::Point &bestPos) const
{
    const cv::Mat &mask = *source->mask;
    for (const PatchElement &element : patchBuffer) {
        if (best == 0)
            return;
        const int x = p.x + element.dx;
        const int y = p.y + element.dy;
        if (!inside(*nnf, x, y))
            continue;
        const cv::Point match = matchAt(*nnf, x, y);
        if (match == unsetMatch)
            continue;
        // where the neighbour's match would put p
        const cv::Point candidate(match.x - element.dx, match.y - element.dy);
        if (inside(mask, candidate.x, candidate.y) && mask.ptr<uchar>(candidate.y)[candidate.x] == 128)
            score(candidate, best, bestPos);
    }
}

// The generator belongs to this pixel alone, so drawing all indices up front
// leaves the candidates and their order as they are; it only lets the memory of
// later candidates be fetched while earlier ones are scored.
void LevelSolver::tryRandomSources(int &best, cv::Point &bestPos)
{
    cv::RNG rng(nextSeed());
    // the index rng.uniform(0, n) would give, without its division
    const FastModulo belowSourceCount(static_cast<std::uint32_t>(sources.size()));
    drawn.resize(randomSamples);
    for (int &index : drawn)
        index = static_cast<int>(belowSourceCount.of(rng.next()));
    for (int i = 0; i < std::min(randomSamples, sourcePrefetchDistance); ++i)
        prefetch(&sources[drawn[i]]);
    for (int i = 0; i < randomSamples && best != 0; ++i) {
        if (i + sourcePrefetchDistance < randomSamples)
            prefetch(&sources[drawn[i + sourcePrefetchDistance]]);
        if (i + patchPrefetchDistance < randomSamples)
            prefetchCandidate(sources[drawn[i + patchPrefetchDistance]]);
        score(sources[drawn[i]], best, bestPos);
    }
}

void LevelSolver::tryEverySource(int &best, cv::Point &bestPos)
{
    const int n = static_cast<int>(sources.size());
    const int threads = cv::getNumThreads();
    const int slices = std::min(threads * slicesPerThread, n / minimumSliceSize);
    if (threads <= 1 || slices <= 1) {
        trySourceRange(0, n, best, bestPos);
        return;
    }
    const int sliceSize = (n + slices - 1) / slices;
    if (slices > sliceBestCount) { // once per level, not per pixel
        sliceBests.reset(new SliceBest[slices]);
        sliceBestCount = slices;
    }
    const SourceSearch search(*this, sliceBests.get(), best, sliceSize);
    searchRound.fetch_add(1, std::memory_order_release);
    cv::parallel_for_(cv::Range(0, slices), search, slices);
    // In list order, and only a lower total replaces: the first of equal totals wins.
    for (int i = 0; i < slices; ++i) {
        const SliceBest &slice = sliceBests[i];
        slice.published.load(std::memory_order_acquire);
        if (slice.cost < best) {
            best = slice.cost;
            bestPos = slice.position;
        }
    }
}

void LevelSolver::trySourceRange(int begin, int end, int &best, cv::Point &bestPos) const
{
    for (int i = begin; i < end; ++i)
        score(sources[i], best, bestPos);
}

void LevelSolver::copyPixel(const cv::Point &p, const cv::Point &from)
{
    const uchar *color = source->image->ptr<uchar>(from.y) + 3 * from.x;
    uchar *pixel = target->image->ptr<uchar>(p.y) + 3 * p.x;
    std::copy(color, color + 3, pixel);
    target->mask->ptr<uchar>(p.y)[p.x] = 1;
    int *match = nnf->ptr<int>(p.y) + 2 * p.x;
    match[0] = from.x;
    match[1] = from.y;
}
