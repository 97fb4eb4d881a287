#pragma once

#include "engine/CancelFlag.h"
#include "engine/LevelMats.h"
#include "engine/LevelProgress.h"
#include "engine/PackedLevel.h"
#include "engine/PatchElement.h"
#include "engine/PatchView.h"
#include "engine/SearchTeam.h"
#include "engine/SeedSource.h"
#include "engine/SourceRuns.h"
#include "engine/SourceScan.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

class NearbyCandidates;
class PipelinedPass;
class SpeculativePass;
class ExhaustivePass;

// A nearest-neighbour field element that holds no match yet.
const cv::Point unsetMatch(-1, -1);

// The working record of one pyramid level: search parameters, cost tables and
// the matrices being filled. The driver sets the parameters, the level solver
// the rest; fillPixel fills one pixel from its best-matching source position.
class LevelSolver
{
public:
    LevelSolver();
    ~LevelSolver();
    LevelSolver(const LevelSolver &) = delete;
    LevelSolver &operator=(const LevelSolver &) = delete;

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
    int teamSize = 0;               // threads for the search; 0: as many as OpenCV may use
                                    // and other programs leave cores idle for

    std::uint64_t nextSeed();

    void buildCostTables(double a, double b);
    void buildPatch(const cv::Point &p, std::vector<PatchElement> &patch) const;
    void patchCost(const std::vector<PatchElement> &patch, const cv::Point &candidate,
                   int &best, cv::Point &bestPos) const;
    bool fillPixel(const cv::Point &p);

    // Readies the fast search for the current target, source, nnf and sources.
    // From then on the solver keeps its own packed copy of the source level in
    // step with the pixels it writes, so until the next call nobody else may
    // change the level's matrices. Without it fillPixel takes the plain steps.
    void prepareSearch();
    // fillPixel for order[0], order[1], ... with percent = percentOffset + (50 i) / n
    // before each, stopping before the first pixel that finds the cancel flag set.
    // pixelsApart says that consecutive pixels of the order rarely lie close
    // together, so that several can be searched at once.
    void fillPass(const std::vector<cv::Point> &order, int percentOffset, LevelProgress *progress,
                  bool pixelsApart = false);
    // What the search's threads did, summed over the passes of this solver.
    struct Statistics
    {
        std::uint64_t helperWork = 0; // searches, pixels and slices done by helper threads
        std::uint64_t refills = 0;    // provisional pixels filled again
    };
    Statistics statistics() const;

private:
    friend class PipelinedPass;
    friend class SpeculativePass;
    friend class ExhaustivePass;

    using ScoredElement = ::ScoredElement;
    using PatchView = ::PatchView;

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

    bool cancelled() const;
    void fillPlainly(const cv::Point &p, std::uint64_t seed);
    void fillFast(const cv::Point &p, std::uint64_t seed);
    void searchPixel(const cv::Point &p, std::uint64_t seed, PixelWork &w, int &best, cv::Point &bestPos);
    void beginPixel(const cv::Point &p, PixelWork &w) const;
    void prepareSpiral();
    bool buildPackedPatch(const cv::Point &p, PixelWork &w) const;
    void prefetchSurroundings(const cv::Point &p) const;
    void prefetchMatches(const cv::Point &p) const;
    void prefetchForWriting(const cv::Point &p) const;
    void prepareElements(PixelWork &w) const;
    void finishElements(PixelWork &w, int leadingCount, const cv::Rect &extent) const;
    bool packedFits(const cv::Point &candidate, const PixelWork &w) const;
    void score(const cv::Point &candidate, int &best, cv::Point &bestPos, PixelWork &w) const;
    template <bool withGuide>
    int elementCost(const ScoredElement &element, std::uint32_t word, const std::uint32_t *wordAt) const;
    template <bool withGuide>
    int packedTotal(const PatchView &patch, const std::uint32_t *at, int bound) const;
    template <bool withGuide>
    int leadingTotal(const PatchView &patch, const std::uint32_t *at) const;
    PatchView viewOf(const PixelWork &w) const;
    int searchRandom(const PatchView &patch, std::uint64_t seed, int best, long &bestIndex,
                     NearbyCandidates *nearby) const;
    void prefetchAhead(const cv::Point &candidate) const;
    void drawCandidates(std::uint64_t seed, std::vector<cv::Point> &candidates) const;

    void tryEarlierMatch(const cv::Point &p, int &best, cv::Point &bestPos, PixelWork &w) const;
    void tryPropagation(const cv::Point &p, int &best, cv::Point &bestPos, PixelWork &w) const;
    void tryRandomSources(std::uint64_t seed, int &best, cv::Point &bestPos, PixelWork &w) const;
    void tryEverySource(int &best, cv::Point &bestPos);
    int totalAt(const cv::Point &candidate, int bound, const PixelWork &w) const;
    void prepareTeam(const cv::Rect &hole); // hole: valueBoundingRect of the target's 255 bytes
    void copyPixel(const cv::Point &p, const cv::Point &from);
    void storeMatch(const cv::Point &p, const cv::Point &match);

    SeedSource tickSeeds;
    // Buffers reused for every pixel, so that nothing is allocated per pixel.
    PixelWork work;
    int unusableCost = 0;              // of an unusable patch position, with or without guide
    std::vector<std::uint64_t> passSeeds;

    bool searchReady = false;
    bool mirrorsTarget = false;        // target and source are the same matrices
    PackedLevel packed;
    SourceRuns runs;
    SourceScan scan; // prepared only for levels without guide
    std::vector<SpiralStep> spiral;

    // The team, and the ways a pass can go with it.
    std::unique_ptr<SearchTeam> team;
    std::unique_ptr<PipelinedPass> pipeline;
    std::unique_ptr<SpeculativePass> speculation;
    std::unique_ptr<ExhaustivePass> exhaustive;
};
