#include "engine/ExhaustivePass.h"

#include "engine/CpuRelax.h"

#include "engine/LevelProgress.h"
#include "engine/PixelSearch.h"
#include "engine/RectWord.h"
#include "engine/SearchTeam.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Patches up to this size go to the team; the coarsest level's are 100.
const int maxElements = 128;
// None so small that handing it out costs more than scoring it.
const int minimumSliceSize = 128;
// A slice that a helper has not finished after this long (beyond how long the
// caller's own slices took) is scored again by the caller.
const auto takeoverDelay = std::chrono::microseconds(50);
// How long an idle helper watches for the next job before it naps.
const auto spinLimit = std::chrono::microseconds(200);

enum Phase : std::uint64_t { isDone = 1, isWriting = 2, isWithdrawn = 3 };

std::uint64_t stateOf(std::uint64_t job, Phase phase)
{
    return job << 2 | phase;
}

} // namespace

// A pixel's patch and bound, as the slices are scored against them.
struct ExhaustivePass::Request
{
    std::uint64_t job = 0;
    int count = 0;
    int leading = 0;
    int bound = INT_MAX;
    cv::Rect extent;
    ScoredElement elements[maxElements];
};

// A slice's outcome: its lowest total and the source index where it was met.
struct alignas(64) ExhaustivePass::Slice
{
    std::atomic<std::uint64_t> state{stateOf(0, isDone)};
    std::atomic<std::uint64_t> result{0}; // cost, source index << 32
};

ExhaustivePass::ExhaustivePass(PixelSearch &search, SearchTeam &team)
    : search(search)
    , team(team)
    , request(new Request)
    , elements(new std::atomic<std::uint64_t>[2 * maxElements])
{
}

ExhaustivePass::~ExhaustivePass() = default;

bool ExhaustivePass::suits(const PixelSearch &search, const SearchTeam *team)
{
    return team && !team->alone() && team->size() >= 2 && search.ready() && search.level.randomSamples == 0
           && !search.packed.empty() && search.sources().size() >= 2 * minimumSliceSize;
}

void ExhaustivePass::run(const std::vector<cv::Point> &order, int percentOffset, LevelProgress *progress)
{
    const int n = static_cast<int>(search.sources().size());
    // Each slice an equal share of what the ones before it left, so that they
    // shrink towards the end of the list and the threads finish close together.
    sliceStarts.clear();
    for (int start = 0; start < n;) {
        sliceStarts.push_back(start);
        start = std::min(n, start + std::max(minimumSliceSize, (n - start + team.size() - 1) / team.size()));
    }
    sliceStarts.push_back(n);
    const int count = static_cast<int>(sliceStarts.size()) - 1;
    if (count != sliceCount) {
        // no helper is inside a job now: every state is that of a finished one
        slices.reset(new Slice[count]);
        for (int s = 0; s < count; ++s)
            slices[s].state.store(stateOf(job, isDone), std::memory_order_relaxed);
        sliceCount = count;
    }
    finished.store(false, std::memory_order_release);
    pacing = HelperPacing();
    team.run([&](int share) {
        if (share != 0) {
            serve();
            return;
        }
        try {
            const long long pixels = static_cast<long long>(order.size());
            for (long long i = 0; i < pixels; ++i) {
                if (cancelled())
                    break;
                if (progress)
                    progress->percent = percentOffset + static_cast<int>(50 * i / pixels);
                fill(order[i]);
                pacing.pixelDone();
            }
        } catch (...) {
            endPass(); // the helpers stop waiting for pixels
            throw;
        }
        endPass();
    });
}

bool ExhaustivePass::cancelled() const
{
    return search.level.cancelFlag && search.level.cancelFlag->load(std::memory_order_relaxed);
}

void ExhaustivePass::fill(const cv::Point &p)
{
    PixelSearch::PixelWork &work = search.work;
    search.beginPixel(p, work);
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    search.tryEarlierMatch(p, best, bestPos, work);
    if (pacing.helpersWanted() && work.everySourceFits && !work.scored.empty()
        && static_cast<int>(work.scored.size()) <= maxElements) {
        // The helpers sweep while the propagation is tried here: its candidates
        // come before every source in the list, so the sweep's totals only
        // replace its best when lower, whenever they were found. Without an
        // earlier match the first propagated candidate gives the sweep its bound.
        const size_t next = best == INT_MAX ? search.tryPropagation(p, best, bestPos, work, 0, 1) : 0;
        post(best);
        search.tryPropagation(p, best, bestPos, work, next);
        lowerSharedBest(job, best);
        searchTogether(best, bestPos);
    } else {
        search.tryPropagation(p, best, bestPos, work);
        search.tryEverySource(best, bestPos);
    }
    search.copyPixel(p, bestPos);
}

// The lowest total met by anyone in the job, which every slice rejects above.
void ExhaustivePass::lowerSharedBest(std::uint64_t forJob, int total)
{
    std::uint64_t current = sharedBest.load(std::memory_order_relaxed);
    while ((current >> 32) == forJob && total < static_cast<int>(static_cast<std::uint32_t>(current))
           && !sharedBest.compare_exchange_weak(current, forJob << 32 | static_cast<std::uint32_t>(total),
                                                std::memory_order_relaxed)) {
    }
}

// Takes slices of the posted request, then waits for the helpers' slices
// (scoring again those that take too long) and combines them in list order.
void ExhaustivePass::searchTogether(int &best, cv::Point &bestPos)
{
    const Clock::time_point ownStart = Clock::now();
    int own = 0;
    while (takeSlice(job, false, request.get()))
        ++own;
    const auto perSlice = own > 0 ? (Clock::now() - ownStart) / own : Clock::duration(0);
    for (int s = 0; s < sliceCount; ++s) {
        Slice &slice = slices[s];
        const Clock::time_point waitStart = Clock::now();
        for (int spins = 0;; ++spins) {
            std::uint64_t state = slice.state.load(std::memory_order_acquire);
            if (state == stateOf(job, isDone))
                break;
            if (state == stateOf(job - 1, isDone) && spins % 64 == 63
                && Clock::now() - waitStart > takeoverDelay + 2 * perSlice
                && slice.state.compare_exchange_strong(state, stateOf(job, isWithdrawn),
                                                       std::memory_order_acq_rel)) {
                pacing.waited(Clock::now() - waitStart);
                scoreSlice(s, job, *request, false);
                break;
            }
            cpuRelax();
        }
    }
    // In list order, and only a lower total replaces: the first of equal totals wins.
    for (int s = 0; s < sliceCount; ++s) {
        const std::uint64_t result = slices[s].result.load(std::memory_order_relaxed);
        const int cost = static_cast<int>(static_cast<std::uint32_t>(result));
        if (cost < best) {
            best = cost;
            bestPos = search.sources()[static_cast<size_t>(result >> 32)];
        }
    }
}

void ExhaustivePass::post(int bound)
{
    ++job;
    const PixelSearch::PixelWork &work = search.work;
    Request &mine = *request;
    mine.job = job;
    mine.count = static_cast<int>(work.scored.size());
    mine.leading = work.leadingCount;
    mine.bound = bound;
    mine.extent = work.extent;
    std::copy(work.scored.begin(), work.scored.end(), mine.elements);
    // While odd, the version says the request is being written. Its parts are
    // stored with release, so that a helper reading any of them sees the odd
    // version (or a later one) when it looks again, and drops its copy.
    version.store(2 * job - 1, std::memory_order_relaxed);
    shape.store(std::uint64_t(mine.count) | std::uint64_t(mine.leading) << 16
                    | std::uint64_t(static_cast<std::uint32_t>(bound)) << 32,
                std::memory_order_release);
    extent.store(packRect(mine.extent), std::memory_order_release);
    for (int k = 0; k < mine.count; ++k) {
        const ScoredElement &element = mine.elements[k];
        elements[2 * k].store(static_cast<std::uint32_t>(element.offset) | std::uint64_t(element.color[0]) << 32
                                  | std::uint64_t(element.color[1]) << 40 | std::uint64_t(element.color[2]) << 48,
                              std::memory_order_release);
        elements[2 * k + 1].store(std::uint64_t(element.guideColor[0]) | std::uint64_t(element.guideColor[1]) << 8
                                      | std::uint64_t(element.guideColor[2]) << 16,
                                  std::memory_order_release);
    }
    version.store(2 * job, std::memory_order_release);
    sharedBest.store(job << 32 | static_cast<std::uint32_t>(bound), std::memory_order_relaxed);
    claims.store(job << 32, std::memory_order_release);
}

// Claims the next slice of the current job and scores it. A helper whose copy
// is of an earlier job (the next one was posted just now) copies the new one:
// a claimed slice must be scored, or the caller would wait for it in vain.
bool ExhaustivePass::takeSlice(std::uint64_t forJob, bool byHelper, Request *forRequest)
{
    const std::uint64_t claimed = claims.fetch_add(1, std::memory_order_acq_rel);
    const std::uint64_t slice = claimed & 0xFFFFFFFFu;
    const std::uint64_t claimedJob = claimed >> 32;
    if (slice >= static_cast<std::uint64_t>(sliceCount))
        return false;
    if (claimedJob != forJob && (!byHelper || !copyRequest(claimedJob, *forRequest)))
        return false; // the caller scores it once its wait runs out
    scoreSlice(static_cast<int>(slice), claimedJob, *forRequest, byHelper);
    return true;
}

// The shared request of the job, if it is whole (see version).
bool ExhaustivePass::copyRequest(std::uint64_t forJob, Request &copy)
{
    const std::uint64_t before = version.load(std::memory_order_acquire);
    if (before != 2 * forJob)
        return false;
    const std::uint64_t layout = shape.load(std::memory_order_acquire);
    copy.count = std::min(maxElements, static_cast<int>(layout & 0xFFFF));
    copy.leading = std::min(copy.count, static_cast<int>((layout >> 16) & 0xFFFF));
    copy.bound = static_cast<int>(static_cast<std::uint32_t>(layout >> 32));
    copy.extent = unpackRect(extent.load(std::memory_order_acquire));
    for (int k = 0; k < copy.count; ++k) {
        const std::uint64_t first = elements[2 * k].load(std::memory_order_acquire);
        const std::uint64_t second = elements[2 * k + 1].load(std::memory_order_acquire);
        ScoredElement &element = copy.elements[k];
        element.offset = static_cast<int>(static_cast<std::uint32_t>(first));
        for (int c = 0; c < 3; ++c) {
            element.color[c] = static_cast<uchar>(first >> (32 + 8 * c));
            element.guideColor[c] = static_cast<uchar>(second >> (8 * c));
        }
    }
    if (version.load(std::memory_order_relaxed) != before || copy.count == 0)
        return false;
    copy.job = forJob;
    return true;
}

// Scores the slice's sources against the request. A slice drops a candidate
// once its partial sum reaches the slice's own best, or exceeds the lowest total
// met by any slice of the job: a total equal to another slice's best must stay,
// as it wins when its slice comes first in the list.
void ExhaustivePass::scoreSlice(int s, std::uint64_t forJob, const Request &forRequest, bool byHelper)
{
    PatchView view;
    view.elements = forRequest.elements;
    view.count = forRequest.count;
    view.leading = std::max(1, forRequest.leading);
    view.unusable = search.unusableCost;
    view.extent = forRequest.extent;
    const PackedLevel &packed = search.packed;
    const bool withGuide = packed.hasGuide();
    const int words = withGuide ? 2 : 1;
    const std::vector<cv::Point> &sources = search.sources();
    const int begin = sliceStarts[s];
    const int end = sliceStarts[s + 1];
    int localBest = INT_MAX;
    long localIndex = begin;
    auto bound = [&] {
        const std::uint64_t shared = sharedBest.load(std::memory_order_relaxed);
        int below = localBest;
        if ((shared >> 32) == forJob) {
            const int cost = static_cast<int>(static_cast<std::uint32_t>(shared));
            if (cost != INT_MAX)
                below = std::min(below, cost + 1);
        }
        return below;
    };
    auto offer = [&](long i, int total) {
        if (total >= bound())
            return;
        localBest = total;
        localIndex = i;
        lowerSharedBest(forJob, total);
    };
    if (search.scan.prepared()) {
        // bounds only fall, so a block's total at or above its starting bound stays rejected
        search.scan.sweep(view, search.runs, packed.data(), begin, end, bound,
                          [&](std::uint32_t i, int total) { offer(i, total); });
    } else {
        for (int i = begin; i < end; ++i) {
            const int below = bound();
            const std::uint32_t *at = packed.data() + packed.indexOf(sources[i].x, sources[i].y) * words;
            offer(i, withGuide ? search.packedTotal<true>(view, at, below) : search.packedTotal<false>(view, at, below));
        }
    }
    Slice &slice = slices[s];
    if (byHelper) {
        std::uint64_t expected = stateOf(forJob - 1, isDone);
        if (!slice.state.compare_exchange_strong(expected, stateOf(forJob, isWriting), std::memory_order_acq_rel))
            return; // scored by the caller meanwhile
    }
    slice.result.store(static_cast<std::uint32_t>(localBest) | std::uint64_t(localIndex) << 32,
                       std::memory_order_relaxed);
    slice.state.store(stateOf(forJob, isDone), std::memory_order_release);
    if (byHelper)
        helperSlices.fetch_add(1, std::memory_order_relaxed);
}

// A helper's share of the pass: slices of each pixel's request, until the pass
// is over. The request is copied once per job and kept only if it was whole.
void ExhaustivePass::serve()
{
    Request local;
    Clock::time_point idleSince = Clock::now();
    int spins = 0;
    while (!finished.load(std::memory_order_acquire)) {
        const std::uint64_t current = claims.load(std::memory_order_acquire);
        const std::uint64_t currentJob = current >> 32;
        if (currentJob == 0 || (current & 0xFFFFFFFFu) >= static_cast<std::uint64_t>(sliceCount)) {
            cpuRelax();
            if (++spins % 256 == 0 && Clock::now() - idleSince > spinLimit) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                idleSince = Clock::now();
            }
            continue;
        }
        if (local.job != currentJob && !copyRequest(currentJob, local))
            continue;
        if (takeSlice(local.job, true, &local))
            idleSince = Clock::now();
    }
}

void ExhaustivePass::endPass()
{
    finished.store(true, std::memory_order_release);
}
