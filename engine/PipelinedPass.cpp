#include "engine/PipelinedPass.h"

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

// Provisional pixels at most (a power of two), and searches out at most.
const long windowPixels = 64;
const std::uint64_t slotCount = 32;
// Patches up to this size go to helpers; the engine's are 16 and 30.
const int maxElements = 64;
// A search that a helper has begun and not finished after this long is run
// by the caller instead: the helper has most likely lost its core.
const auto takeoverDelay = std::chrono::microseconds(20);
// How long an idle helper watches for the next search before it sleeps.
const auto spinLimit = std::chrono::microseconds(200);
// Passes shorter than this are not worth the helpers.
const size_t smallestPass = 256;

// A slot's state: the task's number and its phase.
enum Phase : std::uint64_t { isPosted = 1, isClaimed = 2, isWriting = 3, isDone = 4, isWithdrawn = 5 };

std::uint64_t stateOf(std::uint64_t task, Phase phase)
{
    return task << 3 | phase;
}

} // namespace

// What a search needs and what it finds; a private copy for whoever runs it.
struct PipelinedPass::Search
{
    std::uint64_t seed = 0;
    int bound = 0;
    int count = 0;
    int leading = 0;
    ScoredElement elements[maxElements];
    // outcome
    int cost = INT_MAX;
    long bestIndex = -1;
    int nearbyCount = 0; // more than NearbyCandidates::capacity: too many to list
    long nearby[NearbyCandidates::capacity];
};

// A search handed to the helpers. The caller writes the request and then posts
// it; a helper claims it, copies the request (checking afterwards that the slot
// was not withdrawn and written anew meanwhile) and writes the outcome.
struct alignas(64) PipelinedPass::Slot
{
    // the first cache line: what the caller polls and reads back, and the
    // request's head
    std::atomic<std::uint64_t> state{0};
    std::atomic<std::uint64_t> outcome{0}; // cost, nearby count << 32
    std::atomic<std::uint64_t> bestIndex{0};
    std::atomic<std::uint64_t> seed{0};
    std::atomic<std::uint64_t> shape{0}; // bound, count << 32, leading << 48
    std::atomic<std::uint64_t> elements[2 * maxElements];
    std::atomic<std::uint64_t> nearby[NearbyCandidates::capacity];
};

// A pixel filled provisionally, with what undoes it.
struct PipelinedPass::Provisional
{
    cv::Point p;
    long packedIndex = -1; // -1: outside the packed copy
    uchar oldColor[3] = {0, 0, 0};
    uchar oldMask = 0;
    int oldMatch[2] = {0, 0};
    std::uint32_t oldWord = 0;
    bool searching = false; // its random search is out
    bool searchedHere = false; // and the caller ran it, the outcome is in search
    std::uint64_t task = 0;
    int best = INT_MAX;     // before the random search
    cv::Rect extent;        // its patch's offsets
    Search search;
};

PipelinedPass::PipelinedPass(PixelSearch &pixelSearch, SearchTeam &team)
    : pixelSearch(pixelSearch)
    , team(team)
    , window(new Provisional[windowPixels])
    , slots(new Slot[slotCount])
{
}

PipelinedPass::~PipelinedPass() = default;

bool PipelinedPass::suits(const PixelSearch &pixelSearch, const SearchTeam *team, size_t pixels)
{
    return team && !team->alone() && team->size() >= 2 && pixelSearch.ready() && pixelSearch.mirrorsTarget
           && !pixelSearch.packed.empty() && pixelSearch.level.randomSamples > 0 && pixelSearch.level.patchSize <= maxElements
           && pixels >= smallestPass;
}

void PipelinedPass::run(const std::vector<cv::Point> &pixels, const std::vector<std::uint64_t> &pixelSeeds,
                        int percentOffset, LevelProgress *progress)
{
    order = &pixels;
    seeds = &pixelSeeds;
    next = 0;
    oldest = 0;
    helpFrom = 0;
    queueLimit = 2 * (team.size() - 1);
    markNearBlocks();
    pacing = HelperPacing();
    finished.store(false, std::memory_order_seq_cst);
    const long n = static_cast<long>(pixels.size());
    team.run([&](int share) {
        if (share != 0) {
            serve();
            return;
        }
        try {
            int reported = -1;
            for (;;) {
                // The oldest search's state comes from a helper's cache: asked for
                // now, looked at after the next pixel.
                if (oldest < next && window[oldest % windowPixels].searching)
                    __builtin_prefetch(&slots[window[oldest % windowPixels].task % slotCount].state, 0, 3);
                while (retireOldest(false)) {
                }
                if (next >= n) {
                    if (oldest >= n)
                        break;
                    retireOldest(true);
                    continue;
                }
                const Provisional &first = window[oldest % windowPixels];
                const bool searchesFull = oldest < next && first.searching
                                          && nextTask - first.task >= slotCount - 1;
                const bool windowFull = next - oldest >= windowPixels - 1 || searchesFull;
                // With enough searches waiting for the helpers, one is run here
                // too, rather than more pixels filled that a refill would undo.
                if (searchPosted(windowFull ? 1 : queueLimit))
                    continue;
                if (windowFull) {
                    retireOldest(true);
                    continue;
                }
                if (cancelled()) {
                    // What is provisional is settled, and nothing is filled again.
                    while (oldest < next)
                        if (!retireOldest(true))
                            break;
                    break;
                }
                // The order is known, so the memory of the pixels to come is asked
                // for while this one is filled: the surroundings two pixels ahead, and
                // the candidates that the earlier match and the propagation of the
                // next pixel will try (read from the field fetched a pixel ago).
                if (next + 2 < n)
                    pixelSearch.prefetchSurroundings(pixels[next + 2]);
                if (next + 1 < n)
                    pixelSearch.prefetchMatches(pixels[next + 1]);
                const int percent = percentOffset + static_cast<int>(50LL * next / n);
                if (progress && percent > reported) {
                    progress->percent = percent;
                    reported = percent;
                }
                if (pacing.helpersWanted()) {
                    fillProvisionally(next);
                } else {
                    // the machine is busy: one pixel after the other, as if alone
                    while (oldest < next)
                        if (!retireOldest(true))
                            break;
                    if (oldest == next)
                        fillCompletely(next);
                }
                pacing.pixelDone();
            }
        } catch (...) {
            endPass(); // the helpers stop waiting for pixels
            throw;
        }
        endPass();
    });
}

bool PipelinedPass::cancelled() const
{
    return pixelSearch.level.cancelFlag && pixelSearch.level.cancelFlag->load(std::memory_order_relaxed);
}

void PipelinedPass::markNearBlocks()
{
    blockColumns = NearbyCandidates::markBlocks(pixelSearch.packed.region(), *order, nearBlocks);
    provisionalInBlock.reset(nearBlocks.size(), blockColumns, pixelSearch.packed.rowStride());
}

// The patch, earlier match and propagation of pixel i, then its fill from their
// best, with its random search posted. A patch whose search would read the
// matrices themselves waits until nothing is provisional and is filled there
// and then.
void PipelinedPass::fillProvisionally(long i)
{
    const cv::Point p = (*order)[i];
    PixelSearch::PixelWork &work = pixelSearch.work;
    pixelSearch.beginPixel(p, work);
    const bool searchable = work.everySourceFits && !work.scored.empty()
                            && static_cast<int>(work.scored.size()) <= maxElements;
    if (!searchable) {
        while (oldest < next)
            if (!retireOldest(true))
                break;
        if (next != i)
            return; // a pixel before was filled again: i comes again in turn
        fillCompletely(i);
        return;
    }
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    pixelSearch.tryEarlierMatch(p, best, bestPos, work);
    pixelSearch.tryPropagation(p, best, bestPos, work);
    Provisional &pixel = window[i % windowPixels];
    pixel.p = p;
    pixel.best = best;
    pixel.searching = best != 0;
    pixel.searchedHere = false;
    if (!pixel.searching && oldest == i) {
        // nothing before it is provisional and it needs no search: final at once
        pixelSearch.copyPixel(p, bestPos);
        oldest = next = i + 1;
        return;
    }
    if (pixel.searching) {
        Search &search = pixel.search;
        search.seed = (*seeds)[i];
        search.bound = best;
        search.count = static_cast<int>(work.scored.size());
        search.leading = work.leadingCount;
        std::copy(work.scored.begin(), work.scored.end(), search.elements);
        pixel.extent = work.extent;
    }
    writePixel(i, bestPos, true);
    next = i + 1;
    if (pixel.searching)
        post(pixel);
}

void PipelinedPass::fillCompletely(long i)
{
    pixelSearch.fill((*order)[i], (*seeds)[i]);
    oldest = next = i + 1;
}

// Writes pixel i from source position from, keeping what undoes it when provisional.
void PipelinedPass::writePixel(long i, const cv::Point &from, bool provisional)
{
    Provisional &pixel = window[i % windowPixels];
    const cv::Point p = pixel.p;
    if (provisional) {
        const uchar *color = pixelSearch.level.target->image->ptr<uchar>(p.y) + 3 * p.x;
        std::copy(color, color + 3, pixel.oldColor);
        pixel.oldMask = pixelSearch.level.target->mask->ptr<uchar>(p.y)[p.x];
        const int *match = pixelSearch.level.nnf->ptr<int>(p.y) + 2 * p.x;
        pixel.oldMatch[0] = match[0];
        pixel.oldMatch[1] = match[1];
        pixel.packedIndex = pixelSearch.packed.covers(p.x, p.y) ? pixelSearch.packed.indexOf(p.x, p.y) : -1;
        if (pixel.packedIndex >= 0) {
            pixel.oldWord = pixelSearch.packed.wordAt(pixel.packedIndex);
            noteBlock(pixel.packedIndex, 1);
        }
    }
    pixelSearch.copyPixel(p, from);
}

void PipelinedPass::noteBlock(long packedIndex, int change)
{
    provisionalInBlock.add(packedIndex, change);
}

// Takes back the oldest provisional pixel: settled at once without a search;
// with one, once its search is done (run here when wait is set and no helper
// has it, or when its helper is too slow). Returns false when it cannot yet.
bool PipelinedPass::retireOldest(bool wait)
{
    if (oldest >= next)
        return false;
    Provisional &pixel = window[oldest % windowPixels];
    if (!pixel.searching) {
        if (pixel.packedIndex >= 0)
            noteBlock(pixel.packedIndex, -1);
        ++oldest;
        return true;
    }
    if (pixel.searchedHere) {
        finishSearch(pixel);
        return true;
    }
    Slot &slot = slots[pixel.task % slotCount];
    Clock::time_point claimedSince;
    bool timing = false;
    for (int spins = 0;; ++spins) {
        std::uint64_t state = slot.state.load(std::memory_order_acquire);
        if (state == stateOf(pixel.task, isDone)) {
            Search &search = pixel.search;
            const std::uint64_t outcome = slot.outcome.load(std::memory_order_relaxed);
            search.cost = static_cast<int>(static_cast<std::uint32_t>(outcome));
            search.nearbyCount = static_cast<int>(outcome >> 32);
            search.bestIndex = static_cast<long>(slot.bestIndex.load(std::memory_order_relaxed));
            const int listed = std::min(search.nearbyCount, NearbyCandidates::capacity);
            for (int k = 0; k < listed; ++k)
                search.nearby[k] = static_cast<long>(slot.nearby[k].load(std::memory_order_relaxed));
            break;
        }
        if (!wait)
            return false;
        if (state == stateOf(pixel.task, isPosted)) {
            if (slot.state.compare_exchange_strong(state, stateOf(pixel.task, isWithdrawn),
                                                   std::memory_order_acq_rel)) {
                runHere(pixel);
                break;
            }
            continue;
        }
        if (state == stateOf(pixel.task, isClaimed)) {
            // A helper has it: meanwhile a later search is run here, and the
            // helper's time is counted anew, as it was not waited for.
            if (searchPosted(1)) {
                timing = false;
                continue;
            }
            if (!timing) {
                claimedSince = Clock::now();
                timing = true;
            } else if (spins % 64 == 0 && Clock::now() - claimedSince > takeoverDelay
                       && slot.state.compare_exchange_strong(state, stateOf(pixel.task, isWithdrawn),
                                                             std::memory_order_acq_rel)) {
                pacing.waited(Clock::now() - claimedSince);
                runHere(pixel);
                break;
            }
        }
        cpuRelax();
    }
    finishSearch(pixel);
    return true;
}

// The oldest pixel's search is done: it stands, or its pixel and all after it
// are filled again.
void PipelinedPass::finishSearch(Provisional &pixel)
{
    const long i = oldest;
    const Search &search = pixel.search;
    if (search.nearbyCount > NearbyCandidates::capacity || searchMetProvisional(pixel, search)) {
        // It may have read a provisional pixel: undo back to its own pixel and
        // fill that one the plain way, on the level as it should be.
        undoFrom(i);
        ++refilled;
        if (!cancelled())
            fillCompletely(i);
        return;
    }
    if (search.cost < pixel.best) {
        // a random candidate beats the provisional fill: the pixels after it
        // saw the wrong value and are filled again
        undoFrom(i + 1);
        ++refilled;
        pixelSearch.copyPixel(pixel.p, pixelSearch.packed.positionOf(search.bestIndex));
    }
    if (pixel.packedIndex >= 0)
        noteBlock(pixel.packedIndex, -1);
    oldest = i + 1;
}

// Whether one of the search's listed candidates may have read a provisional
// pixel (its own included, which it should have seen unfilled).
bool PipelinedPass::searchMetProvisional(const Provisional &pixel, const Search &search) const
{
    const long stride = pixelSearch.packed.rowStride();
    const cv::Rect &extent = pixel.extent;
    for (int k = 0; k < search.nearbyCount; ++k) {
        const long cy = search.nearby[k] / stride;
        const long cx = search.nearby[k] - cy * stride;
        const long x0 = cx + extent.x, x1 = cx + extent.x + extent.width;
        const long y0 = cy + extent.y, y1 = cy + extent.y + extent.height;
        if (!provisionalInBlock.anyIn(x0, y0, x1, y1))
            continue;
        for (long j = oldest; j < next; ++j) {
            const Provisional &other = window[j % windowPixels];
            if (other.packedIndex < 0)
                continue;
            const long oy = other.packedIndex / stride;
            const long ox = other.packedIndex - oy * stride;
            if (ox >= x0 && ox <= x1 && oy >= y0 && oy <= y1)
                return true;
        }
    }
    return false;
}

// Undoes the provisional pixels from i on, newest first, and withdraws their searches.
void PipelinedPass::undoFrom(long i)
{
    for (long j = next - 1; j >= i; --j) {
        Provisional &pixel = window[j % windowPixels];
        if (pixel.searching)
            withdraw(pixel);
        const cv::Point p = pixel.p;
        std::copy(pixel.oldColor, pixel.oldColor + 3, pixelSearch.level.target->image->ptr<uchar>(p.y) + 3 * p.x);
        pixelSearch.level.target->mask->ptr<uchar>(p.y)[p.x] = pixel.oldMask;
        int *match = pixelSearch.level.nnf->ptr<int>(p.y) + 2 * p.x;
        match[0] = pixel.oldMatch[0];
        match[1] = pixel.oldMatch[1];
        if (pixel.packedIndex >= 0) {
            pixelSearch.packed.setWord(pixel.packedIndex, pixel.oldWord);
            noteBlock(pixel.packedIndex, -1);
        }
    }
    next = std::min(next, i);
    helpFrom = std::min(helpFrom, next);
}

// Makes sure no helper writes the outcome of a search that is no longer wanted.
void PipelinedPass::withdraw(Provisional &pixel)
{
    Slot &slot = slots[pixel.task % slotCount];
    for (;;) {
        std::uint64_t state = slot.state.load(std::memory_order_acquire);
        if (state == stateOf(pixel.task, isPosted) || state == stateOf(pixel.task, isClaimed)) {
            if (slot.state.compare_exchange_strong(state, stateOf(pixel.task, isWithdrawn),
                                                   std::memory_order_acq_rel))
                break;
            continue;
        }
        if (state == stateOf(pixel.task, isWriting)) {
            cpuRelax(); // the outcome is being written: a moment
            continue;
        }
        break; // done or withdrawn
    }
    pixel.searching = false;
}

void PipelinedPass::post(Provisional &pixel)
{
    pixel.task = nextTask++;
    Slot &slot = slots[pixel.task % slotCount];
    const Search &search = pixel.search;
    // A helper still copying the slot's previous request notices this write by
    // the state it finds afterwards: the parts are stored with release, so a
    // helper that reads one of them also sees the withdrawal that came before.
    slot.seed.store(search.seed, std::memory_order_release);
    slot.shape.store(static_cast<std::uint32_t>(search.bound) | std::uint64_t(search.count) << 32
                         | std::uint64_t(search.leading) << 48,
                     std::memory_order_release);
    for (int k = 0; k < search.count; ++k) {
        const ScoredElement &element = search.elements[k];
        slot.elements[2 * k].store(static_cast<std::uint32_t>(element.offset) | std::uint64_t(element.color[0]) << 32
                                       | std::uint64_t(element.color[1]) << 40
                                       | std::uint64_t(element.color[2]) << 48,
                                   std::memory_order_release);
        slot.elements[2 * k + 1].store(std::uint64_t(element.guideColor[0]) | std::uint64_t(element.guideColor[1]) << 8
                                           | std::uint64_t(element.guideColor[2]) << 16,
                                       std::memory_order_release);
    }
    slot.state.store(stateOf(pixel.task, isPosted), std::memory_order_release);
    // No full fence here, as that would wait for every store above to reach
    // the helpers: a helper that falls asleep just as this is posted is
    // woken by a later post, and nothing ever waits for a helper.
    posted.store(pixel.task + 1, std::memory_order_release);
    if (sleepers.load(std::memory_order_relaxed) > 0) {
        { std::lock_guard<std::mutex> lock(sleepMutex); }
        wakeUp.notify_all();
    }
}

// The search of the oldest provisional pixel whose search no helper has begun,
// run by the caller when at least waiting such searches are there (so that
// the helpers find work meanwhile); false when it is not.
bool PipelinedPass::searchPosted(int waiting)
{
    helpFrom = std::max(helpFrom, oldest);
    long first = -1;
    int untaken = 0;
    for (long j = helpFrom; j < next && untaken < waiting; ++j) {
        const Provisional &pixel = window[j % windowPixels];
        if (!pixel.searching || pixel.searchedHere)
            continue;
        const Slot &slot = slots[pixel.task % slotCount];
        if (slot.state.load(std::memory_order_relaxed) != stateOf(pixel.task, isPosted)) {
            if (first < 0)
                helpFrom = j + 1; // a helper has it
            continue;
        }
        if (first < 0)
            first = j;
        ++untaken;
    }
    if (first < 0 || untaken < waiting)
        return false;
    Provisional &pixel = window[first % windowPixels];
    Slot &slot = slots[pixel.task % slotCount];
    std::uint64_t state = stateOf(pixel.task, isPosted);
    if (!slot.state.compare_exchange_strong(state, stateOf(pixel.task, isWithdrawn), std::memory_order_acq_rel))
        return false; // a helper took it just now
    runHere(pixel);
    pixel.searchedHere = true;
    ++searchedAhead;
    return true;
}

// A provisional pixel's search, run by the caller.
void PipelinedPass::runHere(Provisional &pixel)
{
    Search &search = pixel.search;
    NearbyCandidates nearby(nearBlocks.data(), pixelSearch.packed.rowStride(), blockColumns);
    PatchView view;
    view.elements = search.elements;
    view.count = search.count;
    view.leading = search.leading;
    view.unusable = pixelSearch.unusableCost;
    long bestIndex = -1;
    search.cost = pixelSearch.searchRandom(view, search.seed, search.bound, bestIndex, &nearby);
    search.bestIndex = bestIndex;
    search.nearbyCount = nearby.count;
    std::copy(nearby.indices, nearby.indices + std::min(nearby.count, NearbyCandidates::capacity), search.nearby);
}

// A helper's share of the pass: searches, until the pass is over.
void PipelinedPass::serve()
{
    std::uint64_t cursor = 0;
    Clock::time_point idleSince = Clock::now();
    int spins = 0;
    while (!finished.load(std::memory_order_acquire)) {
        const std::uint64_t last = posted.load(std::memory_order_acquire);
        cursor = std::max(cursor, last > slotCount ? last - slotCount : 0);
        bool searched = false;
        for (; cursor < last; ++cursor)
            searched = claimAndSearch(cursor) || searched;
        if (searched) {
            idleSince = Clock::now();
            continue;
        }
        cpuRelax();
        if (++spins % 256 == 0 && Clock::now() - idleSince > spinLimit) {
            sleepUntilPosted();
            idleSince = Clock::now();
        }
    }
}

bool PipelinedPass::claimAndSearch(std::uint64_t task)
{
    Slot &slot = slots[task % slotCount];
    std::uint64_t expected = stateOf(task, isPosted);
    if (slot.state.load(std::memory_order_relaxed) != expected
        || !slot.state.compare_exchange_strong(expected, stateOf(task, isClaimed), std::memory_order_acq_rel))
        return false;
    Search search;
    search.seed = slot.seed.load(std::memory_order_acquire);
    const std::uint64_t shape = slot.shape.load(std::memory_order_acquire);
    search.bound = static_cast<int>(static_cast<std::uint32_t>(shape));
    search.count = std::min(maxElements, static_cast<int>((shape >> 32) & 0xFFFF));
    search.leading = std::min(search.count, static_cast<int>(shape >> 48));
    for (int k = 0; k < search.count; ++k) {
        const std::uint64_t first = slot.elements[2 * k].load(std::memory_order_acquire);
        const std::uint64_t second = slot.elements[2 * k + 1].load(std::memory_order_acquire);
        ScoredElement &element = search.elements[k];
        element.offset = static_cast<int>(static_cast<std::uint32_t>(first));
        for (int c = 0; c < 3; ++c) {
            element.color[c] = static_cast<uchar>(first >> (32 + 8 * c));
            element.guideColor[c] = static_cast<uchar>(second >> (8 * c));
        }
    }
    // The request is whole only if the slot was not withdrawn while it was copied.
    if (slot.state.load(std::memory_order_relaxed) != stateOf(task, isClaimed) || search.count == 0)
        return false;
    NearbyCandidates nearby(nearBlocks.data(), pixelSearch.packed.rowStride(), blockColumns);
    PatchView view;
    view.elements = search.elements;
    view.count = search.count;
    view.leading = std::max(1, search.leading);
    view.unusable = pixelSearch.unusableCost;
    long bestIndex = -1;
    const int cost = pixelSearch.searchRandom(view, search.seed, search.bound, bestIndex, &nearby);
    expected = stateOf(task, isClaimed);
    if (!slot.state.compare_exchange_strong(expected, stateOf(task, isWriting), std::memory_order_acq_rel))
        return false; // withdrawn meanwhile: nobody wants it
    slot.outcome.store(static_cast<std::uint32_t>(cost) | std::uint64_t(nearby.count) << 32,
                       std::memory_order_relaxed);
    slot.bestIndex.store(static_cast<std::uint64_t>(bestIndex), std::memory_order_relaxed);
    const int listed = std::min(nearby.count, NearbyCandidates::capacity);
    for (int k = 0; k < listed; ++k)
        slot.nearby[k].store(static_cast<std::uint64_t>(nearby.indices[k]), std::memory_order_relaxed);
    slot.state.store(stateOf(task, isDone), std::memory_order_release);
    helperSearches.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void PipelinedPass::sleepUntilPosted()
{
    const std::uint64_t seen = posted.load(std::memory_order_acquire);
    std::unique_lock<std::mutex> lock(sleepMutex);
    sleepers.fetch_add(1, std::memory_order_seq_cst);
    wakeUp.wait(lock, [&] {
        return finished.load(std::memory_order_acquire) || posted.load(std::memory_order_acquire) != seen;
    });
    sleepers.fetch_sub(1, std::memory_order_seq_cst);
}

void PipelinedPass::endPass()
{
    {
        std::lock_guard<std::mutex> lock(sleepMutex);
        finished.store(true, std::memory_order_seq_cst);
    }
    wakeUp.notify_all();
}
