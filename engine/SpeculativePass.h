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

// One pass of a level whose consecutive pixels lie far apart (the shuffled
// second pass), filled by the whole team at once with exactly the result of
// filling the pixels one after the other.
//
// Helpers take the next pixels of the order and search them completely on the
// level as it is, while the calling thread writes the pixels in order, each
// from its search's outcome. A search may have run before some earlier pixels
// were written, so it records what it read beyond its own surroundings (the
// candidates close to the pixels being filled), and its outcome is taken only
// if none of the pixels written since it began lies in what it read; otherwise
// the pixel is searched again here, on the level as it should be.
class SpeculativePass
{
public:
    SpeculativePass(PixelSearch &search, SearchTeam &team);
    ~SpeculativePass();
    SpeculativePass(const SpeculativePass &) = delete;
    SpeculativePass &operator=(const SpeculativePass &) = delete;

    static bool suits(const PixelSearch &search, const SearchTeam *team, size_t pixels);

    // fillPixel for order[0], order[1], ... with seeds[i] the generator seed of
    // order[i], percent reported and the cancel flag polled as LevelSolver::fillPass does.
    void run(const std::vector<cv::Point> &order, const std::vector<std::uint64_t> &seeds,
             int percentOffset, LevelProgress *progress);

    // Pixels searched by helpers and taken as they were, and those searched
    // again here since the level had changed under their search, in this pass.
    std::uint64_t pixelsByHelpers() const { return taken; }
    std::uint64_t rejections() const { return rejected; }
    // Pixels the caller searched ahead of the writing, as a helper does.
    std::uint64_t pixelsAheadHere() const { return searchedAhead; }

private:
    struct Slot;
    struct Outcome;

    // caller's side
    void fill(long i);
    bool outcomeOf(long i, Outcome &outcome);
    bool stands(long i, const Outcome &outcome) const;
    void searchHere(long i);
    bool searchNextAhead();
    bool claimRun(long &first, long &end);
    void searchRun(long first, long end, bool byHelper);
    void write(long i, const cv::Point &from);
    bool cancelled() const;

    // helpers' side
    void serve();
    void endPass();
    void searchAhead(long j, bool byHelper);
    void sleepUntilWork();

    PixelSearch &search;
    SearchTeam &team;

    const std::vector<cv::Point> *order = nullptr;
    const std::vector<std::uint64_t> *seeds = nullptr;
    long pixelCount = 0;
    std::uint64_t taken = 0;
    std::uint64_t rejected = 0;
    std::uint64_t searchedAhead = 0;

    std::unique_ptr<Slot[]> slots;        // by pixel index modulo their count
    std::vector<std::uint8_t> nearBlocks; // see NearbyCandidates
    long blockColumns = 0;
    BlockCounts recentInBlock;                // pixels written in the last slot-count steps
    std::vector<long> recentIndex;            // their packed indices, by pixel index modulo

    alignas(64) std::atomic<long> written{0};   // pixels written so far
    alignas(64) std::atomic<long> nextToSearch{0};
    alignas(64) std::atomic<bool> finished{false};
    std::atomic<bool> paused{false}; // helpers take no new pixels
    HelperPacing pacing;
    std::atomic<int> sleepers{0};
    std::mutex sleepMutex;
    std::condition_variable wakeUp;
};
