#pragma once

#include "engine/CancelFlag.h"
#include "engine/LevelMats.h"
#include "engine/LevelProgress.h"
#include "engine/PatchElement.h"
#include "engine/PixelSearch.h"
#include "engine/SearchTeam.h"
#include "engine/SeedSource.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

class PipelinedPass;
class SpeculativePass;
class ExhaustivePass;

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
        std::uint64_t rejections = 0; // helpers' searches of pixels searched again
        std::uint64_t callerAhead = 0; // searches of pixels to come run by the caller meanwhile
    };
    Statistics statistics() const;

private:
    PixelSearch::Level levelOf() const;
    bool cancelled() const;
    void prepareTeam(const cv::Rect &hole); // hole: valueBoundingRect of the target's 255 bytes

    SeedSource tickSeeds;
    std::vector<std::uint64_t> passSeeds;
    PixelSearch search;

    // The team, and the ways a pass can go with it.
    std::unique_ptr<SearchTeam> team;
    std::unique_ptr<PipelinedPass> pipeline;
    std::unique_ptr<SpeculativePass> speculation;
    std::unique_ptr<ExhaustivePass> exhaustive;
};
