#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

// The source list as runs of consecutive pixels in a row, with a table from an
// index's high bits to the run that holds it: a random draw finds its source
// position in some ten kilobytes that stay in the first-level cache, instead of
// in the list's 8 bytes per source spread over up to two hundred megabytes.
class SourceRuns
{
public:
    // sources as solveLevel lists them: row by row, each row left to right.
    // Positions also map to indices of a packed copy with its top-left corner at
    // origin and stride pixels from row to row (see PackedLevel).
    void build(const std::vector<cv::Point> &sources, const cv::Point &origin = cv::Point(),
               long stride = 0);
    // Maps the positions to the indices of another packed copy.
    void locate(const cv::Point &origin, long stride);
    void clear();

    // The smallest rectangle holding every source; empty without sources.
    cv::Rect bounds() const;

    std::uint32_t count() const { return total; }

    // The position of sources[index]; index below count().
    cv::Point at(std::uint32_t index) const
    {
        const std::uint32_t run = runOf(index);
        return cv::Point(startX[run] + static_cast<int>(index - firsts[run]), startY[run]);
    }

    // How many sources from index on lie next to each other in its row.
    std::uint32_t runLengthFrom(std::uint32_t index) const
    {
        return firsts[runOf(index) + 1] - index;
    }

    // The packed index of sources[index].
    long packedAt(std::uint32_t index) const
    {
        const std::uint32_t run = runOf(index);
        return packedStarts[run] + static_cast<long>(index - firsts[run]);
    }

private:
    std::uint32_t runOf(std::uint32_t index) const
    {
        std::uint32_t run = bucketRun[index >> bucketShift];
        // A bucket mostly meets one run start or two: two steps without a branch
        // to mispredict, then the rare longer scan.
        run += firsts[run + 1] <= index ? 1 : 0;
        run += firsts[run + 1] <= index ? 1 : 0;
        while (firsts[run + 1] <= index)
            ++run;
        return run;
    }

    // Per run, in list order: the index of its first source (and one past the
    // last run, an end that stops every scan), its packed index and position.
    std::vector<std::uint32_t> firsts;
    std::vector<long> packedStarts;
    std::vector<int> startX;
    std::vector<int> startY;
    std::vector<std::uint32_t> bucketRun;
    int bucketShift = 0;
    std::uint32_t total = 0;
};
