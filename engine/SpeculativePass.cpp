#include "engine/SpeculativePass.h"

#include "engine/RectWord.h"

#include "engine/CpuRelax.h"

#include "engine/LevelProgress.h"
#include "engine/PixelSearch.h"
#include "engine/NearbyCandidates.h"
#include "engine/SearchTeam.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace {

using Clock = std::chrono::steady_clock;

// Pixels searched ahead of the writing at most.
const long slotCount = 64;
// Pixels a thread takes at once, so that it can ask for their memory ahead.
const long runLength = 4;
// A pixel that a helper has begun and not finished after this long is searched
// by the caller instead: the helper has most likely lost its core.
const auto takeoverDelay = std::chrono::microseconds(30);
// How long an idle helper watches for the next pixel before it sleeps.
const auto spinLimit = std::chrono::microseconds(200);
// Passes shorter than this are not worth the helpers.
const size_t smallestPass = 256;

enum Phase : std::uint64_t { isClaimed = 1, isWriting = 2, isDone = 3, isWithdrawn = 4 };

std::uint64_t stateOf(long pixel, Phase phase)
{
    return static_cast<std::uint64_t>(pixel) << 3 | phase;
}

long pixelOf(std::uint64_t state)
{
    return static_cast<long>(state >> 3);
}

std::uint64_t packPoint(const cv::Point &p)
{
    return static_cast<std::uint32_t>(p.x) | std::uint64_t(static_cast<std::uint32_t>(p.y)) << 32;
}

cv::Point unpackPoint(std::uint64_t word)
{
    return cv::Point(static_cast<int>(static_cast<std::uint32_t>(word)), static_cast<int>(word >> 32));
}

} // namespace

// A helper's search of one pixel: the state says whose it is; the rest is its
// outcome, written before the state says done.
struct alignas(64) SpeculativePass::Slot
{
    std::atomic<std::uint64_t> state{0};
    std::atomic<std::uint64_t> best{0};   // the position to copy from
    std::atomic<std::uint64_t> shape{0};  // pixels written when it began, walk reach << 32,
                                          // refused << 40, by a helper << 41, nearby count << 48
    std::atomic<std::uint64_t> extent{0}; // the patch's offsets
    std::atomic<std::uint32_t> nearby[NearbyCandidates::capacity];
};

// A search's outcome as the caller checks it.
struct SpeculativePass::Outcome
{
    cv::Point best;
    long begun = 0;
    int walkReach = 0;
    bool refused = false;
    bool byHelper = false;
    int nearbyCount = 0;
    cv::Rect extent;
    std::uint32_t nearby[NearbyCandidates::capacity];
};

SpeculativePass::SpeculativePass(PixelSearch &search, SearchTeam &team)
    : search(search)
    , team(team)
    , slots(new Slot[slotCount])
    , recentIndex(slotCount, -1)
{
}

SpeculativePass::~SpeculativePass() = default;

bool SpeculativePass::suits(const PixelSearch &search, const SearchTeam *team, size_t pixels)
{
    return team && !team->alone() && team->size() >= 2 && search.ready() && search.mirrorsTarget
           && !search.packed.empty() && search.level.randomSamples > 0 && pixels >= smallestPass;
}

void SpeculativePass::run(const std::vector<cv::Point> &pixels, const std::vector<std::uint64_t> &pixelSeeds,
                          int percentOffset, LevelProgress *progress)
{
    order = &pixels;
    seeds = &pixelSeeds;
    pixelCount = static_cast<long>(pixels.size());
    blockColumns = NearbyCandidates::markBlocks(search.packed.region(), pixels, nearBlocks);
    recentInBlock.reset(nearBlocks.size(), blockColumns, search.packed.rowStride());
    std::fill(recentIndex.begin(), recentIndex.end(), -1);
    for (long k = 0; k < slotCount; ++k)
        slots[k].state.store(0, std::memory_order_relaxed);
    written.store(0, std::memory_order_relaxed);
    nextToSearch.store(0, std::memory_order_relaxed);
    finished.store(false, std::memory_order_relaxed);
    paused.store(false, std::memory_order_relaxed);
    pacing = HelperPacing();
    team.run([&](int share) {
        if (share != 0) {
            serve();
            return;
        }
        try {
            int reported = -1;
            for (long i = 0; i < pixelCount; ++i) {
                if (cancelled())
                    break;
                const int percent = percentOffset + static_cast<int>(50LL * i / pixelCount);
                if (progress && percent > reported) {
                    progress->percent = percent;
                    reported = percent;
                }
                // The outcomes to come are in helpers' caches, and the pixels to come
                // anywhere in the hole: both are asked for ahead.
                if (i + 2 < pixelCount)
                    __builtin_prefetch(&slots[(i + 2) % slotCount].state, 0, 3);
                if (i + 4 < pixelCount)
                    search.prefetchForWriting(pixels[i + 4]);
                fill(i);
                pacing.pixelDone();
                if (paused.load(std::memory_order_relaxed) == pacing.helpersWanted())
                    paused.store(!pacing.helpersWanted(), std::memory_order_relaxed);
            }
        } catch (...) {
            endPass(); // the helpers stop waiting for pixels
            throw;
        }
        endPass();
    });
}

bool SpeculativePass::cancelled() const
{
    return search.level.cancelFlag && search.level.cancelFlag->load(std::memory_order_relaxed);
}

void SpeculativePass::fill(long i)
{
    Outcome outcome;
    if (outcomeOf(i, outcome)) {
        if (stands(i, outcome)) {
            write(i, outcome.best);
            taken += outcome.byHelper ? 1 : 0;
            return;
        }
        ++rejected;
    }
    searchHere(i);
}

// The outcome of a helper's search of pixel i; false when this thread is to
// search it: nobody has taken it yet, or its helper is too slow.
bool SpeculativePass::outcomeOf(long i, Outcome &outcome)
{
    long claimed = nextToSearch.load(std::memory_order_acquire);
    while (claimed <= i) {
        if (nextToSearch.compare_exchange_weak(claimed, i + 1, std::memory_order_acq_rel))
            return false;
    }
    Slot &slot = slots[i % slotCount];
    Clock::time_point since;
    bool timing = false;
    for (int spins = 0;; ++spins) {
        std::uint64_t state = slot.state.load(std::memory_order_acquire);
        if (state == stateOf(i, isDone))
            break;
        if (state != stateOf(i, isWriting)) {
            // A helper has it: meanwhile a pixel further on is searched here as a
            // helper would, and the helper's time is counted anew.
            if (searchNextAhead()) {
                timing = false;
                continue;
            }
            // taken but not begun, or begun: give it a moment, then search here
            if (!timing) {
                since = Clock::now();
                timing = true;
            } else if (spins % 64 == 0 && Clock::now() - since > takeoverDelay && pixelOf(state) <= i
                       && state != stateOf(i, isWriting)
                       && slot.state.compare_exchange_strong(state, stateOf(i, isWithdrawn),
                                                             std::memory_order_acq_rel)) {
                pacing.waited(Clock::now() - since);
                return false;
            }
        }
        cpuRelax();
    }
    outcome.best = unpackPoint(slot.best.load(std::memory_order_relaxed));
    const std::uint64_t shape = slot.shape.load(std::memory_order_relaxed);
    outcome.begun = static_cast<long>(static_cast<std::uint32_t>(shape));
    outcome.walkReach = static_cast<int>((shape >> 32) & 0xFF);
    outcome.refused = (shape >> 40) & 1;
    outcome.byHelper = (shape >> 41) & 1;
    outcome.nearbyCount = static_cast<int>(shape >> 48);
    outcome.extent = unpackRect(slot.extent.load(std::memory_order_relaxed));
    const int listed = std::min(outcome.nearbyCount, NearbyCandidates::capacity);
    for (int k = 0; k < listed; ++k)
        outcome.nearby[k] = slot.nearby[k].load(std::memory_order_relaxed);
    return true;
}

// Whether the search of pixel i read none of the pixels written after it began:
// neither one of its own surroundings nor one of a listed candidate's patch.
bool SpeculativePass::stands(long i, const Outcome &outcome) const
{
    if (outcome.refused || outcome.nearbyCount > NearbyCandidates::capacity)
        return false;
    const long begun = std::max(outcome.begun, i - slotCount + 1);
    if (begun >= i)
        return true;
    const PackedLevel &packed = search.packed;
    const long stride = packed.rowStride();
    const cv::Point p = (*order)[i];
    const cv::Point origin = packed.region().tl();
    for (long k = begun; k < i; ++k) {
        const cv::Point q = (*order)[k];
        if (std::abs(q.x - p.x) <= outcome.walkReach && std::abs(q.y - p.y) <= outcome.walkReach)
            return false;
    }
    const cv::Rect &extent = outcome.extent;
    const long left = std::min(0, extent.x), right = std::max(0, extent.x + extent.width);
    const long top = std::min(0, extent.y), bottom = std::max(0, extent.y + extent.height);
    for (int n = 0; n < outcome.nearbyCount; ++n) {
        const long cy = outcome.nearby[n] / stride;
        const long cx = outcome.nearby[n] - cy * stride;
        const long x0 = cx + left, x1 = cx + right, y0 = cy + top, y1 = cy + bottom;
        if (!recentInBlock.anyIn(x0, y0, x1, y1))
            continue;
        for (long k = begun; k < i; ++k) {
            const cv::Point q = (*order)[k] - origin;
            if (q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1)
                return false;
        }
    }
    return true;
}

// The next pixels nobody has taken, searched ahead by the caller; false when
// the helpers are as far ahead as they may go.
bool SpeculativePass::searchNextAhead()
{
    long first = 0, end = 0;
    if (!claimRun(first, end))
        return false;
    searchRun(first, end, false);
    searchedAhead += end - first;
    return true;
}

// Takes the next few pixels nobody has taken, [first, end); false when the
// searches are as far ahead of the writing as they may go.
bool SpeculativePass::claimRun(long &first, long &end)
{
    first = nextToSearch.load(std::memory_order_acquire);
    for (;;) {
        const long limit = std::min(pixelCount, written.load(std::memory_order_acquire) + slotCount);
        if (first >= limit)
            return false;
        end = std::min(first + runLength, limit);
        if (nextToSearch.compare_exchange_weak(first, end, std::memory_order_acq_rel))
            return true;
    }
}

// The searches of consecutive pixels, whose memory is asked for ahead as the
// caller does when alone: the pixels lie anywhere in the hole, and one thread
// searching them one after the other would wait for each one's memory.
void SpeculativePass::searchRun(long first, long end, bool byHelper)
{
    for (long j = first; j < end; ++j)
        search.prefetchSurroundings((*order)[j]);
    for (long j = first; j < end; ++j) {
        if (j + 1 < end)
            search.prefetchMatches((*order)[j + 1]);
        searchAhead(j, byHelper);
    }
}

void SpeculativePass::searchHere(long i)
{
    const cv::Point p = (*order)[i];
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    search.searchPixel(p, (*seeds)[i], search.work, best, bestPos);
    write(i, bestPos);
}

// Writes pixel i and keeps it among the recent ones for the checks to come.
void SpeculativePass::write(long i, const cv::Point &from)
{
    const cv::Point p = (*order)[i];
    search.copyPixel(p, from);
    const PackedLevel &packed = search.packed;
    long &recent = recentIndex[i % slotCount];
    if (recent >= 0)
        recentInBlock.add(recent, -1);
    recent = packed.covers(p.x, p.y) ? packed.indexOf(p.x, p.y) : -1;
    if (recent >= 0)
        recentInBlock.add(recent, 1);
    written.store(i + 1, std::memory_order_release);
}

// A helper's share of the pass: the next pixels' searches, until the pass is over.
void SpeculativePass::serve()
{
    Clock::time_point idleSince = Clock::now();
    int spins = 0;
    while (!finished.load(std::memory_order_acquire)) {
        long first = 0, end = 0;
        if (!paused.load(std::memory_order_relaxed) && claimRun(first, end)) {
            searchRun(first, end, true);
            idleSince = Clock::now();
            continue;
        }
        cpuRelax();
        if (++spins % 256 == 0 && Clock::now() - idleSince > spinLimit) {
            sleepUntilWork();
            idleSince = Clock::now();
        }
    }
}

void SpeculativePass::searchAhead(long j, bool byHelper)
{
    Slot &slot = slots[j % slotCount];
    std::uint64_t state = slot.state.load(std::memory_order_acquire);
    do {
        if (pixelOf(state) >= j)
            return; // the caller got there first
    } while (!slot.state.compare_exchange_weak(state, stateOf(j, isClaimed), std::memory_order_acq_rel));
    const long begun = written.load(std::memory_order_acquire);

    thread_local PixelSearch::PixelWork work;
    PixelSearch::Speculation speculation;
    NearbyCandidates nearby(nearBlocks.data(), search.packed.rowStride(), blockColumns);
    speculation.nearby = &nearby;
    work.speculation = &speculation;
    const cv::Point p = (*order)[j];
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    search.beginPixel(p, work);
    // A patch reaching further than the nearby blocks assume cannot be checked.
    if (!work.everySourceFits)
        speculation.refused = true;
    if (!speculation.refused)
        search.tryEarlierMatch(p, best, bestPos, work);
    if (!speculation.refused)
        search.tryPropagation(p, best, bestPos, work);
    if (!speculation.refused && best != 0)
        search.tryRandomSources((*seeds)[j], best, bestPos, work);
    work.speculation = nullptr;

    std::uint64_t expected = stateOf(j, isClaimed);
    if (!slot.state.compare_exchange_strong(expected, stateOf(j, isWriting), std::memory_order_acq_rel))
        return; // withdrawn meanwhile
    slot.best.store(packPoint(bestPos), std::memory_order_relaxed);
    slot.shape.store(static_cast<std::uint32_t>(begun) | std::uint64_t(std::min(speculation.walkReach, 255)) << 32
                         | std::uint64_t(speculation.refused ? 1 : 0) << 40 | std::uint64_t(byHelper ? 1 : 0) << 41
                         | std::uint64_t(std::min(nearby.count, 0xFFFF)) << 48,
                     std::memory_order_relaxed);
    slot.extent.store(packRect(work.extent), std::memory_order_relaxed);
    const int listed = std::min(nearby.count, NearbyCandidates::capacity);
    for (int k = 0; k < listed; ++k)
        slot.nearby[k].store(static_cast<std::uint32_t>(nearby.indices[k]), std::memory_order_relaxed);
    slot.state.store(stateOf(j, isDone), std::memory_order_release);
}

void SpeculativePass::sleepUntilWork()
{
    const long seen = written.load(std::memory_order_acquire);
    std::unique_lock<std::mutex> lock(sleepMutex);
    sleepers.fetch_add(1, std::memory_order_seq_cst);
    // Woken by the end of the pass or, with a timeout, when writing moved on:
    // the caller never waits for a helper, so none is woken on its account.
    wakeUp.wait_for(lock, std::chrono::milliseconds(1), [&] {
        return finished.load(std::memory_order_acquire) || written.load(std::memory_order_acquire) != seen;
    });
    sleepers.fetch_sub(1, std::memory_order_seq_cst);
}

void SpeculativePass::endPass()
{
    {
        std::lock_guard<std::mutex> lock(sleepMutex);
        finished.store(true, std::memory_order_release);
    }
    wakeUp.notify_all();
}
