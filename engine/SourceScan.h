#pragma once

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

    void clear() { table = nullptr; }

    // Learns how often each colour occurs among the level's sources (after prepare).
    void learnColours(const std::vector<cv::Point> &sources, const cv::Mat &image);
    // Puts the elements whose colours cost most against a typical source
    // first, so that the partial sums reach the bound in fewer elements. Any
    // order gives the same totals.
    void orderElements(std::vector<ScoredElement> &elements) const;

    // Scores the patch at the count (at most blockWidth) candidates whose packed
    // words are at[0], at[1], ...: returns the set of those whose total is
    // below bound (bit j for at[j]), with their exact totals in totals.
    std::uint32_t blockBelow(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                             int *totals) const;
    // The same, one candidate after the other: the plain step the blocks equal.
    std::uint32_t blockBelowPlainly(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                                    int *totals) const;

    // Offers (i, total) for every source i in [begin, end), in list order, whose
    // total is below bound() as read for the block holding i; the others are
    // rejected unseen.
    template <class Bound, class Offer>
    void sweep(const PatchView &patch, const SourceRuns &runs, const std::uint32_t *words, std::uint32_t begin,
               std::uint32_t end, Bound bound, Offer offer) const
    {
        int totals[blockWidth];
        for (std::uint32_t i = begin; i < end;) {
            const int count = static_cast<int>(
                std::min<std::uint32_t>({std::uint32_t(blockWidth), end - i, runs.runLengthFrom(i)}));
            for (std::uint32_t below = blockBelow(patch, words + runs.packedAt(i), count, bound(), totals); below;
                 below &= below - 1) {
                const int j = __builtin_ctz(below);
                offer(i + j, totals[j]);
            }
            i += count;
        }
    }

private:
    std::uint32_t avx512Below(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                              int *totals) const;
    std::uint32_t avx2Below(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                            int *totals) const;
    // The exact totals of the candidates in lanes whose lower bound stayed below bound.
    std::uint32_t exactBelow(const PatchView &patch, const std::uint32_t *at, std::uint32_t lanes, int bound,
                             int *totals) const;

    static constexpr int maxOrdered = 128; // patches ordered without allocating
    static constexpr int orderSteps = 64;  // of the expected costs the order tells apart

    std::int64_t expectedCost[3][256] = {}; // summed over the sources, per channel and value
    const int *table = nullptr;          // costTable, indexed by difference + 256
    alignas(64) unsigned char highBytes[256] = {}; // high byte of the cost of each |difference|
    alignas(16) unsigned char coarseHighBytes[16] = {}; // of the cost of 16 h, for bounds by |difference| / 16
};
