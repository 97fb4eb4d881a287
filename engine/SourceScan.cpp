#include "engine/SourceScan.h"

#include "engine/PackedLevel.h"

#include <algorithm>
#include <atomic>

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
    table = nullptr;
    for (int d = 0; d < 256; ++d) {
        const int cost = costTable[256 + d];
        if (cost < 0 || cost > 0xFFFF || (d > 0 && costTable[256 - d] != cost))
            return false;
        lowBytes[d] = static_cast<unsigned char>(cost & 0xFF);
        highBytes[d] = static_cast<unsigned char>(cost >> 8);
    }
    boundsByShuffles = true;
    for (int h = 0; h < 16; ++h) {
        const int below = h == 0 ? 0 : costTable[256 + 16 * h];
        for (int d = 16 * h; d < 16 * h + 16; ++d)
            boundsByShuffles = boundsByShuffles && costTable[256 + d] >= below;
        coarseHighBytes[h] = static_cast<unsigned char>(below >> 8);
    }
    table = costTable;
    return true;
}

void SourceScan::learnColours(const std::vector<cv::Point> &sources, const cv::Mat &image)
{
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
    auto expected = [this](const ScoredElement &e) {
        return expectedCost[0][e.color[0]] + expectedCost[1][e.color[1]] + expectedCost[2][e.color[2]];
    };
    std::stable_sort(elements.begin(), elements.end(),
                     [&](const ScoredElement &a, const ScoredElement &b) { return expected(a) > expected(b); });
}

void SourceScan::blockTotals(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                             int *totals) const
{
    switch (unit()) {
    case Unit::avx512:
        avx512Totals(patch, at, count, bound, totals);
        break;
    case Unit::avx2:
        if (boundsByShuffles)
            avx2Totals(patch, at, count, bound, totals);
        else
            blockTotalsPlainly(patch, at, count, bound, totals);
        break;
    case Unit::plain:
        blockTotalsPlainly(patch, at, count, bound, totals);
        break;
    }
}

void SourceScan::blockTotalsPlainly(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                                    int *totals) const
{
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
    }
}

#ifdef FILLORA_BLOCKS_BY_VECTORS
namespace {

#define FILLORA_VECTOR_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vnni")))

// The cost tables as byte permutes: entries 0-127 and 128-255 of the low and
// the high byte of the cost of each |difference|.
struct ByteTables
{
    __m512i low0, low1, low2, low3, high0, high1, high2, high3;
};

// Sums of one element's costs at sixteen candidates, added to the low and high
// byte sums (the total is low + 256 high + the unusable positions' sum).
struct BlockSums
{
    __m512i low, high, unusable;
};

// One element for the sixteen candidates at once: their words at the element's
// offset, the bytewise |difference| from the element's colours (the mask byte
// and unusable positions made 0, whose cost is 0), the two bytes of each
// difference's cost by a 256-entry byte permute each, summed over the three
// channels by byte dot products.
FILLORA_VECTOR_TARGET inline void addElement(const ByteTables &tables, const ScoredElement &element,
                                             const std::uint32_t *at, __mmask16 valid, __m512i unusableCost,
                                             BlockSums &sums)
{
    const __m512i ones = _mm512_set1_epi8(1);
    const __m512i words = _mm512_maskz_loadu_epi32(valid, at + element.offset);
    const __m512i colours = _mm512_set1_epi32(static_cast<int>(PackedLevel::pack(element.color, 0)));
    const __mmask16 unusable = _mm512_cmpge_epu32_mask(words, _mm512_set1_epi32(int(PackedLevel::unusableWord)));
    const __m512i difference = _mm512_maskz_and_epi32(
        __mmask16(~unusable), _mm512_sub_epi8(_mm512_max_epu8(words, colours), _mm512_min_epu8(words, colours)),
        _mm512_set1_epi32(0x00FFFFFF));
    const __mmask64 upperHalf = _mm512_movepi8_mask(difference);
    const __m512i low = _mm512_mask_blend_epi8(upperHalf, _mm512_permutex2var_epi8(tables.low0, difference, tables.low1),
                                               _mm512_permutex2var_epi8(tables.low2, difference, tables.low3));
    const __m512i high = _mm512_mask_blend_epi8(upperHalf, _mm512_permutex2var_epi8(tables.high0, difference, tables.high1),
                                                _mm512_permutex2var_epi8(tables.high2, difference, tables.high3));
    sums.low = _mm512_dpbusd_epi32(sums.low, low, ones);
    sums.high = _mm512_dpbusd_epi32(sums.high, high, ones);
    sums.unusable = _mm512_mask_add_epi32(sums.unusable, unusable, sums.unusable, unusableCost);
}

FILLORA_VECTOR_TARGET inline __m512i totalOf(const BlockSums &a, const BlockSums &b)
{
    const __m512i high = _mm512_add_epi32(a.high, b.high);
    return _mm512_add_epi32(_mm512_add_epi32(_mm512_add_epi32(a.low, b.low), _mm512_add_epi32(a.unusable, b.unusable)),
                            _mm512_maskz_slli_epi32(__mmask16(0xFFFF), high, 8));
}

} // namespace

// Four elements a step, alternately into two sums so that their additions
// overlap; the block stops after the step that takes every candidate to the bound.
FILLORA_VECTOR_TARGET
void SourceScan::avx512Totals(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                              int *totals) const
{
    const __mmask16 valid = count >= blockWidth ? __mmask16(0xFFFF) : __mmask16((1u << count) - 1);
    ByteTables tables;
    tables.low0 = _mm512_load_si512(lowBytes);
    tables.low1 = _mm512_load_si512(lowBytes + 64);
    tables.low2 = _mm512_load_si512(lowBytes + 128);
    tables.low3 = _mm512_load_si512(lowBytes + 192);
    tables.high0 = _mm512_load_si512(highBytes);
    tables.high1 = _mm512_load_si512(highBytes + 64);
    tables.high2 = _mm512_load_si512(highBytes + 128);
    tables.high3 = _mm512_load_si512(highBytes + 192);
    const __m512i unusableCost = _mm512_set1_epi32(patch.unusable);
    const __m512i limit = _mm512_set1_epi32(bound);
    BlockSums even{_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
    BlockSums odd = even;
    __m512i total = _mm512_setzero_si512();
    int k = 0;
    for (; k + 3 < patch.count; k += 4) {
        addElement(tables, patch.elements[k], at, valid, unusableCost, even);
        addElement(tables, patch.elements[k + 1], at, valid, unusableCost, odd);
        addElement(tables, patch.elements[k + 2], at, valid, unusableCost, even);
        addElement(tables, patch.elements[k + 3], at, valid, unusableCost, odd);
        total = totalOf(even, odd);
        if (__mmask16(_mm512_cmpge_epi32_mask(total, limit) | ~valid) == __mmask16(0xFFFF))
            break;
    }
    if (k + 3 >= patch.count) {
        for (; k < patch.count; ++k)
            addElement(tables, patch.elements[k], at, valid, unusableCost, even);
        total = totalOf(even, odd);
    }
    _mm512_mask_storeu_epi32(totals, valid, total);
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

FILLORA_AVX2_TARGET inline void addElement(const ShuffleTables &tables, const ScoredElement &element,
                                           const std::uint32_t *at, HalfBlock &half)
{
    const __m256i words = _mm256_maskload_epi32(reinterpret_cast<const int *>(at + element.offset), half.valid);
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
void SourceScan::avx2Totals(const PatchView &patch, const std::uint32_t *at, int count, int bound,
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
    alignas(32) int lowerBounds[blockWidth];
    for (int h = 0; h < (count > 8 ? 2 : 1); ++h)
        _mm256_store_si256(reinterpret_cast<__m256i *>(lowerBounds + 8 * h), lowerBound(half[h], unusableCost));
    for (int j = 0; j < count; ++j) {
        if (lowerBounds[j] >= bound)
            totals[j] = lowerBounds[j];
        else
            blockTotalsPlainly(patch, at + j, 1, bound, totals + j);
    }
}
#else
void SourceScan::avx512Totals(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                              int *totals) const
{
    blockTotalsPlainly(patch, at, count, bound, totals);
}

void SourceScan::avx2Totals(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                            int *totals) const
{
    blockTotalsPlainly(patch, at, count, bound, totals);
}
#endif
