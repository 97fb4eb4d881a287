#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

// The source list as runs of consecutive pixels in a row, with a table from an
// index's high bits to the run that holds it: a random draw finds its source
// position in a few hundred kilobytes that stay in cache, instead of in the
// list's 8 bytes per source spread over up to two hundred megabytes.
class SourceRuns
{
public:
    // sources as solveLevel lists them: row by row, each row left to right.
    void build(const std::vector<cv::Point> &sources);
    void clear();

    std::uint32_t count() const { return total; }

    // The position of sources[index]; index below count().
    cv::Point at(std::uint32_t index) const
    {
        const Run *run = &runs[bucketRun[index >> bucketShift]];
        // A bucket mostly meets one run start or two: two steps without a branch
        // to mispredict, then the rare longer scan.
        run += run[1].first <= index;
        run += run[1].first <= index;
        while (run[1].first <= index)
            ++run;
        return cv::Point(run->x + static_cast<int>(index - run->first), run->y);
    }

private:
    struct Run
    {
        std::uint32_t first = 0; // index of its first source
        int x = 0;
        int y = 0;
    };

    std::vector<Run> runs;             // in list order, then one past the last
    std::vector<std::uint32_t> bucketRun;
    int bucketShift = 0;
    std::uint32_t total = 0;
};
