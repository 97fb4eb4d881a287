#pragma once

#include "engine/CancelFlag.h"
#include "engine/HoleCounts.h"
#include "engine/LevelMats.h"
#include "engine/PackedLevel.h"
#include "engine/PatchElement.h"
#include "engine/PatchView.h"
#include "engine/SourceRuns.h"
#include "engine/SourceScan.h"

#include <opencv2/core.hpp>

#include <climits>
#include <cstdint>
#include <vector>

class NearbyCandidates;

// A nearest-neighbour field element that holds no match yet.
const cv::Point unsetMatch(-1, -1);

// The search for one pixel's best source and its copy: the plain steps
// (buildPatch, patchCost, fillPlainly) and, once prepared for a level, the
// fast way that must give their very outcome (packed patch walk and totals,
// batched random candidates, the exhaustive sweep), each beside its plain step.
// The level solver and its passes use it; it knows neither.
class PixelSearch
{
public:
    // The level searched, as the level solver holds it.
    struct Level
    {
        int randomSamples = 0;
        int patchSize = 0;
        const int *costTable = nullptr;
        const int *guideTable = nullptr;
        const std::vector<cv::Point> *sources = nullptr;
        LevelMats *target = nullptr;
        LevelMats *source = nullptr;
        cv::Mat *nnf = nullptr;
        const CancelFlag *cancelFlag = nullptr;
    };

    // One step of buildPatch's walk, with its word offset in the packed copy.
    struct SpiralStep
    {
        int dx = 0;
        int dy = 0;
        long offset = 0;
        int ring = 0; // the square ring it lies on: max(|dx|, |dy|)
    };

    // What another thread's search of a pixel records so that its outcome can
    // be checked against pixels written meanwhile (see SpeculativePass): it
    // never reads the matrices themselves, only the packed copy and the field.
    struct Speculation
    {
        bool refused = false;                 // it needed the matrices
        int walkReach = 0;                    // how far the patch walk went
        NearbyCandidates *nearby = nullptr;   // candidates near the pixels of the pass
    };

    // A pixel's search in the making; the caller's own, and one per helper.
    struct PixelWork
    {
        std::vector<PatchElement> patch;   // in the walk's order
        std::vector<ScoredElement> scored; // in the order the fast search sums it
        cv::Rect extent;                   // offsets spanned by the patch, inclusive
        bool everySourceFits = false;      // every source's patch lies in the packed copy
        int leadingCount = 0;              // elements of the pixel's own row, at the front of scored
        std::vector<cv::Point> tried;      // candidates already scored for this pixel
        std::vector<cv::Point> drawn;      // the random search's candidates (plain way)
        Speculation *speculation = nullptr;
    };

    // The plain steps, on the level's matrices.
    static void buildPatch(const Level &level, const cv::Point &p, std::vector<PatchElement> &patch);
    static void patchCost(const Level &level, const std::vector<PatchElement> &patch, const cv::Point &candidate,
                          int &best, cv::Point &bestPos);

    // The level for the plain steps; prepare readies the fast ones too. From
    // then on the search keeps its own packed copy of the source level in step
    // with the pixels it writes, so until the next prepare nobody else may
    // change the level's matrices. hole: valueBoundingRect of the target's 255 bytes.
    void setLevel(const Level &searched);
    void prepare(const cv::Rect &hole);
    bool ready() const { return searchReady; }
    const std::vector<cv::Point> &sources() const { return *level.sources; }

    // fillPixel's steps one by one on the matrices, or the fast way (prepared).
    void fillPlainly(const cv::Point &p, std::uint64_t seed);
    void fill(const cv::Point &p, std::uint64_t seed);

    // The parts of the fast way, for the passes that share a level's pixels
    // among threads.
    void searchPixel(const cv::Point &p, std::uint64_t seed, PixelWork &w, int &best, cv::Point &bestPos);
    void beginPixel(const cv::Point &p, PixelWork &w) const;
    void tryEarlierMatch(const cv::Point &p, int &best, cv::Point &bestPos, PixelWork &w) const;
    // The propagation's candidates from patch element from on, scoring at most
    // atMost of them; returns the element to go on from (the patch's size once done).
    size_t tryPropagation(const cv::Point &p, int &best, cv::Point &bestPos, PixelWork &w, size_t from = 0,
                          int atMost = INT_MAX) const;
    void tryRandomSources(std::uint64_t seed, int &best, cv::Point &bestPos, PixelWork &w) const;
    void tryEverySource(int &best, cv::Point &bestPos);
    void score(const cv::Point &candidate, int &best, cv::Point &bestPos, PixelWork &w) const;
    template <bool withGuide>
    int packedTotal(const PatchView &patch, const std::uint32_t *at, int bound) const;
    int searchRandom(const PatchView &patch, std::uint64_t seed, int best, long &bestIndex,
                     NearbyCandidates *nearby) const;
    PatchView viewOf(const PixelWork &w) const;
    void copyPixel(const cv::Point &p, const cv::Point &from);
    void prefetchSurroundings(const cv::Point &p) const;
    void prefetchMatches(const cv::Point &p) const;
    void prefetchForWriting(const cv::Point &p) const;

    Level level;
    // Buffers reused for every pixel, so that nothing is allocated per pixel.
    PixelWork work;
    int unusableCost = 0;       // of an unusable patch position, with or without guide
    bool mirrorsTarget = false; // target and source are the same matrices
    PackedLevel packed;
    SourceRuns runs;
    SourceScan scan;            // prepared only for levels without guide, searched exhaustively

private:
    int patchReach(const cv::Rect &hole, const HoleCounts &holes) const;
    void prepareSpiral();
    bool buildPackedPatch(const cv::Point &p, PixelWork &w) const;
    void prepareElements(PixelWork &w) const;
    void finishElements(PixelWork &w, int leadingCount, const cv::Rect &extent) const;
    bool packedFits(const cv::Point &candidate, const PixelWork &w) const;
    template <bool withGuide>
    int elementCost(const ScoredElement &element, std::uint32_t word, const std::uint32_t *wordAt) const;
    template <bool withGuide>
    int totalFrom(const ScoredElement *elements, int begin, int end, int unusable, const std::uint32_t *at,
                  int sum, int bound) const;
    int totalAt(const cv::Point &candidate, int bound, const PixelWork &w) const;
    void prefetchAhead(const cv::Point &candidate) const;
    void drawCandidates(std::uint64_t seed, std::vector<cv::Point> &candidates) const;
    // A random search's patch, reordered by rows, with the lines each of its stages reads.
    static constexpr int maxPlanned = 128;
    static constexpr int maxRestLines = 16;
    struct RandomPlan
    {
        const ScoredElement *elements = nullptr;
        int count = 0;
        int leading = 0;
        int nextRowEnd = 0; // the elements of the next row: from leading to here
        int unusable = 0;
        int leadingLines[2] = {0, 0};
        int nextRowLineCount = 0;
        int nextRowLines[2] = {0, 0};
        int restLineCount = 0;
        int restLines[maxRestLines];
        ScoredElement buffer[maxPlanned];
    };
    struct Waiting
    {
        long at;     // word index
        int partial; // of the elements summed so far
    };
    void planRandom(const PatchView &patch, RandomPlan &plan) const;
    template <bool withGuide>
    int rangeTotal(const RandomPlan &plan, const std::uint32_t *at, int begin, int end) const;
    template <bool withGuide>
    int boundedTotal(const RandomPlan &plan, const std::uint32_t *at, int sum, int bound) const;
    void storeMatch(const cv::Point &p, const cv::Point &match);

    bool searchReady = false;
    int packedBorder = 0; // of the packed copy around the sources and the hole
    std::vector<SpiralStep> spiral;
};
