#pragma once

#include "engine/CancelFlag.h"
#include "engine/LevelMats.h"
#include "engine/PatchElement.h"
#include "engine/SeedSource.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A nearest-neighbour field element that holds no match yet.
const cv::Point unsetMatch(-1, -1);

// The working record of one pyramid level: search parameters, cost tables and
// the matrices being filled. The driver sets the parameters, the level solver
// the rest; fillPixel fills one pixel from its best-matching source position.
class LevelSolver
{
public:
    int randomSamples = 0;   // random candidates per pixel; 0 tries every source
    int patchSize = 0;       // known pixels per patch
    int costTable[512] = {}; // colour difference d at d + 256; [0] also for unusable positions
    int guideTable[512] = {};
    const CancelFlag *cancelFlag = nullptr;
    std::vector<cv::Point> sources; // every source position, row by row
    LevelMats *target = nullptr;
    LevelMats *source = nullptr;
    cv::Mat *nnf = nullptr;         // CV_32SC2, (x, y) of the source last copied
    double guideWeight = 0.0;
    SeedSource *seeds = nullptr;    // fixed seeds for repeatable runs; null: the tick counter

    std::uint64_t nextSeed();

    void buildCostTables(double a, double b);
    void buildPatch(const cv::Point &p, std::vector<PatchElement> &patch) const;
    void patchCost(const std::vector<PatchElement> &patch, const cv::Point &candidate,
                   int &best, cv::Point &bestPos) const;
    bool fillPixel(const cv::Point &p);

private:
    // A patch element with its byte offsets from a candidate's position in the
    // source matrices, so that a candidate well inside the source is scored
    // without bounds checks or row look-ups.
    struct PreparedElement
    {
        int maskOffset = 0;
        int imageOffset = 0;
        int guideOffset = 0;
        uchar color[3] = {0, 0, 0};
        uchar guideColor[3] = {0, 0, 0};
    };

    // The lowest total of one slice of the sources and where it was met.
    // published hands it to the combining thread explicitly, so that the hand-over
    // does not rest on the thread pool's own synchronisation alone (which the
    // thread sanitizer cannot see).
    struct SliceBest
    {
        int cost = 0;
        cv::Point position;
        std::atomic<bool> published{false};
    };

    class SourceSearch;

    void preparePatch();
    bool fitsInside(const cv::Point &candidate) const;
    void score(const cv::Point &candidate, int &best, cv::Point &bestPos) const;
    template <bool withGuide>
    void scoreInside(const cv::Point &candidate, int &best, cv::Point &bestPos) const;
    void prefetchCandidate(const cv::Point &candidate) const;

    void tryEarlierMatch(const cv::Point &p, int &best, cv::Point &bestPos) const;
    void tryPropagation(const cv::Point &p, int &best, cv::Point &bestPos) const;
    void tryRandomSources(int &best, cv::Point &bestPos);
    void tryEverySource(int &best, cv::Point &bestPos);
    void trySourceRange(int begin, int end, int &best, cv::Point &bestPos) const;
    void copyPixel(const cv::Point &p, const cv::Point &from);

    SeedSource tickSeeds;
    // Buffers reused for every pixel, so that nothing is allocated per pixel.
    std::vector<PatchElement> patchBuffer;
    std::vector<PreparedElement> prepared;
    cv::Rect patchExtent;        // offsets spanned by the patch, inclusive
    std::vector<int> drawn;      // the random search's source indices
    std::unique_ptr<SliceBest[]> sliceBests;
    int sliceBestCount = 0;
    std::atomic<int> searchRound{0}; // publishes the pixels written so far to the search threads
};
