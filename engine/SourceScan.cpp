#include "engine/SourceScan.h"

#include "engine/PackedLevel.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FILLORA_BLOCKS_BY_AVX512 1
#endif

namespace {

bool hasVectorUnit()
{
#ifdef FILLORA_BLOCKS_BY_AVX512
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
           && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vnni");
#else
    return false;
#endif
}

std::atomic<bool> &vectorUnitOn()
{
    static std::atomic<bool> on{hasVectorUnit()};
    return on;
}

} // namespace

bool SourceScan::vectorUnit()
{
    return vectorUnitOn().load(std::memory_order_relaxed);
}

void SourceScan::setVectorUnit(bool on)
{
    vectorUnitOn().store(on && hasVectorUnit(), std::memory_order_relaxed);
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
    if (vectorUnit())
        vectorTotals(patch, at, count, bound, totals);
    else
        blockTotalsPlainly(patch, at, count, bound, totals);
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

#ifdef FILLORA_BLOCKS_BY_AVX512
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
void SourceScan::vectorTotals(const PatchView &patch, const std::uint32_t *at, int count, int bound,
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
#else
void SourceScan::vectorTotals(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                              int *totals) const
{
    blockTotalsPlainly(patch, at, count, bound, totals);
}
#endif
