#include "engine/SourceRuns.h"

#include <limits>

void SourceRuns::build(const std::vector<cv::Point> &sources, const cv::Point &origin, long stride)
{
    clear();
    total = static_cast<std::uint32_t>(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const cv::Point &p = sources[i];
        const bool continues = i > 0 && p.y == sources[i - 1].y && p.x == sources[i - 1].x + 1;
        if (continues)
            continue;
        firsts.push_back(static_cast<std::uint32_t>(i));
        packedStarts.push_back((p.y - origin.y) * stride + (p.x - origin.x));
        startX.push_back(p.x);
        startY.push_back(p.y);
    }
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
