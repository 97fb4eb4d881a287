#include "engine/SourceScan.h"

#include "engine/PackedLevel.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FILLORA_BLOCKS_BY_VECTORS 1
#endif

namespace {

SourceScan::Unit bestUnit()
{
    for (const SourceScan::Unit unit : {SourceScan::Unit::avx512, SourceScan::Unit::avx2})
        if (SourceScan::processorHas(unit))
            return unit;
    return SourceScan::Unit::plain;
}

std::atomic<SourceScan::Unit> &chosenUnit()
{
    static std::atomic<SourceScan::Unit> unit{bestUnit()};
    return unit;
}

} // namespace

bool SourceScan::processorHas(Unit unit)
{
#ifdef FILLORA_BLOCKS_BY_VECTORS
    __builtin_cpu_init();
    switch (unit) {
    case Unit::plain:
        return true;
    case Unit::avx2:
        return __builtin_cpu_supports("avx2");
    case Unit::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
               && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vnni");
    }
    return false;
#else
    return unit == Unit::plain;
#endif
}

SourceScan::Unit SourceScan::unit()
{
    return chosenUnit().load(std::memory_order_relaxed);
}

void SourceScan::setUnit(Unit unit)
{
    while (!processorHas(unit))
        unit = static_cast<Unit>(static_cast<int>(unit) - 1);
    chosenUnit().store(unit, std::memory_order_relaxed);
}

const char *SourceScan::nameOf(Unit unit)
{
    switch (unit) {
    case Unit::avx512:
        return "avx512";
    case Unit::avx2:
        return "avx2";
    case Unit::plain:
        break;
    }
    return "plain";
}

bool SourceScan::prepare(const int *costTable)
{
    clear();
    for (int d = 0; d < 256; ++d) {
        const int cost = costTable[256 + d];
        if (cost < 0 || cost > 0xFFFF || (d > 0 && (costTable[256 - d] != cost || cost < costTable[255 + d])))
            return false;
        highBytes[d] = static_cast<unsigned char>(cost >> 8);
    }
    for (int h = 0; h < 16; ++h)
        coarseHighBytes[h] = h == 0 ? 0 : highBytes[16 * h];
    table = costTable;
    return true;
}

void SourceScan::learnLevel(const std::vector<cv::Point> &sources, const cv::Mat &image, HoleCounts levelHoles)
{
    holes = std::move(levelHoles);
    std::int64_t counts[3][256] = {};
    for (const cv::Point &p : sources) {
        const uchar *colour = image.ptr<uchar>(p.y) + 3 * p.x;
        for (int c = 0; c < 3; ++c)
            ++counts[c][colour[c]];
    }
    for (int c = 0; c < 3; ++c) {
        for (int a = 0; a < 256; ++a) {
            std::int64_t sum = 0;
            for (int v = 0; v < 256; ++v)
                sum += counts[c][v] * table[a - v + 256];
            expectedCost[c][a] = sum;
        }
    }
}

void SourceScan::orderElements(std::vector<ScoredElement> &elements) const
{
    const int count = static_cast<int>(elements.size());
    if (count > maxOrdered) {
        auto expected = [this](const ScoredElement &e) {
            return expectedCost[0][e.color[0]] + expectedCost[1][e.color[1]] + expectedCost[2][e.color[2]];
        };
        std::stable_sort(elements.begin(), elements.end(),
                         [&](const ScoredElement &a, const ScoredElement &b) { return expected(a) > expected(b); });
        return;
    }
    // By each element's expected cost in one of a few dozen steps, dearest step
    // first and the patch's order within a step: a sort by comparisons would
    // cost as much as it saves, and elements of nearly equal cost may go in
    // either order.
    std::int64_t expected[maxOrdered];
    std::int64_t highest = 0;
    for (int k = 0; k < count; ++k) {
        const ScoredElement &e = elements[k];
        expected[k] = expectedCost[0][e.color[0]] + expectedCost[1][e.color[1]] + expectedCost[2][e.color[2]];
        highest = std::max(highest, expected[k]);
    }
    const double perStep = highest > 0 ? (orderSteps - 1) / static_cast<double>(highest) : 0.0;
    int steps[maxOrdered];
    int places[orderSteps + 1] = {};
    for (int k = 0; k < count; ++k) {
        steps[k] = orderSteps - 1 - std::min(orderSteps - 1, static_cast<int>(static_cast<double>(expected[k]) * perStep));
        ++places[steps[k] + 1];
    }
    for (int step = 1; step <= orderSteps; ++step)
        places[step] += places[step - 1];
    ScoredElement ordered[maxOrdered];
    for (int k = 0; k < count; ++k)
        ordered[places[steps[k]]++] = elements[k];
    std::copy(ordered, ordered + count, elements.begin());
}

SourceScan::RowScan SourceScan::scanRow(const PatchView &patch, const std::uint32_t *at, const cv::Point &first,
                                        int count, int bound, int *totals) const
{
    return unit() == Unit::avx512 ? avx512Row(patch, at, first, count, bound, totals)
                                  : rowByBlocks(patch, at, count, bound, totals);
}

SourceScan::RowScan SourceScan::rowByBlocks(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                                            int *totals) const
{
    RowScan scan;
    while (scan.scanned < count) {
        scan.blockStart = scan.scanned;
        const int inBlock = std::min(blockWidth, count - scan.scanned);
        scan.below = unit() == Unit::avx2 ? avx2Below(patch, at + scan.scanned, inBlock, bound, totals)
                                          : blockBelowPlainly(patch, at + scan.scanned, inBlock, bound, totals);
        scan.scanned += inBlock;
        if (scan.below)
            break;
    }
    return scan;
}

std::uint32_t SourceScan::blockBelowPlainly(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                                           int *totals) const
{
    std::uint32_t below = 0;
    for (int j = 0; j < count; ++j) {
        int sum = 0;
        for (int k = 0; k < patch.count && sum < bound; ++k) {
            const std::uint32_t word = __atomic_load_n(at + j + patch.elements[k].offset, __ATOMIC_RELAXED);
            if (word >= PackedLevel::unusableWord) {
                sum += patch.unusable;
                continue;
            }
            const uchar *color = patch.elements[k].color;
            sum += table[color[0] - int(word & 0xFF) + 256] + table[color[1] - int((word >> 8) & 0xFF) + 256]
                   + table[color[2] - int((word >> 16) & 0xFF) + 256];
        }
        totals[j] = sum;
        below |= sum < bound ? 1u << j : 0u;
    }
    return below;
}

std::uint32_t SourceScan::exactBelow(const PatchView &patch, const std::uint32_t *at, std::uint32_t lanes, int bound,
                                    int *totals) const
{
    std::uint32_t below = 0;
    for (; lanes; lanes &= lanes - 1) {
        const int j = __builtin_ctz(lanes);
        below |= blockBelowPlainly(patch, at + j, 1, bound, totals + j) << j;
    }
    return below;
}

std::uint32_t SourceScan::gatheredBelow(const PatchView &patch, int elementCount, const std::uint32_t *words,
                                        const std::int32_t *at, int count, int bound) const
{
    switch (unit()) {
    case Unit::avx512:
        return gatheredBelowAvx512(patch, elementCount, words, at, count, bound);
    case Unit::avx2:
        return gatheredBelowAvx2(patch, elementCount, words, at, count, bound);
    case Unit::plain:
        break;
    }
    return count >= blockWidth ? 0xFFFFu : (1u << count) - 1;
}

#ifdef FILLORA_BLOCKS_BY_VECTORS
namespace {

#define FILLORA_VECTOR_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vnni")))

// The element's blue, green and red in the low three bytes of a word, read in
// one load: the byte above them (the guide's blue) is weighed out with the mask byte.
inline int coloursOf(const ScoredElement &element)
{
    static_assert(offsetof(ScoredElement, guideColor) == offsetof(ScoredElement, color) + 3,
                  "the guide's colours follow the element's");
    int word;
    std::memcpy(&word, reinterpret_cast<const unsigned char *>(&element) + offsetof(ScoredElement, color), sizeof word);
    return word;
}

// One element's lower bound at sixteen candidates, in units of 256: their
// words at the element's offset, the bytewise |difference| from the element's
// colours, clamped to 127 (no cost falls as the difference grows), the high
// byte of each difference's cost by one 128-entry byte permute, summed over the
// three channels by a byte dot product that weighs the mask byte out, into high.
// Where a position may be unusable it adds its cost's units instead; holeFree
// says that none is.
struct ElementBounds
{
    __m512i table0, table1; // the high bytes of the costs of |differences| 0-63 and 64-127
    __m512i unusableUnits;  // of an unusable position's cost

    template <bool holeFree>
    FILLORA_VECTOR_TARGET __m512i add(const ScoredElement &element, const std::uint32_t *at, __mmask16 valid,
                                      __m512i high) const
    {
        return addWords<holeFree>(element, _mm512_maskz_loadu_epi32(valid, at + element.offset), high);
    }

    // add for the element's words at sixteen candidates, read already.
    template <bool holeFree>
    FILLORA_VECTOR_TARGET __m512i addWords(const ScoredElement &element, __m512i words, __m512i high) const
    {
        const __m512i colours = _mm512_set1_epi32(coloursOf(element));
        const __m512i differences = _mm512_min_epu8(
            _mm512_sub_epi8(_mm512_max_epu8(words, colours), _mm512_min_epu8(words, colours)), _mm512_set1_epi8(127));
        const __m512i bound = _mm512_permutex2var_epi8(table0, differences, table1);
        const __m512i weights = _mm512_set1_epi32(0x00010101);
        if (holeFree)
            return _mm512_dpbusd_epi32(high, bound, weights);
        const __mmask16 unusable =
            _mm512_cmpge_epu32_mask(words, _mm512_set1_epi32(int(PackedLevel::unusableWord)));
        high = _mm512_mask_dpbusd_epi32(high, __mmask16(~unusable), bound, weights);
        return _mm512_mask_add_epi32(high, unusable, high, unusableUnits);
    }
};

// The block's lower bounds in units of 256, four elements a step into two sums
// that take turns, so that the dot products overlap; the block stops after the
// step that takes every candidate's bound to the search's (whose units are
// rounded up). Below a difference of 127 a bound falls short of the cost by
// less than 256 per channel, so the candidates it leaves below are few: they
// are returned, to be summed exactly.
template <bool holeFree>
FILLORA_VECTOR_TARGET inline __mmask16 lanesBelow(const ElementBounds &bounds, const PatchView &patch,
                                                  const std::uint32_t *at, int count, __m512i limit)
{
    const __mmask16 valid = count >= SourceScan::blockWidth ? __mmask16(0xFFFF) : __mmask16((1u << count) - 1);
    __m512i even = _mm512_setzero_si512(), odd = even;
    int k = 0;
    for (; k + 3 < patch.count; k += 4) {
        even = bounds.add<holeFree>(patch.elements[k], at, valid, even);
        odd = bounds.add<holeFree>(patch.elements[k + 1], at, valid, odd);
        even = bounds.add<holeFree>(patch.elements[k + 2], at, valid, even);
        odd = bounds.add<holeFree>(patch.elements[k + 3], at, valid, odd);
        if (__mmask16(_mm512_cmpge_epi32_mask(_mm512_add_epi32(even, odd), limit) | ~valid) == __mmask16(0xFFFF))
            return 0;
    }
    for (; k < patch.count; ++k)
        even = bounds.add<holeFree>(patch.elements[k], at, valid, even);
    return _mm512_mask_cmplt_epi32_mask(valid, _mm512_add_epi32(even, odd), limit);
}

// lanesBelow for two full blocks side by side, at and at + 16, element by
// element: their sums overlap, and a row's blocks end their loops half as often.
template <bool holeFree>
FILLORA_VECTOR_TARGET inline void pairBelow(const ElementBounds &bounds, const PatchView &patch, const std::uint32_t *at,
                                            __m512i limit, __mmask16 &first, __mmask16 &second)
{
    const __mmask16 full = 0xFFFF;
    const std::uint32_t *next = at + SourceScan::blockWidth;
    __m512i evenFirst = _mm512_setzero_si512(), oddFirst = evenFirst, evenSecond = evenFirst, oddSecond = evenFirst;
    int k = 0;
    for (; k + 3 < patch.count; k += 4) {
        evenFirst = bounds.add<holeFree>(patch.elements[k], at, full, evenFirst);
        evenSecond = bounds.add<holeFree>(patch.elements[k], next, full, evenSecond);
        oddFirst = bounds.add<holeFree>(patch.elements[k + 1], at, full, oddFirst);
        oddSecond = bounds.add<holeFree>(patch.elements[k + 1], next, full, oddSecond);
        evenFirst = bounds.add<holeFree>(patch.elements[k + 2], at, full, evenFirst);
        evenSecond = bounds.add<holeFree>(patch.elements[k + 2], next, full, evenSecond);
        oddFirst = bounds.add<holeFree>(patch.elements[k + 3], at, full, oddFirst);
        oddSecond = bounds.add<holeFree>(patch.elements[k + 3], next, full, oddSecond);
        if (__mmask16(_mm512_cmpge_epi32_mask(_mm512_add_epi32(evenFirst, oddFirst), limit)
                      & _mm512_cmpge_epi32_mask(_mm512_add_epi32(evenSecond, oddSecond), limit))
            == full) {
            first = second = 0;
            return;
        }
    }
    for (; k < patch.count; ++k) {
        evenFirst = bounds.add<holeFree>(patch.elements[k], at, full, evenFirst);
        evenSecond = bounds.add<holeFree>(patch.elements[k], next, full, evenSecond);
    }
    first = _mm512_cmplt_epi32_mask(_mm512_add_epi32(evenFirst, oddFirst), limit);
    second = _mm512_cmplt_epi32_mask(_mm512_add_epi32(evenSecond, oddSecond), limit);
}

FILLORA_VECTOR_TARGET inline ElementBounds boundsFor(const unsigned char *highBytes, const PatchView &patch)
{
    return ElementBounds{_mm512_load_si512(highBytes), _mm512_load_si512(highBytes + 64),
                         _mm512_set1_epi32(patch.unusable >> 8)};
}

// The search's bound in units of 256, rounded up.
FILLORA_VECTOR_TARGET inline __m512i unitsOf(int bound)
{
    return _mm512_set1_epi32(static_cast<int>((static_cast<std::int64_t>(bound) + 255) >> 8));
}

} // namespace

FILLORA_VECTOR_TARGET
std::uint32_t SourceScan::gatheredBelowAvx512(const PatchView &patch, int elementCount, const std::uint32_t *words,
                                              const std::int32_t *at, int count, int bound) const
{
    const __mmask16 valid = count >= blockWidth ? __mmask16(0xFFFF) : __mmask16((1u << count) - 1);
    const ElementBounds bounds = boundsFor(highBytes, patch);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i indices = _mm512_maskz_loadu_epi32(valid, at);
    __m512i even = zero, odd = zero;
    int k = 0;
    for (; k + 1 < elementCount; k += 2) {
        const __m512i first = _mm512_mask_i32gather_epi32(
            zero, valid, _mm512_add_epi32(indices, _mm512_set1_epi32(patch.elements[k].offset)), words, 4);
        const __m512i second = _mm512_mask_i32gather_epi32(
            zero, valid, _mm512_add_epi32(indices, _mm512_set1_epi32(patch.elements[k + 1].offset)), words, 4);
        even = bounds.addWords<false>(patch.elements[k], first, even);
        odd = bounds.addWords<false>(patch.elements[k + 1], second, odd);
    }
    if (k < elementCount) {
        const __m512i last = _mm512_mask_i32gather_epi32(
            zero, valid, _mm512_add_epi32(indices, _mm512_set1_epi32(patch.elements[k].offset)), words, 4);
        even = bounds.addWords<false>(patch.elements[k], last, even);
    }
    return _mm512_mask_cmplt_epi32_mask(valid, _mm512_add_epi32(even, odd), unitsOf(bound));
}

// The row's blocks two at a time with their tables kept at hand; blocks whose
// candidates' elements all lie inside the image and outside the holes spare
// the test for unusable positions.
FILLORA_VECTOR_TARGET
SourceScan::RowScan SourceScan::avx512Row(const PatchView &patch, const std::uint32_t *at, const cv::Point &first,
                                          int count, int bound, int *totals) const
{
    const ElementBounds bounds = boundsFor(highBytes, patch);
    const __m512i limit = unitsOf(bound);
    RowScan scan;
    while (count - scan.scanned >= 2 * blockWidth) {
        const std::uint32_t *pairAt = at + scan.scanned;
        __mmask16 lanes[2];
        if (holeFree(patch, cv::Point(first.x + scan.scanned, first.y), 2 * blockWidth))
            pairBelow<true>(bounds, patch, pairAt, limit, lanes[0], lanes[1]);
        else
            pairBelow<false>(bounds, patch, pairAt, limit, lanes[0], lanes[1]);
        for (int half = 0; half < 2; ++half) {
            scan.blockStart = scan.scanned;
            scan.scanned += blockWidth;
            if (lanes[half] && (scan.below = exactBelow(patch, pairAt + half * blockWidth, lanes[half], bound, totals)))
                return scan; // the second block is scored again against the lower bound
        }
    }
    while (scan.scanned < count) {
        scan.blockStart = scan.scanned;
        const int inBlock = std::min(blockWidth, count - scan.scanned);
        const std::uint32_t *blockAt = at + scan.scanned;
        const __mmask16 lanes =
            holeFree(patch, cv::Point(first.x + scan.scanned, first.y), inBlock)
                ? lanesBelow<true>(bounds, patch, blockAt, inBlock, limit)
                : lanesBelow<false>(bounds, patch, blockAt, inBlock, limit);
        scan.scanned += inBlock;
        if (lanes && (scan.below = exactBelow(patch, blockAt, lanes, bound, totals)))
            break;
    }
    return scan;
}

namespace {

#define FILLORA_AVX2_TARGET __attribute__((target("avx2")))

// A lower bound of each |difference|'s cost over 256 by two 16-entry byte
// shuffles: below 16 the cost's high byte, from 16 on that of the cost of the
// multiple of 16 below (the cost grows with the difference).
struct ShuffleTables
{
    __m256i small, coarse;
};

// Eight candidates of a block: the lanes it holds (all ones), the current
// step's sums of the bytes (16-bit pairs), the bounds over 256 summed over the
// steps before, and how many unusable positions each met, negated.
struct HalfBlock
{
    __m256i valid;
    __m256i step;
    __m256i sum;
    __m256i unusable;
};

FILLORA_AVX2_TARGET inline void addWords(const ShuffleTables &tables, const ScoredElement &element, __m256i words,
                                         HalfBlock &half)
{
    const __m256i colours = _mm256_set1_epi32(static_cast<int>(PackedLevel::pack(element.color, 0)));
    const __m256i unusable =
        _mm256_cmpgt_epi32(_mm256_srli_epi32(words, 24), _mm256_set1_epi32(int(PackedLevel::outsideByte - 1)));
    const __m256i difference =
        _mm256_andnot_si256(unusable, _mm256_sub_epi8(_mm256_max_epu8(words, colours), _mm256_min_epu8(words, colours)));
    // below 16 the small index keeps bit 7 clear and the coarse index is 0;
    // from 16 on the small shuffle gives 0
    const __m256i small = _mm256_adds_epu8(difference, _mm256_set1_epi8(0x70));
    const __m256i coarse = _mm256_and_si256(_mm256_srli_epi16(difference, 4), _mm256_set1_epi8(0x0F));
    const __m256i bound = _mm256_or_si256(_mm256_shuffle_epi8(tables.small, small),
                                          _mm256_shuffle_epi8(tables.coarse, coarse));
    // the mask byte (the word's top one) weighs nothing
    half.step = _mm256_add_epi16(half.step, _mm256_maddubs_epi16(bound, _mm256_set1_epi32(0x00010101)));
    half.unusable = _mm256_add_epi32(half.unusable, unusable);
}

FILLORA_AVX2_TARGET inline void addElement(const ShuffleTables &tables, const ScoredElement &element,
                                           const std::uint32_t *at, HalfBlock &half)
{
    addWords(tables, element,
             _mm256_maskload_epi32(reinterpret_cast<const int *>(at + element.offset), half.valid), half);
}

// Folds the step's byte sums into the bound (at most 4 x 2 x 255 per 16 bits).
FILLORA_AVX2_TARGET inline void endStep(HalfBlock &half)
{
    half.sum = _mm256_add_epi32(half.sum, _mm256_madd_epi16(half.step, _mm256_set1_epi16(1)));
    half.step = _mm256_setzero_si256();
}

FILLORA_AVX2_TARGET inline __m256i lowerBound(const HalfBlock &half, __m256i unusableCost)
{
    return _mm256_sub_epi32(_mm256_slli_epi32(half.sum, 8), _mm256_mullo_epi32(half.unusable, unusableCost));
}

// Whether some candidate the block holds is still below the bound.
FILLORA_AVX2_TARGET inline bool anyBelow(const HalfBlock &half, __m256i unusableCost, __m256i limit)
{
    return !_mm256_testz_si256(_mm256_cmpgt_epi32(limit, lowerBound(half, unusableCost)), half.valid);
}

// Adds the patch's elements to the halves' bounds, four elements a step,
// stopping after the step that takes every candidate to the bound.
template <int halves>
FILLORA_AVX2_TARGET inline void boundHalves(const PatchView &patch, const ShuffleTables &tables,
                                            const std::uint32_t *at, __m256i unusableCost, __m256i limit,
                                            HalfBlock *half)
{
    for (int k = 0; k < patch.count; ++k) {
        for (int h = 0; h < halves; ++h)
            addElement(tables, patch.elements[k], at + 8 * h, half[h]);
        if ((k & 3) != 3 && k + 1 < patch.count)
            continue;
        bool below = false;
        for (int h = 0; h < halves; ++h) {
            endStep(half[h]);
            below = below || anyBelow(half[h], unusableCost, limit);
        }
        if (!below)
            break;
    }
}

FILLORA_AVX2_TARGET inline HalfBlock halfOf(int count)
{
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i zero = _mm256_setzero_si256();
    return HalfBlock{_mm256_cmpgt_epi32(_mm256_set1_epi32(count), lane), zero, zero, zero};
}

} // namespace

// The block's lower bounds first, its two halves side by side; a candidate
// whose lower bound stays below the bound is then summed exactly on its own
// (few are: most reach the bound).
FILLORA_AVX2_TARGET
std::uint32_t SourceScan::avx2Below(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                                    int *totals) const
{
    const ShuffleTables tables{
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(highBytes))),
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(coarseHighBytes)))};
    HalfBlock half[2] = {halfOf(count), halfOf(count - 8)};
    const __m256i unusableCost = _mm256_set1_epi32(patch.unusable);
    const __m256i limit = _mm256_set1_epi32(bound);
    if (count > 8)
        boundHalves<2>(patch, tables, at, unusableCost, limit, half);
    else
        boundHalves<1>(patch, tables, at, unusableCost, limit, half);
    std::uint32_t lanes = 0;
    for (int h = 0; h < (count > 8 ? 2 : 1); ++h) {
        const __m256i below =
            _mm256_and_si256(_mm256_cmpgt_epi32(limit, lowerBound(half[h], unusableCost)), half[h].valid);
        lanes |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(below))) << (8 * h);
    }
    return exactBelow(patch, at, lanes, bound, totals);
}

// The halves' words gathered, four elements a step as boundHalves adds them.
FILLORA_AVX2_TARGET
std::uint32_t SourceScan::gatheredBelowAvx2(const PatchView &patch, int elementCount, const std::uint32_t *words,
                                            const std::int32_t *at, int count, int bound) const
{
    const ShuffleTables tables{
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(highBytes))),
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(coarseHighBytes)))};
    const __m256i unusableCost = _mm256_set1_epi32(patch.unusable);
    const __m256i limit = _mm256_set1_epi32(bound);
    const int halves = count > 8 ? 2 : 1;
    std::uint32_t lanes = 0;
    for (int h = 0; h < halves; ++h) {
        HalfBlock half = halfOf(count - 8 * h);
        const __m256i indices = _mm256_maskload_epi32(at + 8 * h, half.valid);
        for (int k = 0; k < elementCount; ++k) {
            const __m256i gathered = _mm256_mask_i32gather_epi32(
                _mm256_setzero_si256(), reinterpret_cast<const int *>(words),
                _mm256_add_epi32(indices, _mm256_set1_epi32(patch.elements[k].offset)), half.valid, 4);
            addWords(tables, patch.elements[k], gathered, half);
            if ((k & 3) == 3 || k + 1 == elementCount)
                endStep(half);
        }
        const __m256i below =
            _mm256_and_si256(_mm256_cmpgt_epi32(limit, lowerBound(half, unusableCost)), half.valid);
        lanes |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(below))) << (8 * h);
    }
    return lanes;
}
#else
SourceScan::RowScan SourceScan::avx512Row(const PatchView &patch, const std::uint32_t *at, const cv::Point &,
                                          int count, int bound, int *totals) const
{
    return rowByBlocks(patch, at, count, bound, totals);
}

std::uint32_t SourceScan::gatheredBelowAvx512(const PatchView &, int, const std::uint32_t *, const std::int32_t *,
                                              int count, int) const
{
    return count >= blockWidth ? 0xFFFFu : (1u << count) - 1;
}

std::uint32_t SourceScan::gatheredBelowAvx2(const PatchView &, int, const std::uint32_t *, const std::int32_t *,
                                            int count, int) const
{
    return count >= blockWidth ? 0xFFFFu : (1u << count) - 1;
}

std::uint32_t SourceScan::avx2Below(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                                    int *totals) const
{
    return blockBelowPlainly(patch, at, count, bound, totals);
}
#endif
