#include "engine/SourceRuns.h"

#include <algorithm>
#include <limits>

namespace {

// Along the list, row by row and each row left to right, (y, x - index) never
// falls, and it stays the same exactly along a run: the end of a run is found by
// galloping, in a few looks however long the run.
bool sameRun(const std::vector<cv::Point> &sources, size_t first, size_t i)
{
    return sources[i].y == sources[first].y
           && static_cast<long>(sources[i].x) - static_cast<long>(i)
                  == static_cast<long>(sources[first].x) - static_cast<long>(first);
}

size_t runEnd(const std::vector<cv::Point> &sources, size_t first)
{
    size_t inside = first; // known to lie in the run
    size_t step = 1;
    size_t beyond = sources.size(); // known to lie beyond it, or the end
    while (inside + step < beyond) {
        if (!sameRun(sources, first, inside + step)) {
            beyond = inside + step;
            break;
        }
        inside += step;
        step *= 2;
    }
    while (beyond - inside > 1) {
        const size_t middle = inside + (beyond - inside) / 2;
        (sameRun(sources, first, middle) ? inside : beyond) = middle;
    }
    return beyond;
}

} // namespace

void SourceRuns::build(const std::vector<cv::Point> &sources, const cv::Point &origin, long stride)
{
    clear();
    total = static_cast<std::uint32_t>(sources.size());
    for (size_t i = 0; i < sources.size(); i = runEnd(sources, i)) {
        firsts.push_back(static_cast<std::uint32_t>(i));
        startX.push_back(sources[i].x);
        startY.push_back(sources[i].y);
    }
    locate(origin, stride);
    const std::uint64_t runCount = firsts.size();
    firsts.push_back(std::numeric_limits<std::uint32_t>::max());
    // About one bucket per run, so that a look-up scans one run or two.
    bucketShift = 0;
    while (bucketShift < 31 && (std::uint64_t(total) >> (bucketShift + 1)) >= runCount)
        ++bucketShift;
    const std::uint32_t buckets = total == 0 ? 0 : ((total - 1) >> bucketShift) + 1;
    bucketRun.resize(buckets);
    std::uint32_t run = 0;
    for (std::uint32_t b = 0; b < buckets; ++b) {
        const std::uint64_t firstIndex = std::uint64_t(b) << bucketShift;
        while (run + 1 < runCount && firsts[run + 1] <= firstIndex)
            ++run;
        bucketRun[b] = run;
    }
}

void SourceRuns::locate(const cv::Point &origin, long stride)
{
    packedStarts.resize(startX.size());
    for (size_t run = 0; run < startX.size(); ++run)
        packedStarts[run] = (startY[run] - origin.y) * stride + (startX[run] - origin.x);
}

cv::Rect SourceRuns::bounds() const
{
    if (startX.empty())
        return cv::Rect();
    int minX = startX[0], maxX = startX[0];
    for (size_t run = 0; run < startX.size(); ++run) {
        const std::uint32_t end = run + 1 < startX.size() ? firsts[run + 1] : total;
        minX = std::min(minX, startX[run]);
        maxX = std::max(maxX, startX[run] + static_cast<int>(end - firsts[run]) - 1);
    }
    return cv::Rect(minX, startY.front(), maxX - minX + 1, startY.back() - startY.front() + 1);
}

void SourceRuns::clear()
{
    firsts.clear();
    packedStarts.clear();
    startX.clear();
    startY.clear();
    bucketRun.clear();
    bucketShift = 0;
    total = 0;
}
