#include "engine/LevelSolver.h"

#include "document/ValueBoundingRect.h"
#include "engine/AllowedCores.h"
#include "engine/ExhaustivePass.h"
#include "engine/IdleCores.h"
#include "engine/PipelinedPass.h"
#include "engine/SpeculativePass.h"
#include "engine/ThreadStarts.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The smallest team: the caller and one helper, also chosen by itself on two
// cores, since the caller runs searches of the pixels to come while its helper
// is busy instead of waiting for it.
const int smallestTeam = 2;
// Levels with fewer pixels to fill are not worth starting threads for.
const int smallestTeamLevel = 64;

} // namespace

LevelSolver::LevelSolver() = default;
LevelSolver::~LevelSolver() = default;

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
    PixelSearch::buildPatch(levelOf(), p, patch);
}

void LevelSolver::patchCost(const std::vector<PatchElement> &patch, const cv::Point &candidate,
                            int &best, cv::Point &bestPos) const
{
    PixelSearch::patchCost(levelOf(), patch, candidate, best, bestPos);
}

PixelSearch::Level LevelSolver::levelOf() const
{
    PixelSearch::Level level;
    level.randomSamples = randomSamples;
    level.patchSize = patchSize;
    level.costTable = costTable;
    level.guideTable = guideTable;
    level.sources = &sources;
    level.target = target;
    level.source = source;
    level.nnf = nnf;
    level.cancelFlag = cancelFlag;
    return level;
}

bool LevelSolver::fillPixel(const cv::Point &p)
{
    const std::uint64_t seed = randomSamples > 0 ? nextSeed() : 0;
    if (search.ready()) {
        search.fill(p, seed);
    } else {
        search.setLevel(levelOf());
        search.fillPlainly(p, seed);
    }
    return true;
}

void LevelSolver::prepareSearch()
{
    search.setLevel(levelOf());
    const cv::Rect hole = valueBoundingRect(*target->mask, 255);
    search.prepare(hole);
    prepareTeam(hole);
}

// A team as large as OpenCV may use threads (the bench's --threads sets it), the
// process may run on (its affinity and CPU quota, not the machine's cores) and
// other programs leave cores for, with the ways a pass can go with it. With one
// core, or a small hole, the solver works alone.
void LevelSolver::prepareTeam(const cv::Rect &hole)
{
    const long long holeArea = hole.width < 0 ? 0 : (long long)(hole.width + 1) * (hole.height + 1);
    int threads = teamSize > 0 ? teamSize : std::min(ThreadStarts::wanted(), AllowedCores::count());
    // Only as many threads as other programs leave cores for: on a busy
    // machine the caller works alone, as if on one core.
    if (teamSize <= 0 && threads >= smallestTeam && holeArea >= smallestTeamLevel)
        threads = std::min(threads, static_cast<int>(IdleCores::estimate(AllowedCores::affinity()) + 0.5));
    if (threads < smallestTeam || holeArea < smallestTeamLevel) {
        pipeline.reset();
        speculation.reset();
        exhaustive.reset();
        team.reset();
        return;
    }
    if (!team || team->size() != threads) {
        pipeline.reset();
        speculation.reset();
        exhaustive.reset();
        team = std::make_unique<SearchTeam>(threads);
    }
    if (!pipeline)
        pipeline = std::make_unique<PipelinedPass>(search, *team);
    if (!speculation)
        speculation = std::make_unique<SpeculativePass>(search, *team);
    if (!exhaustive)
        exhaustive = std::make_unique<ExhaustivePass>(search, *team);
}

LevelSolver::Statistics LevelSolver::statistics() const
{
    Statistics figures;
    if (pipeline) {
        figures.helperWork += pipeline->searchesByHelpers();
        figures.refills += pipeline->refills();
        figures.callerAhead += pipeline->searchesAheadHere();
    }
    if (speculation) {
        figures.helperWork += speculation->pixelsByHelpers();
        figures.rejections += speculation->rejections();
        figures.callerAhead += speculation->pixelsAheadHere();
    }
    if (exhaustive)
        figures.helperWork += exhaustive->slicesByHelpers();
    return figures;
}

void LevelSolver::fillPass(const std::vector<cv::Point> &order, int percentOffset,
                           LevelProgress *progress, bool pixelsApart)
{
    const long long n = static_cast<long long>(order.size());
    // Each pixel's generator seed in pixel order, as fillPixel would draw it.
    passSeeds.assign(randomSamples > 0 ? order.size() : 0, 0);
    for (std::uint64_t &seed : passSeeds)
        seed = nextSeed();
    if (exhaustive && ExhaustivePass::suits(search, team.get())) {
        exhaustive->run(order, percentOffset, progress);
        return;
    }
    if (pixelsApart && speculation && SpeculativePass::suits(search, team.get(), order.size())) {
        speculation->run(order, passSeeds, percentOffset, progress);
        return;
    }
    if (pipeline && PipelinedPass::suits(search, team.get(), order.size())) {
        pipeline->run(order, passSeeds, percentOffset, progress);
        return;
    }
    for (long long i = 0; i < n; ++i) {
        if (cancelled())
            return;
        if (progress)
            progress->percent = percentOffset + static_cast<int>(50 * i / n);
        const std::uint64_t seed = passSeeds.empty() ? 0 : passSeeds[i];
        if (!search.ready()) {
            search.setLevel(levelOf());
            search.fillPlainly(order[i], seed);
            continue;
        }
        // The order is known, so the memory of the pixels to come is asked for
        // while this one is filled: the surroundings two pixels ahead, and the
        // candidates that the earlier match and the propagation of the next pixel
        // will try (read from the field fetched a pixel ago).
        if (i + 2 < n)
            search.prefetchSurroundings(order[i + 2]);
        if (i + 1 < n)
            search.prefetchMatches(order[i + 1]);
        search.fill(order[i], seed);
    }
}

bool LevelSolver::cancelled() const
{
    return cancelFlag && cancelFlag->load(std::memory_order_relaxed);
}

