#include "engine/SourceScan.h"

#include "engine/PackedLevel.h"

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
// Per element, for the sixteen candidates at once: their words at the
// element's offset, the bytewise |difference| from the element's colours (the
// mask byte and unusable positions made 0, whose cost is 0), the two bytes of
// the cost of each difference by a 256-entry byte permute each, summed over
// the three channels into the low and high sums by byte dot products.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vnni")))
void SourceScan::vectorTotals(const PatchView &patch, const std::uint32_t *at, int count, int bound,
                              int *totals) const
{
    const __mmask16 valid = count >= blockWidth ? __mmask16(0xFFFF) : __mmask16((1u << count) - 1);
    const __m512i low0 = _mm512_load_si512(lowBytes), low1 = _mm512_load_si512(lowBytes + 64);
    const __m512i low2 = _mm512_load_si512(lowBytes + 128), low3 = _mm512_load_si512(lowBytes + 192);
    const __m512i high0 = _mm512_load_si512(highBytes), high1 = _mm512_load_si512(highBytes + 64);
    const __m512i high2 = _mm512_load_si512(highBytes + 128), high3 = _mm512_load_si512(highBytes + 192);
    const __m512i ones = _mm512_set1_epi8(1);
    const __m512i colourBits = _mm512_set1_epi32(0x00FFFFFF);
    const __m512i unusableWord = _mm512_set1_epi32(static_cast<int>(PackedLevel::unusableWord));
    const __m512i unusableCost = _mm512_set1_epi32(patch.unusable);
    const __m512i limit = _mm512_set1_epi32(bound);
    __m512i lowSum = _mm512_setzero_si512();
    __m512i highSum = _mm512_setzero_si512();
    __m512i unusableSum = _mm512_setzero_si512();
    __m512i total = _mm512_setzero_si512();
    for (int k = 0; k < patch.count; ++k) {
        const ScoredElement &element = patch.elements[k];
        const __m512i words = _mm512_maskz_loadu_epi32(valid, at + element.offset);
        const __m512i colours = _mm512_set1_epi32(static_cast<int>(PackedLevel::pack(element.color, 0)));
        const __mmask16 unusable = _mm512_cmpge_epu32_mask(words, unusableWord);
        const __m512i difference = _mm512_maskz_and_epi32(
            __mmask16(~unusable),
            _mm512_sub_epi8(_mm512_max_epu8(words, colours), _mm512_min_epu8(words, colours)), colourBits);
        const __mmask64 upperHalf = _mm512_movepi8_mask(difference);
        const __m512i low = _mm512_mask_blend_epi8(upperHalf, _mm512_permutex2var_epi8(low0, difference, low1),
                                                   _mm512_permutex2var_epi8(low2, difference, low3));
        const __m512i high = _mm512_mask_blend_epi8(upperHalf, _mm512_permutex2var_epi8(high0, difference, high1),
                                                    _mm512_permutex2var_epi8(high2, difference, high3));
        lowSum = _mm512_dpbusd_epi32(lowSum, low, ones);
        highSum = _mm512_dpbusd_epi32(highSum, high, ones);
        unusableSum = _mm512_mask_add_epi32(unusableSum, unusable, unusableSum, unusableCost);
        total = _mm512_add_epi32(_mm512_add_epi32(lowSum, unusableSum), _mm512_maskz_slli_epi32(__mmask16(0xFFFF), highSum, 8));
        if (__mmask16(_mm512_cmpge_epi32_mask(total, limit) | ~valid) == __mmask16(0xFFFF))
            break;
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
