#pragma once

#include "engine/PatchView.h"
#include "engine/SourceRuns.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The exhaustive search's sweep over the sources in list order, scoring the
// consecutive candidates of a run a block at a time: on a processor with
// AVX-512 (byte permutes and byte dot products) one block of sixteen is summed
// at once, element by element, until every candidate's partial sum has reached
// the bound; with AVX2 only, a lower bound of the costs by 16-entry byte
// shuffles sums the block, and the few candidates it leaves below the bound
// are summed one by one; elsewhere the block is summed candidate by candidate as
// PixelSearch::packedTotal does. Either way a candidate's total is exact where
// it is below the bound, so the outcome is that of scoring one candidate after
// the other. Only for levels without a guide, whose colour cost is the
// symmetric table of buildCostTables.
class SourceScan
{
public:
    static constexpr int blockWidth = 16;

    // For the cost table of a level without guide; false when the table is not
    // one a block can use (not symmetric, or a cost beyond 16 bits).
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

    // Totals of the patch at the count (at most blockWidth) candidates whose
    // packed words are at[0], at[1], ...: exact where below bound, else some
    // partial sum of at least bound.
    void blockTotals(const PatchView &patch, const std::uint32_t *at, int count, int bound, int *totals) const;
    // The same, one candidate after the other: the plain step the blocks equal.
    void blockTotalsPlainly(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                            int *totals) const;

    // Offers the total of sources[i] for i in [begin, end), in list order:
    // offer(i, total) after bound() was read for the block holding i, so a
    // total of at least that bound may be partial.
    template <class Bound, class Offer>
    void sweep(const PatchView &patch, const SourceRuns &runs, const std::uint32_t *words, std::uint32_t begin,
               std::uint32_t end, Bound bound, Offer offer) const
    {
        int totals[blockWidth];
        for (std::uint32_t i = begin; i < end;) {
            const int count = static_cast<int>(
                std::min<std::uint32_t>({std::uint32_t(blockWidth), end - i, runs.runLengthFrom(i)}));
            blockTotals(patch, words + runs.packedAt(i), count, bound(), totals);
            for (int j = 0; j < count; ++j)
                offer(i + j, totals[j]);
            i += count;
        }
    }

private:
    void avx512Totals(const PatchView &patch, const std::uint32_t *at, int count, int bound, int *totals) const;
    void avx2Totals(const PatchView &patch, const std::uint32_t *at, int count, int bound, int *totals) const;

    std::int64_t expectedCost[3][256] = {}; // summed over the sources, per channel and value
    const int *table = nullptr;          // costTable, indexed by difference + 256
    alignas(64) unsigned char lowBytes[256] = {};  // cost of |difference|, low and high byte
    alignas(64) unsigned char highBytes[256] = {};
    alignas(16) unsigned char coarseHighBytes[16] = {}; // of the cost of 16 h, for bounds by |difference| / 16
    bool boundsByShuffles = false; // no cost below that of the multiple of 16 under its difference
};
