#pragma once

#include "engine/HoleCounts.h"
#include "engine/PatchView.h"
#include "engine/SourceRuns.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The exhaustive search's sweep over the sources in list order, scoring the
// consecutive candidates of a run a block at a time. With AVX-512 (byte
// permutes and byte dot products) or AVX2, the vector unit sums a lower bound
// of the costs for the whole block, element by element, until every
// candidate's bound has reached the search's; the few candidates it leaves
// below are then summed exactly, one by one. Elsewhere the block is summed
// candidate by candidate as PixelSearch::packedTotal does. Either way a total
// below the bound is exact and every other candidate is rejected, so the
// outcome is that of scoring one candidate after the other. Only for levels
// without a guide, whose colour cost is the symmetric table of buildCostTables.
class SourceScan
{
public:
    static constexpr int blockWidth = 16;

    // For the cost table of a level without guide; false when the table is not
    // one a block can use (not symmetric, a cost beyond 16 bits, or one that
    // falls somewhere as the difference grows).
    bool prepare(const int *costTable);
    bool prepared() const { return table != nullptr; }
    // What sums the blocks: the best the processor has, unless tests or the
    // benchmark choose another.
    enum class Unit { plain, avx2, avx512 };
    static Unit unit();
    static bool processorHas(Unit unit);
    // Uses unit where the processor has it, else the best it has below it.
    static void setUnit(Unit unit);
    static const char *nameOf(Unit unit);

    void clear()
    {
        table = nullptr;
        holes.clear();
    }

    // Learns how often each colour occurs among the level's sources, and takes
    // where its holes are as the level starts (after prepare). Holes only
    // shrink while the level is filled.
    void learnLevel(const std::vector<cv::Point> &sources, const cv::Mat &image, HoleCounts levelHoles);
    // Puts the elements whose colours cost most against a typical source
    // first, so that the partial sums reach the bound in fewer elements. Any
    // order gives the same totals.
    void orderElements(std::vector<ScoredElement> &elements) const;

    // Scores the patch at the count (at most blockWidth) candidates whose packed
    // words are at[0], at[1], ..., one candidate after the other: returns the
    // set of those whose total is below bound (bit j for at[j]), with their
    // exact totals in totals. The plain step the vector units' blocks equal.
    std::uint32_t blockBelowPlainly(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                                    int *totals) const;

    // Where scanRow stopped: after scanned candidates, in the block that begins
    // at blockStart and holds the candidates below the bound (bit j for the
    // candidate at blockStart + j), or with none below when below is 0.
    struct RowScan
    {
        int scanned = 0;
        int blockStart = 0;
        std::uint32_t below = 0;
    };
    // Scores the patch at the count consecutive candidates of one row whose
    // packed words are at[0], at[1], ... and of which the first lies at first,
    // a block after the other against bound, until a block holds candidates
    // whose totals are below bound (exact in totals) or the row ends.
    RowScan scanRow(const PatchView &patch, const std::uint32_t *at, const cv::Point &first, int count,
                    int bound, int *totals) const;

    // For the random search: the candidates (bit j for at[j], count at most
    // blockWidth) whose lower bound of the sum of the patch's first
    // elementCount elements stays below bound, their packed words being at
    // words + at[j]; every other candidate's sum reaches bound. The plain
    // unit keeps every candidate.
    std::uint32_t gatheredBelow(const PatchView &patch, int elementCount, const std::uint32_t *words,
                                const std::int32_t *at, int count, int bound) const;

    // Offers (i, total) for every source i in [begin, end), in list order, whose
    // total is below bound() as read for the block holding i; the others are
    // rejected unseen.
    template <class Bound, class Offer>
    void sweep(const PatchView &patch, const SourceRuns &runs, const std::uint32_t *words, std::uint32_t begin,
               std::uint32_t end, Bound bound, Offer offer) const
    {
        int totals[blockWidth];
        for (std::uint32_t i = begin; i < end;) {
            const int length = static_cast<int>(std::min(end - i, runs.runLengthFrom(i)));
            const std::uint32_t *at = words + runs.packedAt(i);
            const cv::Point first = runs.at(i);
            for (int done = 0; done < length;) {
                const RowScan part =
                    scanRow(patch, at + done, cv::Point(first.x + done, first.y), length - done, bound(), totals);
                for (std::uint32_t below = part.below; below; below &= below - 1) {
                    const int j = __builtin_ctz(below);
                    offer(i + static_cast<std::uint32_t>(done + part.blockStart + j), totals[j]);
                }
                done += part.scanned;
            }
            i += static_cast<std::uint32_t>(length);
        }
    }

    // Whether the patch's elements at count candidates from first on in its row
    // all lie inside the image and outside the holes learnt.
    bool holeFree(const PatchView &patch, const cv::Point &first, int count) const
    {
        const int x0 = first.x + patch.extent.x, x1 = first.x + count - 1 + patch.extent.x + patch.extent.width;
        const int y0 = first.y + patch.extent.y, y1 = first.y + patch.extent.y + patch.extent.height;
        return x0 >= 0 && y0 >= 0 && x1 < holes.columns() && y1 < holes.rows() && holes.holesIn(x0, y0, x1, y1) == 0;
    }

private:
    // scanRow a block at a time, for the units below AVX-512.
    RowScan rowByBlocks(const PatchView &patch, const std::uint32_t *at, int count, int bound, int *totals) const;
    RowScan avx512Row(const PatchView &patch, const std::uint32_t *at, const cv::Point &first, int count, int bound,
                      int *totals) const;
    std::uint32_t avx2Below(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                            int *totals) const;
    std::uint32_t gatheredBelowAvx512(const PatchView &patch, int elementCount, const std::uint32_t *words,
                                      const std::int32_t *at, int count, int bound) const;
    std::uint32_t gatheredBelowAvx2(const PatchView &patch, int elementCount, const std::uint32_t *words,
                                    const std::int32_t *at, int count, int bound) const;
    // The exact totals of the candidates in lanes whose lower bound stayed below bound.
    std::uint32_t exactBelow(const PatchView &patch, const std::uint32_t *at, std::uint32_t lanes, int bound,
                             int *totals) const;

    static constexpr int maxOrdered = 128; // patches ordered without allocating
    static constexpr int orderSteps = 64;  // of the expected costs the order tells apart

    std::int64_t expectedCost[3][256] = {}; // summed over the sources, per channel and value
    HoleCounts holes; // of the level as it started; empty while no level is learnt
    const int *table = nullptr;          // costTable, indexed by difference + 256
    alignas(64) unsigned char highBytes[256] = {}; // high byte of the cost of each |difference|
    alignas(16) unsigned char coarseHighBytes[16] = {}; // of the cost of 16 h, for bounds by |difference| / 16
};
