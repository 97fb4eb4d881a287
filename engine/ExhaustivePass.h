#pragma once

#include "engine/HelperPacing.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class PixelSearch;
class SearchTeam;
struct LevelProgress;

// One pass of the coarsest level, where every pixel tries every source: the
// sources are cut into slices that the whole team scores at once, combined in
// list order with a strict <, which gives exactly the outcome of one sweep.
//
// The calling thread takes slices like every helper and never waits long for a
// helper that lost its core part way: a slice not done in time is scored again
// here, and the helper's late outcome is dropped. So a helper reads its pixel's
// patch from a copy that it checks afterwards, and nothing but packed words.
class ExhaustivePass
{
public:
    ExhaustivePass(PixelSearch &search, SearchTeam &team);
    ~ExhaustivePass();
    ExhaustivePass(const ExhaustivePass &) = delete;
    ExhaustivePass &operator=(const ExhaustivePass &) = delete;

    static bool suits(const PixelSearch &search, const SearchTeam *team);

    // fillPixel for order[0], order[1], ..., percent reported and the cancel
    // flag polled as LevelSolver::fillPass does.
    void run(const std::vector<cv::Point> &order, int percentOffset, LevelProgress *progress);

    // Slices scored by helpers and taken, in this pass.
    std::uint64_t slicesByHelpers() const { return helperSlices.load(std::memory_order_relaxed); }

private:
    struct Slice;
    struct Request;

    // caller's side
    void fill(const cv::Point &p);
    void searchTogether(int &best, cv::Point &bestPos);
    void post(int bound);
    void lowerSharedBest(std::uint64_t forJob, int total);
    bool takeSlice(std::uint64_t job, bool byHelper, Request *request);
    bool copyRequest(std::uint64_t job, Request &copy);
    void scoreSlice(int slice, std::uint64_t job, const Request &request, bool byHelper);
    bool cancelled() const;

    // helpers' side
    void serve();
    void endPass();

    PixelSearch &search;
    SearchTeam &team;
    int sliceCount = 0;
    std::vector<int> sliceStarts; // of each slice, and the end of the last
    std::uint64_t job = 0; // the caller's current job

    std::unique_ptr<Slice[]> slices;
    std::unique_ptr<Request> request;     // the caller's own copy of the current request
    // The shared request: elements and their shape, guarded by a version that
    // is odd while it is written and twice the job number when whole.
    alignas(64) std::atomic<std::uint64_t> version{0};
    std::atomic<std::uint64_t> shape{0}; // element count, leading << 16, bound << 32
    std::atomic<std::uint64_t> extent{0}; // the offsets the elements span, as packRect puts them
    std::unique_ptr<std::atomic<std::uint64_t>[]> elements;
    alignas(64) std::atomic<std::uint64_t> claims{0};    // job << 32 | next slice
    alignas(64) std::atomic<std::uint64_t> sharedBest{0}; // job << 32 | lowest total met
    alignas(64) std::atomic<std::uint64_t> helperSlices{0};
    std::atomic<bool> finished{false};
    HelperPacing pacing;
};
