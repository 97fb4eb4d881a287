#include "engine/SourceRuns.h"

#include <limits>

void SourceRuns::build(const std::vector<cv::Point> &sources)
{
    clear();
    total = static_cast<std::uint32_t>(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const cv::Point &p = sources[i];
        const bool continues = i > 0 && p.y == sources[i - 1].y && p.x == sources[i - 1].x + 1;
        if (!continues)
            runs.push_back({static_cast<std::uint32_t>(i), p.x, p.y});
    }
    Run end;
    end.first = std::numeric_limits<std::uint32_t>::max(); // stops every scan
    runs.push_back(end);
    // About one bucket per run, so that a look-up scans one run or two.
    const std::uint64_t runCount = runs.size() - 1;
    bucketShift = 0;
    while (bucketShift < 31 && (std::uint64_t(total) >> (bucketShift + 1)) >= runCount)
        ++bucketShift;
    const std::uint32_t buckets = total == 0 ? 0 : ((total - 1) >> bucketShift) + 1;
    bucketRun.resize(buckets);
    size_t run = 0;
    for (std::uint32_t b = 0; b < buckets; ++b) {
        const std::uint64_t firstIndex = std::uint64_t(b) << bucketShift;
        while (run + 1 < runs.size() - 1 && runs[run + 1].first <= firstIndex)
            ++run;
        bucketRun[b] = static_cast<std::uint32_t>(run);
    }
}

void SourceRuns::clear()
{
    runs.clear();
    bucketRun.clear();
    bucketShift = 0;
    total = 0;
}
