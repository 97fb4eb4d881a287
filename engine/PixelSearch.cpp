#include "engine/PixelSearch.h"

#include "engine/FastModulo.h"
#include "engine/NearbyCandidates.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Candidates of the random search scored together, and the leading elements of
// the patch summed for all of them before any is scored further.
const int randomBatch = 16;
const int maxLeading = 4;
// How many candidates ahead of its scoring the random search draws one, and the
// ring that holds them (a power of two above both together).
const int drawAhead = 48;
const int drawRing = 128;
static_assert(drawRing % randomBatch == 0, "a batch lies in one piece of the ring");
static_assert(randomBatch <= SourceScan::blockWidth, "a batch is bounded in one go");

// Least border of the packed copy around the sources and the hole: patches of
// candidates up to this far from their pixel are scored without bounds checks.
const int leastBorder = 16;

// How far from its pixel the packed walk of buildPatch goes before it leaves the
// rest to the plain walk; at most leastBorder.
const int spiralReach = 8;

// cv::RNG's generator, stepped in place: state = low word * 4164903690 + high
// word, yielding the new low word; a zero seed becomes 0xFFFFFFFF.
class Draws
{
public:
    explicit Draws(std::uint64_t seed)
        : state(seed ? seed : 0xFFFFFFFFu)
    {
    }

    std::uint32_t next()
    {
        state = (state & 0xFFFFFFFFu) * 4164903690u + (state >> 32);
        return static_cast<std::uint32_t>(state);
    }

private:
    std::uint64_t state;
};

bool inside(const cv::Mat &mat, int x, int y)
{
    return x >= 0 && y >= 0 && x < mat.cols && y < mat.rows;
}

// A packed word read so that another thread may write it at the same time.
inline std::uint32_t loadWord(const std::uint32_t *at)
{
    return __atomic_load_n(at, __ATOMIC_RELAXED);
}

// A field element, read in one piece as another thread may write it meanwhile.
cv::Point matchAt(const cv::Mat &nnf, int x, int y)
{
    const std::uint64_t both = __atomic_load_n(reinterpret_cast<const std::uint64_t *>(nnf.ptr<int>(y) + 2 * x),
                                               __ATOMIC_RELAXED);
    int element[2];
    std::memcpy(element, &both, sizeof element);
    return cv::Point(element[0], element[1]);
}

void prefetch(const void *address)
{
    __builtin_prefetch(address, 0, 1);
}


} // namespace

void PixelSearch::setLevel(const Level &searched)
{
    level = searched;
    searchReady = false;
}

void PixelSearch::prepare(const cv::Rect &hole)
{
    searchReady = false;
    packed.release();
    const LevelMats &target = *level.target;
    const LevelMats &source = *level.source;
    mirrorsTarget = target.image == source.image && target.mask == source.mask && target.guide == source.guide;
    // The sources and every pixel that may be filled, so that the copy covers the
    // candidates and stays in step with what is written.
    runs.build(sources());
    cv::Rect region = runs.bounds();
    if (hole.width >= 0 && mirrorsTarget)
        region |= cv::Rect(hole.x, hole.y, hole.width + 1, hole.height + 1);
    // The exhaustive level's patches may reach far into a large hole: a border
    // as wide as the farthest of them lets every one be swept by blocks.
    HoleCounts holes; // of the target's mask, which the scan's blocks take when it is the source's
    packedBorder = leastBorder;
    if (level.randomSamples == 0) {
        holes.build(*target.mask);
        packedBorder = std::max(leastBorder, patchReach(hole, holes));
    }
    if (region.area() > 0) {
        region.x -= packedBorder;
        region.y -= packedBorder;
        region.width += 2 * packedBorder;
        region.height += 2 * packedBorder;
        packed.build(*source.image, *source.mask, source.guide, region);
    }
    runs.locate(packed.region().tl(), packed.rowStride());
    unusableCost = source.guide ? 3 * (level.guideTable[0] + 65536) : 3 * level.costTable[0];
    if (source.guide || !scan.prepare(level.costTable))
        scan.clear();
    else if (level.randomSamples == 0) {
        if (!mirrorsTarget)
            holes.build(*source.mask);
        scan.learnLevel(sources(), *source.image, std::move(holes));
    }
    prepareSpiral();
    searchReady = true;
}

// How far from its pixel a patch of the level can reach. buildPatch's walk ends
// in the first square ring around its pixel that holds patchSize known positions
// besides the pixel (or once it has visited the whole image), and positions only
// become known as the level is filled, so the rings as the level stands now
// bound every patch to come. holes: those of the target's mask.
int PixelSearch::patchReach(const cv::Rect &hole, const HoleCounts &holes) const
{
    const cv::Mat &mask = *level.target->mask;
    if (hole.width < 0 || mask.empty())
        return 0;
    const int rows = mask.rows;
    const int columns = mask.cols;
    auto knownIn = [&](int x0, int y0, int x1, int y1) { // inclusive, inside the image
        return (x1 - x0 + 1) * (y1 - y0 + 1) - holes.holesIn(x0, y0, x1, y1);
    };
    int reach = 0;
    const int lastY = std::min(rows - 1, hole.y + hole.height);
    const int lastX = std::min(columns - 1, hole.x + hole.width);
    for (int y = std::max(0, hole.y); y <= lastY; ++y) {
        const uchar *row = mask.ptr<uchar>(y);
        for (int x = std::max(0, hole.x); x <= lastX; ++x) {
            if (row[x] != 255 && row[x] != 1)
                continue;
            const int itself = row[x] != 255;
            int ring = 1;
            for (;; ++ring) {
                const int x0 = std::max(0, x - ring), y0 = std::max(0, y - ring);
                const int x1 = std::min(columns - 1, x + ring), y1 = std::min(rows - 1, y + ring);
                if (knownIn(x0, y0, x1, y1) - itself >= level.patchSize)
                    break;
                if (x0 == 0 && y0 == 0 && x1 == columns - 1 && y1 == rows - 1) {
                    ring = std::max(rows, columns);
                    break;
                }
            }
            reach = std::max(reach, ring);
        }
    }
    return reach;
}

// The first steps of buildPatch's walk as word offsets in the packed copy.
void PixelSearch::prepareSpiral()
{
    spiral.clear();
    if (packed.empty())
        return;
    const int words = packed.hasGuide() ? 2 : 1;
    static const int stepX[4] = {1, 0, -1, 0};
    static const int stepY[4] = {0, 1, 0, -1};
    int dx = 0;
    int dy = 0;
    for (int run = 1; run <= 2 * spiralReach; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const int direction = ((run - 1) * 2 + turn) % 4;
            for (int step = 0; step < run; ++step) {
                dx += stepX[direction];
                dy += stepY[direction];
                if (std::abs(dx) > spiralReach || std::abs(dy) > spiralReach)
                    return;
                spiral.push_back({dx, dy, (dy * packed.rowStride() + dx) * words, std::max(std::abs(dx), std::abs(dy))});
            }
        }
    }
}

// The steps one by one, on the matrices themselves.
void PixelSearch::fillPlainly(const cv::Point &p, std::uint64_t seed)
{
    std::vector<PatchElement> &patchBuffer = work.patch;
    patchBuffer.clear();
    buildPatch(level, p, patchBuffer);
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    if (inside(*level.nnf, p.x, p.y) && matchAt(*level.nnf, p.x, p.y) != unsetMatch)
        patchCost(level, patchBuffer, matchAt(*level.nnf, p.x, p.y), best, bestPos);
    const cv::Mat &mask = *level.source->mask;
    for (const PatchElement &element : patchBuffer) {
        if (best == 0)
            break;
        const int x = p.x + element.dx;
        const int y = p.y + element.dy;
        if (!inside(*level.nnf, x, y) || matchAt(*level.nnf, x, y) == unsetMatch)
            continue;
        const cv::Point candidate = matchAt(*level.nnf, x, y) - cv::Point(element.dx, element.dy);
        if (inside(mask, candidate.x, candidate.y) && mask.ptr<uchar>(candidate.y)[candidate.x] == 128)
            patchCost(level, patchBuffer, candidate, best, bestPos);
    }
    const int n = static_cast<int>(sources().size());
    if (level.randomSamples > 0) {
        cv::RNG rng(seed);
        for (int i = 0; i < level.randomSamples && best != 0; ++i)
            patchCost(level, patchBuffer, sources()[rng.uniform(0, n)], best, bestPos);
    } else {
        for (const cv::Point &candidate : sources())
            patchCost(level, patchBuffer, candidate, best, bestPos);
    }
    copyPixel(p, bestPos);
}

void PixelSearch::fill(const cv::Point &p, std::uint64_t seed)
{
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    searchPixel(p, seed, work, best, bestPos);
    copyPixel(p, bestPos);
}

// The whole search for pixel p: patch, earlier match, propagation and the
// random or exhaustive search.
void PixelSearch::searchPixel(const cv::Point &p, std::uint64_t seed, PixelWork &w, int &best,
                              cv::Point &bestPos)
{
    beginPixel(p, w);
    tryEarlierMatch(p, best, bestPos, w);
    tryPropagation(p, best, bestPos, w);
    if (level.randomSamples == 0)
        tryEverySource(best, bestPos);
    else if (best != 0)
        tryRandomSources(seed, best, bestPos, w);
}

// The patch of p, walked on the packed copy where it can be.
void PixelSearch::beginPixel(const cv::Point &p, PixelWork &w) const
{
    w.tried.clear();
    if (!buildPackedPatch(p, w)) {
        if (w.speculation) {
            w.speculation->refused = true;
            return;
        }
        w.patch.clear();
        buildPatch(level, p, w.patch);
        prepareElements(w);
    }
    // The exhaustive search sums its patches from the dearest elements on, the
    // earlier match and the propagation included.
    if (level.randomSamples == 0 && scan.prepared())
        scan.orderElements(w.scored);
}

void PixelSearch::buildPatch(const Level &level, const cv::Point &p, std::vector<PatchElement> &patch)
{
    const cv::Mat &image = *level.target->image;
    const cv::Mat &mask = *level.target->mask;
    const cv::Mat *guide = level.target->guide;
    const long long imageSize = static_cast<long long>(image.rows) * image.cols;
    long long visited = 1; // p itself
    static const int stepX[4] = {1, 0, -1, 0};
    static const int stepY[4] = {0, 1, 0, -1};
    int dx = 0;
    int dy = 0;
    // Runs of 1 right, 1 down, 2 left, 2 up, 3 right, ...: each direction's run
    // is two longer than its previous one.
    for (int run = 1;; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const int direction = ((run - 1) * 2 + turn) % 4;
            for (int step = 0; step < run; ++step) {
                dx += stepX[direction];
                dy += stepY[direction];
                if (visited >= imageSize)
                    return;
                const int x = p.x + dx;
                const int y = p.y + dy;
                if (!inside(mask, x, y))
                    continue;
                ++visited;
                if (mask.ptr<uchar>(y)[x] == 255)
                    continue;
                PatchElement element;
                element.dx = dx;
                element.dy = dy;
                const uchar *color = image.ptr<uchar>(y) + 3 * x;
                std::copy(color, color + 3, element.color);
                if (guide) {
                    const uchar *guideColor = guide->ptr<uchar>(y) + 3 * x;
                    std::copy(guideColor, guideColor + 3, element.guideColor);
                }
                patch.push_back(element);
                if (static_cast<int>(patch.size()) >= level.patchSize)
                    return;
            }
        }
    }
}

// buildPatch by the packed copy, which says in one word whether a position is
// outside the image, a hole or known, and what colour it has, together with
// what prepareElements makes of it. Every step writes its element and counts it
// only when it is known, so that the irregular pattern of holes near the fill
// front costs no mispredicted branches. Returns false (leaving the patch empty)
// when the walk would leave the prepared steps, the copy does not hold the
// target, or the image is so small that the walk's end at the image's size matters.
bool PixelSearch::buildPackedPatch(const cv::Point &p, PixelWork &w) const
{
    const cv::Mat &image = *level.target->image;
    if (spiral.empty() || !mirrorsTarget || level.patchSize <= 0
        || static_cast<long long>(image.rows) * image.cols <= 4 * spiralReach * spiralReach + 4 * spiralReach + 1)
        return false;
    const cv::Rect &region = packed.region();
    if (p.x - spiralReach < region.x || p.y - spiralReach < region.y
        || p.x + spiralReach >= region.x + region.width || p.y + spiralReach >= region.y + region.height)
        return false;
    const bool withGuide = packed.hasGuide();
    const std::uint32_t *at = packed.data() + packed.indexOf(p.x, p.y) * (withGuide ? 2 : 1);
    std::vector<PatchElement> &patch = w.patch;
    patch.resize(level.patchSize + 1); // one spare for the element written but not counted
    std::vector<ScoredElement> &scored = w.scored;
    scored.resize(2 * (level.patchSize + 1));
    ScoredElement *leading = scored.data();                 // the pixel's own row
    ScoredElement *others = scored.data() + level.patchSize + 1;  // the rest, moved down after
    int count = 0, leadingCount = 0, otherCount = 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    size_t step = 0;
    for (; step < spiral.size() && count < level.patchSize; ++step) {
        const SpiralStep &s = spiral[step];
        const std::uint32_t word = loadWord(at + s.offset);
        const std::uint32_t maskByte = word >> 24;
        const int known = maskByte != 255 && maskByte != PackedLevel::outsideByte;
        PatchElement &element = patch[count];
        element.dx = s.dx;
        element.dy = s.dy;
        element.color[0] = uchar(word);
        element.color[1] = uchar(word >> 8);
        element.color[2] = uchar(word >> 16);
        ScoredElement &ready = s.dy == 0 ? leading[leadingCount] : others[otherCount];
        ready.offset = static_cast<int>(s.offset);
        // byte by byte: a copy of three bytes became a call for every step
        ready.color[0] = element.color[0];
        ready.color[1] = element.color[1];
        ready.color[2] = element.color[2];
        if (withGuide) {
            const std::uint32_t guide = loadWord(at + s.offset + 1);
            element.guideColor[0] = ready.guideColor[0] = uchar(guide);
            element.guideColor[1] = ready.guideColor[1] = uchar(guide >> 8);
            element.guideColor[2] = ready.guideColor[2] = uchar(guide >> 16);
        } else {
            element.guideColor[0] = element.guideColor[1] = element.guideColor[2] = 0;
            ready.guideColor[0] = ready.guideColor[1] = ready.guideColor[2] = 0;
        }
        count += known;
        leadingCount += s.dy == 0 ? known : 0;
        otherCount += s.dy == 0 ? 0 : known;
        minX = known ? std::min(minX, s.dx) : minX;
        maxX = known ? std::max(maxX, s.dx) : maxX;
        minY = known ? std::min(minY, s.dy) : minY;
        maxY = known ? std::max(maxY, s.dy) : maxY;
    }
    if (w.speculation && step > 0)
        w.speculation->walkReach = std::max(w.speculation->walkReach, spiral[step - 1].ring);
    if (count < level.patchSize) {
        patch.clear();
        scored.clear();
        return false;
    }
    patch.resize(count);
    std::copy(others, others + otherCount, leading + leadingCount);
    scored.resize(count);
    finishElements(w, leadingCount, cv::Rect(minX, minY, maxX - minX, maxY - minY));
    return true;
}

void PixelSearch::finishElements(PixelWork &w, int leadingCount, const cv::Rect &extent) const
{
    w.extent = extent;
    w.leadingCount = std::max(1, std::min(maxLeading, leadingCount));
    // Every source lies at least the border inside the packed copy.
    w.everySourceFits = !packed.empty() && extent.x >= -packedBorder && extent.y >= -packedBorder
                        && extent.x + extent.width <= packedBorder && extent.y + extent.height <= packedBorder;
}

// The patch as word offsets in the packed copy, the elements of the pixel's own
// row first: a candidate's row is one cache line or two, and its elements there
// reject most random candidates before another line is touched. The order of
// the sum does not matter: every element adds a non-negative cost, so a total
// reaches the bound exactly when some partial sum in any order does.
void PixelSearch::prepareElements(PixelWork &w) const
{
    const std::vector<PatchElement> &patchBuffer = w.patch;
    std::vector<ScoredElement> &scored = w.scored;
    scored.clear();
    w.everySourceFits = false;
    if (patchBuffer.empty())
        return;
    const long stride = packed.rowStride();
    const int words = packed.hasGuide() ? 2 : 1;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int sameRow = 1; sameRow >= 0; --sameRow) {
        for (const PatchElement &element : patchBuffer) {
            if ((element.dy == 0) != (sameRow == 1))
                continue;
            ScoredElement ready;
            ready.offset = static_cast<int>((element.dy * stride + element.dx) * words);
            std::copy(element.color, element.color + 3, ready.color);
            std::copy(element.guideColor, element.guideColor + 3, ready.guideColor);
            scored.push_back(ready);
            minX = std::min(minX, element.dx);
            maxX = std::max(maxX, element.dx);
            minY = std::min(minY, element.dy);
            maxY = std::max(maxY, element.dy);
        }
    }
    finishElements(w, static_cast<int>(std::count_if(patchBuffer.begin(), patchBuffer.end(),
                                                      [](const PatchElement &e) { return e.dy == 0; })),
                   cv::Rect(minX, minY, maxX - minX, maxY - minY));
}

void PixelSearch::tryEarlierMatch(const cv::Point &p, int &best, cv::Point &bestPos, PixelWork &w) const
{
    if (!inside(*level.nnf, p.x, p.y))
        return;
    const cv::Point match = matchAt(*level.nnf, p.x, p.y);
    if (match == unsetMatch)
        return;
    score(match, best, bestPos, w);
    w.tried.push_back(match);
}

size_t PixelSearch::tryPropagation(const cv::Point &p, int &best, cv::Point &bestPos, PixelWork &w, size_t from,
                                   int atMost) const
{
    std::vector<cv::Point> &tried = w.tried;
    const cv::Mat &mask = *level.source->mask;
    const bool packedMask = !packed.empty();
    // A candidate scored before for this pixel cannot replace the best again, since
    // the best is at most its total by now; neighbours often share their match.
    size_t k = from;
    for (; k < w.patch.size() && atMost > 0; ++k) {
        const PatchElement &element = w.patch[k];
        if (best == 0)
            return w.patch.size();
        const int x = p.x + element.dx;
        const int y = p.y + element.dy;
        if (!inside(*level.nnf, x, y))
            continue;
        const cv::Point match = matchAt(*level.nnf, x, y);
        if (match == unsetMatch)
            continue;
        // where the neighbour's match would put p
        const cv::Point candidate(match.x - element.dx, match.y - element.dy);
        if (!inside(mask, candidate.x, candidate.y))
            continue;
        // Every source lies in the packed copy, which holds the mask byte beside the colour.
        if (packedMask) {
            if (!packed.covers(candidate.x, candidate.y))
                continue;
            const long index = packed.indexOf(candidate.x, candidate.y);
            if (w.speculation && w.speculation->nearby)
                w.speculation->nearby->note(index);
            if (loadWord(packed.data() + index * (packed.hasGuide() ? 2 : 1)) >> 24 != 128)
                continue;
        } else if (w.speculation) {
            w.speculation->refused = true;
            return w.patch.size();
        } else if (mask.ptr<uchar>(candidate.y)[candidate.x] != 128) {
            continue;
        }
        if (std::find(tried.begin(), tried.end(), candidate) != tried.end())
            continue;
        tried.push_back(candidate);
        score(candidate, best, bestPos, w);
        --atMost;
    }
    return k;
}

void PixelSearch::patchCost(const Level &level, const std::vector<PatchElement> &patch, const cv::Point &candidate,
                            int &best, cv::Point &bestPos)
{
    if (patch.empty()) {
        best = 0;
        bestPos = candidate;
        return;
    }
    const cv::Mat &image = *level.source->image;
    const cv::Mat &mask = *level.source->mask;
    const cv::Mat *guide = level.source->guide;
    const int unusable = guide ? 3 * (level.guideTable[0] + 65536) : 3 * level.costTable[0];
    int sum = 0;
    for (const PatchElement &element : patch) {
        const int x = candidate.x + element.dx;
        const int y = candidate.y + element.dy;
        if (!inside(mask, x, y) || mask.ptr<uchar>(y)[x] == 255) {
            sum += unusable;
        } else {
            const uchar *color = image.ptr<uchar>(y) + 3 * x;
            if (guide) {
                const uchar *guideColor = guide->ptr<uchar>(y) + 3 * x;
                for (int c = 0; c < 3; ++c) {
                    const int d = element.color[c] - color[c];
                    sum += d * d + level.guideTable[element.guideColor[c] - guideColor[c] + 256];
                }
            } else {
                sum += level.costTable[element.color[0] - color[0] + 256]
                       + level.costTable[element.color[1] - color[1] + 256]
                       + level.costTable[element.color[2] - color[2] + 256];
            }
        }
        if (sum >= best)
            return;
    }
    best = sum;
    bestPos = candidate;
}

// patchCost of the current patch, from the packed copy where the patch fits in it.
void PixelSearch::score(const cv::Point &candidate, int &best, cv::Point &bestPos, PixelWork &w) const
{
    if (w.scored.empty() || packed.empty() || !packedFits(candidate, w)) {
        if (w.speculation)
            w.speculation->refused = true;
        else
            patchCost(level, w.patch, candidate, best, bestPos);
        return;
    }
    if (w.speculation && w.speculation->nearby)
        w.speculation->nearby->note(packed.indexOf(candidate.x, candidate.y));
    const int total = totalAt(candidate, best, w);
    if (total < best) {
        best = total;
        bestPos = candidate;
    }
}

bool PixelSearch::packedFits(const cv::Point &candidate, const PixelWork &w) const
{
    const cv::Rect &patchExtent = w.extent;
    const cv::Rect &region = packed.region();
    return candidate.x + patchExtent.x >= region.x && candidate.y + patchExtent.y >= region.y
           && candidate.x + patchExtent.x + patchExtent.width < region.x + region.width
           && candidate.y + patchExtent.y + patchExtent.height < region.y + region.height;
}

// The current patch's total at the candidate, or a partial sum of at least bound
// once the total cannot stay below it.
int PixelSearch::totalAt(const cv::Point &candidate, int bound, const PixelWork &w) const
{
    if (w.scored.empty() || packed.empty() || !packedFits(candidate, w)) {
        int best = bound;
        cv::Point bestPos;
        patchCost(level, w.patch, candidate, best, bestPos);
        return best < bound ? best : bound;
    }
    const long index = packed.indexOf(candidate.x, candidate.y);
    const PatchView patch = viewOf(w);
    return packed.hasGuide() ? packedTotal<true>(patch, packed.data() + 2 * index, bound)
                             : packedTotal<false>(patch, packed.data() + index, bound);
}

// An element's cost at a usable position whose packed word, read from wordAt, is
// word (the guide's word follows it).
template <bool withGuide>
inline int PixelSearch::elementCost(const ScoredElement &element, std::uint32_t word,
                                    const std::uint32_t *wordAt) const
{
    if (withGuide) {
        const std::uint32_t guide = loadWord(wordAt + 1);
        int cost = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = element.color[c] - int((word >> (8 * c)) & 0xFF);
            cost += d * d + level.guideTable[element.guideColor[c] - int((guide >> (8 * c)) & 0xFF) + 256];
        }
        return cost;
    }
    return level.costTable[element.color[0] - int(word & 0xFF) + 256]
           + level.costTable[element.color[1] - int((word >> 8) & 0xFF) + 256]
           + level.costTable[element.color[2] - int((word >> 16) & 0xFF) + 256];
}

// The patch's total at the candidate whose packed word is at, or some partial sum
// of at least bound once it is clear that the total cannot stay below it.
template <bool withGuide>
int PixelSearch::packedTotal(const PatchView &patch, const std::uint32_t *at, int bound) const
{
    return totalFrom<withGuide>(patch.elements, 0, patch.count, patch.unusable, at, 0, bound);
}

// sum plus the elements from begin to end at the candidate whose packed word is
// at, or some partial sum of at least bound once it is clear that the total
// cannot stay below it.
template <bool withGuide>
int PixelSearch::totalFrom(const ScoredElement *elements, int begin, int end, int unusable,
                           const std::uint32_t *at, int sum, int bound) const
{
    for (int k = begin; k < end; ++k) {
        const ScoredElement &element = elements[k];
        const std::uint32_t *wordAt = at + element.offset;
        const std::uint32_t word = loadWord(wordAt);
        sum += word >= PackedLevel::unusableWord ? unusable : elementCost<withGuide>(element, word, wordAt);
        if (sum >= bound)
            return sum;
    }
    return sum;
}

PatchView PixelSearch::viewOf(const PixelWork &w) const
{
    PatchView view;
    view.elements = w.scored.data();
    view.count = static_cast<int>(w.scored.size());
    view.leading = w.leadingCount;
    view.unusable = unusableCost;
    view.extent = w.extent;
    return view;
}

// The generator belongs to this pixel alone, so drawing the candidates ahead of
// scoring leaves them and their order as they are; it only lets the memory of
// later candidates be fetched while earlier ones are scored.
void PixelSearch::tryRandomSources(std::uint64_t seed, int &best, cv::Point &bestPos, PixelWork &w) const
{
    if (!w.everySourceFits) {
        if (w.speculation) {
            w.speculation->refused = true;
            return;
        }
        drawCandidates(seed, w.drawn);
        for (const cv::Point &candidate : w.drawn) {
            if (best == 0)
                return;
            score(candidate, best, bestPos, w);
        }
        return;
    }
    long bestIndex = -1;
    best = searchRandom(viewOf(w), seed, best, bestIndex, w.speculation ? w.speculation->nearby : nullptr);
    if (bestIndex >= 0)
        bestPos = packed.positionOf(bestIndex);
}

// The candidates of one pixel's random search, from its seed: the draws of
// cv::RNG(seed).uniform(0, n), without its division, turned into positions.
void PixelSearch::drawCandidates(std::uint64_t seed, std::vector<cv::Point> &candidates) const
{
    Draws draws(seed);
    const FastModulo belowSourceCount(runs.count());
    candidates.resize(level.randomSamples);
    for (cv::Point &candidate : candidates)
        candidate = runs.at(belowSourceCount.of(draws.next()));
}

// The random search of a pixel whose patch's every source candidate lies inside
// the packed copy; returns the lowest total below best (or best) and sets
// bestIndex to the pixel index of the first candidate with it (or leaves it).
// A random candidate's words are far from every other's, so the search is
// bound by memory latency, and it overlaps as many misses as it can. The
// candidates are drawn well ahead of their scoring, and the lines of their
// leading elements asked for then. A batch's leading elements are summed
// without a branch (with AVX-512 or AVX2, bounded from below for the whole
// batch at once first, and summed only where the bound stays below the best); the
// candidates whose sums stay below the best have the next row of their
// patch asked for, which is summed a batch later; those still below have the
// rest of their rows asked for and are scored in full a batch after that, in
// draw order. A candidate dropped against an earlier best is dropped against
// every later best too, since the best only falls. With nearby, the search
// lists every candidate drawn that lies in a block that nearby marks (see
// PipelinedPass).
int PixelSearch::searchRandom(const PatchView &patch, std::uint64_t seed, int best, long &bestIndex,
                              NearbyCandidates *nearby) const
{
    const bool withGuide = packed.hasGuide();
    const int words = withGuide ? 2 : 1;
    const std::uint32_t *data = packed.data();
    RandomPlan plan;
    planRandom(patch, plan);
    // Where the scan may use AVX-512 or AVX2, a batch's leading elements are
    // bounded by its tables for all candidates at once (by gathers, whose
    // indices are 32 bits).
    const bool byBounds = !withGuide && scan.prepared() && SourceScan::unit() != SourceScan::Unit::plain
                          && packed.rowStride() * packed.region().height < long(INT_MAX);
    const int samples = level.randomSamples;
    Draws draws(seed);
    const FastModulo belowSourceCount(runs.count());
    long drawnAt[drawRing]; // word indices of the candidates drawn, by draw number modulo the ring
    std::int32_t drawnIndex[drawRing]; // the same for the gathers of the bounds
    int drawn = 0;
    // The draws first, then their lines asked for in a row: with every address
    // at hand the requests go out back to back.
    const std::uint32_t *leadingFirst = data + plan.leadingLines[0];
    const std::uint32_t *leadingLast = data + plan.leadingLines[1];
    auto drawUntil = [&](int until) {
        until = std::min(until, samples);
        const int from = drawn;
        for (; drawn < until; ++drawn) {
            const long index = runs.packedAt(belowSourceCount.of(draws.next()));
            if (nearby)
                nearby->note(index);
            const long at = index * words;
            drawnAt[drawn & (drawRing - 1)] = at;
            drawnIndex[drawn & (drawRing - 1)] = static_cast<std::int32_t>(at);
        }
        for (int j = from; j < until; ++j) {
            const long at = drawnAt[j & (drawRing - 1)];
            prefetch(leadingFirst + at);
            prefetch(leadingLast + at);
        }
    };
    // Candidates below the best so far, waiting for their next row (rowWait)
    // or their other rows (restWait), in draw order.
    Waiting rowWait[randomBatch];
    Waiting restWait[randomBatch];
    int rowWaiting = 0, restWaiting = 0;
    auto scoreRest = [&] {
        for (int j = 0; j < restWaiting && best != 0; ++j) {
            if (restWait[j].partial >= best)
                continue;
            const std::uint32_t *at = data + restWait[j].at;
            const int total = withGuide ? boundedTotal<true>(plan, at, restWait[j].partial, best)
                                        : boundedTotal<false>(plan, at, restWait[j].partial, best);
            if (total < best) {
                best = total;
                bestIndex = restWait[j].at / words;
            }
        }
        restWaiting = 0;
    };
    auto sumNextRows = [&] {
        for (int j = 0; j < rowWaiting; ++j) {
            const std::uint32_t *at = data + rowWait[j].at;
            const int partial = rowWait[j].partial
                                + (withGuide ? rangeTotal<true>(plan, at, plan.leading, plan.nextRowEnd)
                                             : rangeTotal<false>(plan, at, plan.leading, plan.nextRowEnd));
            if (partial >= best)
                continue;
            for (int r = 0; r < plan.restLineCount; ++r)
                prefetch(at + plan.restLines[r]);
            restWait[restWaiting++] = {rowWait[j].at, partial};
        }
        rowWaiting = 0;
    };
    drawUntil(drawAhead);
    for (int start = 0; start < samples && best != 0; start += randomBatch) {
        drawUntil(start + randomBatch + drawAhead);
        const int count = std::min(randomBatch, samples - start);
        int partial[randomBatch];
        if (byBounds) {
            // Lower bounds for the whole batch, and exact sums only for those below the best.
            std::uint32_t below = scan.gatheredBelow(patch, plan.leading, data, drawnIndex + (start & (drawRing - 1)),
                                                     count, best);
            std::fill(partial, partial + count, INT_MAX);
            for (; below; below &= below - 1) {
                const int j = __builtin_ctz(below);
                partial[j] = rangeTotal<false>(plan, data + drawnAt[(start + j) & (drawRing - 1)], 0, plan.leading);
            }
        } else {
            for (int j = 0; j < count; ++j) {
                const std::uint32_t *at = data + drawnAt[(start + j) & (drawRing - 1)];
                partial[j] = withGuide ? rangeTotal<true>(plan, at, 0, plan.leading)
                                       : rangeTotal<false>(plan, at, 0, plan.leading);
            }
        }
        scoreRest();
        sumNextRows();
        for (int j = 0; j < count; ++j) {
            if (partial[j] >= best)
                continue;
            const long at = drawnAt[(start + j) & (drawRing - 1)];
            for (int r = 0; r < plan.nextRowLineCount; ++r)
                prefetch(data + at + plan.nextRowLines[r]);
            rowWait[rowWaiting++] = {at, partial[j]};
        }
    }
    scoreRest();
    sumNextRows();
    scoreRest();
    return best;
}

// The patch's elements as the random search sums them: its leading elements,
// then the rest row by row, the row of the first of them first, with the word
// offsets whose cache lines each stage reads. A patch too large to copy keeps
// its order and has only its leading lines asked for.
void PixelSearch::planRandom(const PatchView &patch, RandomPlan &plan) const
{
    const int words = packed.hasGuide() ? 2 : 1;
    const long stride = packed.rowStride();
    plan.count = patch.count;
    plan.leading = std::min(patch.leading, patch.count);
    plan.unusable = patch.unusable;
    int first = plan.leading > 0 ? patch.elements[0].offset : 0;
    int last = first;
    for (int k = 1; k < plan.leading; ++k) {
        first = std::min(first, patch.elements[k].offset);
        last = std::max(last, patch.elements[k].offset);
    }
    plan.leadingLines[0] = first;
    plan.leadingLines[1] = last + words - 1;
    plan.nextRowEnd = plan.leading;
    plan.nextRowLineCount = 0;
    plan.restLineCount = 0;
    if (patch.count > maxPlanned) {
        plan.elements = patch.elements;
        return;
    }
    // Elements lie less than half a row from their candidate's column (see
    // finishElements), so the quotient is never close to a whole number.
    const double perRow = 1.0 / static_cast<double>(stride);
    int rows[maxPlanned];
    for (int k = plan.leading; k < patch.count; ++k)
        rows[k] = static_cast<int>(std::floor((patch.elements[k].offset / words + stride / 2) * perRow));
    std::copy(patch.elements, patch.elements + plan.leading, plan.buffer);
    const int placedRow = INT_MIN;
    int placed = plan.leading;
    for (int k = plan.leading; k < patch.count; ++k) {
        if (rows[k] == placedRow)
            continue;
        const int row = rows[k];
        int lo = INT_MAX, hi = INT_MIN;
        for (int j = k; j < patch.count; ++j) {
            if (rows[j] != row)
                continue;
            rows[j] = placedRow;
            plan.buffer[placed++] = patch.elements[j];
            lo = std::min(lo, patch.elements[j].offset);
            hi = std::max(hi, patch.elements[j].offset + words - 1);
        }
        const bool nextRow = k == plan.leading;
        int *lines = nextRow ? plan.nextRowLines : plan.restLines;
        int &lineCount = nextRow ? plan.nextRowLineCount : plan.restLineCount;
        if (lineCount + 2 <= (nextRow ? 2 : maxRestLines)) {
            lines[lineCount++] = lo;
            if (hi != lo)
                lines[lineCount++] = hi;
        }
        if (nextRow)
            plan.nextRowEnd = placed;
    }
    plan.elements = plan.buffer;
}

// The sum of the plan's elements from begin to end at the candidate whose
// packed word is at, without a branch on the pixels' values.
template <bool withGuide>
int PixelSearch::rangeTotal(const RandomPlan &plan, const std::uint32_t *at, int begin, int end) const
{
    int sum = 0;
    for (int k = begin; k < end; ++k) {
        const ScoredElement &element = plan.elements[k];
        const std::uint32_t *wordAt = at + element.offset;
        const std::uint32_t word = loadWord(wordAt);
        const int cost = elementCost<withGuide>(element, word, wordAt);
        sum += word >= PackedLevel::unusableWord ? plan.unusable : cost;
    }
    return sum;
}

// The total at the candidate whose packed word is at, from the sum of the
// elements before the rest of its rows, or some partial sum of at least bound
// once it is clear that the total cannot stay below it.
template <bool withGuide>
int PixelSearch::boundedTotal(const RandomPlan &plan, const std::uint32_t *at, int sum, int bound) const
{
    return totalFrom<withGuide>(plan.elements, plan.nextRowEnd, plan.count, plan.unusable, at, sum, bound);
}

void PixelSearch::tryEverySource(int &best, cv::Point &bestPos)
{
    if (!scan.prepared() || !work.everySourceFits || work.scored.empty()) {
        for (const cv::Point &candidate : sources())
            score(candidate, best, bestPos, work);
        return;
    }
    long bestIndex = -1;
    scan.sweep(viewOf(work), runs, packed.data(), 0, runs.count(), [&] { return best; },
               [&](std::uint32_t i, int total) {
                   if (total < best) {
                       best = total;
                       bestIndex = i;
                   }
               });
    if (bestIndex >= 0)
        bestPos = sources()[static_cast<size_t>(bestIndex)];
}

void PixelSearch::copyPixel(const cv::Point &p, const cv::Point &from)
{
    // The packed word of the match was read just now, mostly, while the
    // source image's bytes there were not.
    uchar colour[3];
    if (searchReady && packed.covers(from.x, from.y) && inside(*level.source->image, from.x, from.y)) {
        const std::uint32_t word = loadWord(packed.data() + packed.indexOf(from.x, from.y) * (packed.hasGuide() ? 2 : 1));
        colour[0] = uchar(word);
        colour[1] = uchar(word >> 8);
        colour[2] = uchar(word >> 16);
    } else {
        const uchar *source = level.source->image->ptr<uchar>(from.y) + 3 * from.x;
        colour[0] = source[0];
        colour[1] = source[1];
        colour[2] = source[2];
    }
    uchar *pixel = level.target->image->ptr<uchar>(p.y) + 3 * p.x;
    pixel[0] = colour[0];
    pixel[1] = colour[1];
    pixel[2] = colour[2];
    level.target->mask->ptr<uchar>(p.y)[p.x] = 1;
    storeMatch(p, from);
    // from the colour at hand: reading the pixel back would wait for its stores
    if (searchReady && mirrorsTarget && packed.covers(p.x, p.y))
        packed.setPixel(p.x, p.y, colour, 1);
}

// In one piece, as helper threads may read the element meanwhile.
void PixelSearch::storeMatch(const cv::Point &p, const cv::Point &match)
{
    const int element[2] = {match.x, match.y};
    std::uint64_t both;
    std::memcpy(&both, element, sizeof both);
    __atomic_store_n(reinterpret_cast<std::uint64_t *>(level.nnf->ptr<int>(p.y) + 2 * p.x), both, __ATOMIC_RELAXED);
}

void PixelSearch::prefetchSurroundings(const cv::Point &p) const
{
    if (!inside(*level.nnf, p.x, p.y))
        return;
    // The target's image and mask are only written at p: in the fill's order
    // each pixel lies on lines of its own.
    __builtin_prefetch(level.target->image->ptr<uchar>(p.y) + 3 * p.x, 1, 3);
    __builtin_prefetch(level.target->mask->ptr<uchar>(p.y) + p.x, 1, 3);
    const int words = packed.hasGuide() ? 2 : 1;
    const bool covered = mirrorsTarget && packed.covers(p.x, p.y);
    const std::uint32_t *at = covered ? packed.data() + packed.indexOf(p.x, p.y) * words : nullptr;
    for (int dy = -2; dy <= 2; ++dy) {
        const int y = p.y + dy;
        if (y < 0 || y >= level.nnf->rows)
            continue;
        const int *matches = level.nnf->ptr<int>(y) + 2 * p.x;
        prefetch(matches - 4);
        prefetch(matches + 4);
        if (at) {
            prefetch(at + (dy * packed.rowStride() - 2) * words);
            prefetch(at + (dy * packed.rowStride() + 2) * words);
        }
    }
}

// What copyPixel will write at p.
void PixelSearch::prefetchForWriting(const cv::Point &p) const
{
    __builtin_prefetch(level.target->image->ptr<uchar>(p.y) + 3 * p.x, 1, 3);
    __builtin_prefetch(level.target->mask->ptr<uchar>(p.y) + p.x, 1, 3);
    __builtin_prefetch(level.nnf->ptr<int>(p.y) + 2 * p.x, 1, 3);
    if (packed.covers(p.x, p.y))
        __builtin_prefetch(packed.data() + packed.indexOf(p.x, p.y) * (packed.hasGuide() ? 2 : 1), 1, 3);
}

// The earlier match and the propagation candidates of the 3 x 3 neighbours
// (neighbours mostly share their match, so few distinct ones), with the rows
// their patches cover.
void PixelSearch::prefetchMatches(const cv::Point &p) const
{
    cv::Point seen[9];
    int distinct = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x + dx;
            const int y = p.y + dy;
            if (!inside(*level.nnf, x, y))
                continue;
            const cv::Point match = matchAt(*level.nnf, x, y);
            if (match == unsetMatch)
                continue;
            const cv::Point candidate(match.x - dx, match.y - dy);
            if (std::find(seen, seen + distinct, candidate) != seen + distinct)
                continue;
            seen[distinct++] = candidate;
            for (int row = -2; row <= 2; ++row)
                prefetchAhead(cv::Point(candidate.x, candidate.y + row));
        }
    }
}

// Asks for the packed row around a candidate of a pixel still to come, whose
// patch is not known yet: its elements in the candidate's own row lie there.
void PixelSearch::prefetchAhead(const cv::Point &candidate) const
{
    const cv::Rect &region = packed.region();
    if (candidate.x < region.x + 2 || candidate.x + 2 >= region.x + region.width
        || candidate.y < region.y || candidate.y >= region.y + region.height)
        return;
    const int words = packed.hasGuide() ? 2 : 1;
    const std::uint32_t *at = packed.data() + packed.indexOf(candidate.x, candidate.y) * words;
    prefetch(at - 2 * words);
    prefetch(at + 2 * words);
}

// The exhaustive pass sums slices of candidates by these too.
template int PixelSearch::packedTotal<false>(const PatchView &patch, const std::uint32_t *at, int bound) const;
template int PixelSearch::packedTotal<true>(const PatchView &patch, const std::uint32_t *at, int bound) const;
