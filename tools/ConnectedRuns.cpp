/*
 * Labels the runs of set bits of a whole image in bands processed by ParallelBands and reports the
 * runs 4-connected to a seed. Each band splits its rows into runs and unites touching runs of
 * consecutive rows with a union-find local to the band. It then flattens that union-find so every
 * run points at its band's root. Bands number their runs apart by an offset. markRegion joins
 * labels across band borders and marks the seed's region in each band's inRegion, and visitBand
 * calls the visitor for each marked run and records the band's bounds.
 */
#include "tools/ConnectedRuns.h"

#include "document/ParallelBands.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

constexpr uint64_t allBits = ~uint64_t(0);

// Bands shorter than this cost more in their borders than their threads give.
constexpr int minimumRowsPerBand = 32;

// Union-find within a band. A piece's root is its first run, so that a run's
// parent always comes before it and one pass in order flattens the forest.
int rootOf(std::vector<int> &parent, int run)
{
    // Path halving: each step points the run at its grandparent, shortening later searches.
    while (parent[size_t(run)] != run) {
        parent[size_t(run)] = parent[size_t(parent[size_t(run)])];
        run = parent[size_t(run)];
    }
    return run;
}

void unite(std::vector<int> &parent, int a, int b)
{
    a = rootOf(parent, a);
    b = rootOf(parent, b);
    if (a != b)
        parent[size_t(std::max(a, b))] = std::min(a, b);
}

// The same across bands, for the few labels that touch a band's border; a label
// not listed is its own root.
class BorderLabels
{
public:
    int rootOf(int label) const
    {
        for (;;) {
            const auto it = parent.find(label);
            if (it == parent.end() || it->second == label)
                return label;
            label = it->second;
        }
    }

    void unite(int a, int b)
    {
        a = rootOf(a);
        b = rootOf(b);
        if (a == b)
            return;
        // The root gets an entry of its own so that the loop over listed() in markRegion reaches
        // it as well.
        parent.try_emplace(std::min(a, b), std::min(a, b));
        parent[std::max(a, b)] = std::min(a, b);
    }

    const std::unordered_map<int, int> &listed() const { return parent; }

private:
    std::unordered_map<int, int> parent;
};

// Calls touch(i, j) for every run i of [a, aEnd) and j of [b, bEnd) whose columns
// overlap; both lists run left to right.
template <typename Runs, typename Touch>
void forTouchingRuns(const Runs &runsA, int a, int aEnd, const Runs &runsB, int b, int bEnd, Touch touch)
{
    while (a < aEnd && b < bEnd) {
        const auto &upper = runsA[size_t(a)];
        const auto &lower = runsB[size_t(b)];
        // Runs touch only when their inclusive columns overlap; diagonal neighbours do not count,
        // which keeps the connectivity at 4.
        if (upper.left <= lower.right && lower.left <= upper.right)
            touch(a, b);
        // The run that ends first cannot touch any later run of the other row, so it advances; on
        // equal ends the lower row moves. Upper [0, 5] and lower [3, 10] touch, then the next
        // upper run is tried.
        if (upper.right < lower.right)
            ++a;
        else
            ++b;
    }
}

} // namespace

ConnectedRuns::ConnectedRuns(int width, int height, RowBits rowBits)
    : width(width)
    , height(height)
    , rowBits(std::move(rowBits))
{
}

QRect ConnectedRuns::visitConnected(const QPoint &seed, const RunVisitor &visit)
{
    const int count = ParallelBands::countFor(height, minimumRowsPerBand);
    bands.assign(size_t(count), Band());
    int seedBand = 0;
    for (int b = 0; b < count; ++b) {
        bands[size_t(b)].top = ParallelBands::top(b, count, height);
        bands[size_t(b)].bottom = ParallelBands::top(b + 1, count, height);
        // Band tops rise with b, so this ends at the last band starting at or above the seed's
        // row.
        if (seed.y() >= bands[size_t(b)].top)
            seedBand = b;
    }
    ParallelBands::run(count, [this](int b) { labelBand(bands[size_t(b)]); });
    int offset = 0;
    for (Band &band : bands) {
        // A run's global label is its band's offset plus its index there; an empty band shares the
        // offset of the band after it.
        band.offset = offset;
        offset += int(band.runs.size());
    }
    markRegion(seedBand, seed);
    ParallelBands::run(count, [this, &visit](int b) { visitBand(bands[size_t(b)], visit); });
    QRect bounds;
    for (const Band &band : bands)
        bounds |= band.bounds;
    bands.clear();
    return bounds;
}

void ConnectedRuns::labelBand(Band &band) const
{
    std::vector<int> &parent = band.root;
    band.rowStart.reserve(size_t(band.bottom - band.top + 1));
    for (int y = band.top; y < band.bottom; ++y) {
        const int start = int(band.runs.size());
        band.rowStart.push_back(start);
        appendRuns(rowBits(y), band.runs);
        const int end = int(band.runs.size());
        parent.resize(size_t(end));
        for (int i = start; i < end; ++i)
            parent[size_t(i)] = i;
        if (y > band.top) {
            // This is the previous row's first run; rowStart's last entry is this row's start.
            const int above = band.rowStart[band.rowStart.size() - 2];
            forTouchingRuns(band.runs, above, start, band.runs, start, end,
                            [&parent](int a, int b) { unite(parent, a, b); });
        }
    }
    band.rowStart.push_back(int(band.runs.size()));
    // Each parent precedes its run and is already flattened, so one pass in index order leaves
    // every run pointing straight at its root.
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = parent[size_t(parent[i])];
    // Indexed by a run's root, as markRegion and visitBand use it.
    band.inRegion.assign(band.runs.size(), 0);
}

void ConnectedRuns::appendRuns(const uint64_t *bits, std::vector<Run> &runs) const
{
    const int words = (width + 63) / 64;
    int word = 0;
    uint64_t unseen = bits[0];   // set bits of the word not in a run yet
    for (;;) {
        while (!unseen) {
            if (++word >= words)
                return;
            unseen = bits[word];
        }
        const int left = word * 64 + __builtin_ctzll(unseen);
        // clear marks the unset bits from left on, and its lowest bit ends the run; a run reaching
        // past the last word ends at width - 1. Word 0b0111000 gives run [3, 5], and unseen then
        // keeps the bits from 6 on.
        uint64_t clear = ~bits[word] & (allBits << (left & 63));
        while (!clear) {
            if (++word >= words) {
                runs.push_back({left, width - 1});
                return;
            }
            clear = ~bits[word];
        }
        const int end = __builtin_ctzll(clear);
        runs.push_back({left, word * 64 + end - 1});
        unseen = bits[word] & (allBits << end);
    }
}

int ConnectedRuns::runAt(const Band &band, const QPoint &point) const
{
    const int row = point.y() - band.top;
    // Linear scan of the seed's row; -1 when the seed lies in no run, and markRegion then marks
    // nothing.
    for (int i = band.rowStart[size_t(row)]; i < band.rowStart[size_t(row) + 1]; ++i) {
        if (band.runs[size_t(i)].left <= point.x() && point.x() <= band.runs[size_t(i)].right)
            return i;
    }
    return -1;
}

void ConnectedRuns::markRegion(int seedBand, const QPoint &seed)
{
    BorderLabels labels;
    for (size_t b = 0; b + 1 < bands.size(); ++b) {
        const Band &upper = bands[b];
        const Band &lower = bands[b + 1];
        const size_t lastRow = upper.rowStart.size() - 2;
        // Only the last row of one band and the first row of the next meet across a border. Each
        // side passes its runs' roots plus its band's offset.
        forTouchingRuns(upper.runs, upper.rowStart[lastRow], upper.rowStart[lastRow + 1], lower.runs,
                        lower.rowStart[0], lower.rowStart[1], [&](int a, int c) {
                            labels.unite(upper.offset + upper.root[size_t(a)],
                                         lower.offset + lower.root[size_t(c)]);
                        });
    }
    Band &band = bands[size_t(seedBand)];
    const int seedRun = runAt(band, seed);
    if (seedRun < 0)
        return;
    const int seedLabel = band.root[size_t(seedRun)];
    // The seed's own label may touch no border and be missing from labels, so it is marked
    // directly.
    band.inRegion[size_t(seedLabel)] = 1;
    const int region = labels.rootOf(band.offset + seedLabel);
    for (const auto &listed : labels.listed()) {
        if (labels.rootOf(listed.first) != region)
            continue;
        // The band whose runs the label lies among.
        auto owner = std::upper_bound(bands.begin(), bands.end(), listed.first,
                                      [](int label, const Band &b) { return label < b.offset; });
        --owner;
        // Listed labels are band roots plus offsets, so this index matches the root lookup in
        // visitBand.
        owner->inRegion[size_t(listed.first - owner->offset)] = 1;
    }
}

void ConnectedRuns::visitBand(Band &band, const RunVisitor &visit) const
{
    int minX = INT_MAX;
    int maxX = INT_MIN;
    int minY = INT_MAX;
    int maxY = INT_MIN;
    for (int y = band.top; y < band.bottom; ++y) {
        const int row = y - band.top;
        for (int i = band.rowStart[size_t(row)]; i < band.rowStart[size_t(row) + 1]; ++i) {
            if (!band.inRegion[size_t(band.root[size_t(i)])])
                continue;
            const Run &run = band.runs[size_t(i)];
            visit(y, run.left, run.right);
            minX = std::min(minX, run.left);
            maxX = std::max(maxX, run.right);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // A band with no visited run leaves bounds untouched.
    if (minX <= maxX)
        band.bounds = QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}
