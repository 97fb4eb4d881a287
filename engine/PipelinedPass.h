#pragma once

#include "engine/BlockCounts.h"
#include "engine/HelperPacing.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class PixelSearch;
class SearchTeam;
struct LevelProgress;

// One pass of a level's fill order with the pixels' random searches on helper
// threads, giving exactly the result of filling the pixels one after the other.
//
// A pixel's fill is its patch, its earlier match and propagation, which leave a
// best candidate, and then its random search, which almost never finds a lower
// total (about one pixel in a hundred). So the calling thread fills each pixel
// at once from the best before the random search, as if that search were over,
// and goes on with the next pixels, which see that provisional value just as
// they would see the final one; the search itself goes to a helper. Searches are
// taken back in pixel order. Where one did find a lower total, its pixel is
// rewritten and every provisional pixel after it is undone and filled again.
//
// A search must see the level as it was before its own pixel was written. It
// reads nothing but packed words of source candidates' patches, so the only way
// a provisional write can reach it is through a candidate lying close to the
// pixels being filled: such candidates are listed, and a search whose list
// meets a provisional pixel is run again on the level as it should be.
class PipelinedPass
{
public:
    PipelinedPass(PixelSearch &pixelSearch, SearchTeam &team);
    ~PipelinedPass();
    PipelinedPass(const PipelinedPass &) = delete;
    PipelinedPass &operator=(const PipelinedPass &) = delete;

    // Whether a pass of the solver's current level can go this way.
    static bool suits(const PixelSearch &pixelSearch, const SearchTeam *team, size_t pixels);

    // fillPixel for order[0], order[1], ... with seeds[i] the generator seed of
    // order[i], percent reported and the cancel flag polled as LevelSolver::fillPass does.
    void run(const std::vector<cv::Point> &order, const std::vector<std::uint64_t> &seeds,
             int percentOffset, LevelProgress *progress);

    // Searches run by helpers, and provisional pixels filled again, in this pass.
    std::uint64_t searchesByHelpers() const { return helperSearches.load(std::memory_order_relaxed); }
    std::uint64_t refills() const { return refilled; }
    // Searches of pixels after the oldest that the caller ran instead of a helper.
    std::uint64_t searchesAheadHere() const { return searchedAhead; }

private:
    struct Slot;
    struct Search;
    struct Provisional;

    // caller's side
    void fillProvisionally(long i);
    void fillCompletely(long i);
    bool retireOldest(bool wait);
    void finishSearch(Provisional &pixel);
    bool searchMetProvisional(const Provisional &pixel, const Search &search) const;
    void undoFrom(long i);
    void writePixel(long i, const cv::Point &from, bool provisional);
    void noteBlock(long packedIndex, int change);
    void post(Provisional &pixel);
    void withdraw(Provisional &pixel);
    void runHere(Provisional &pixel);
    bool searchPosted(int waiting);
    void markNearBlocks();
    bool cancelled() const;

    // helpers' side
    void serve();
    void endPass();
    bool claimAndSearch(std::uint64_t task);
    void sleepUntilPosted();

    PixelSearch &pixelSearch;
    SearchTeam &team;

    const std::vector<cv::Point> *order = nullptr;
    const std::vector<std::uint64_t> *seeds = nullptr;
    long next = 0;   // the next pixel to fill
    long oldest = 0; // the oldest pixel still provisional
    long helpFrom = 0; // pixels before it have their searches taken
    int queueLimit = 0; // searches waiting for helpers before the caller runs one too
    std::uint64_t refilled = 0;
    std::uint64_t searchedAhead = 0;

    std::unique_ptr<Provisional[]> window; // provisional pixels, by pixel index modulo its size
    std::unique_ptr<Slot[]> slots;         // posted searches, by task number modulo their count
    std::uint64_t nextTask = 0;            // number of the next search posted

    // Blocks of the packed copy: whether a candidate there can reach a pixel of
    // the pass, and how many provisional pixels each holds now.
    std::vector<std::uint8_t> nearBlocks;
    BlockCounts provisionalInBlock;
    long blockColumns = 0;

    alignas(64) std::atomic<std::uint64_t> posted{0};   // tasks posted so far
    alignas(64) std::atomic<bool> finished{false};
    alignas(64) std::atomic<std::uint64_t> helperSearches{0};
    std::atomic<int> sleepers{0};
    HelperPacing pacing;
    std::mutex sleepMutex;
    std::condition_variable wakeUp;
};
