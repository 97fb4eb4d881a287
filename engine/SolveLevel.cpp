#include "engine/SolveLevel.h"

#include "document/HugePages.h"
#include "document/ValueBoundingRect.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <climits>

namespace {

// The cost curve's width: a colour difference of 16 costs about an eighth of the maximum.
const double costCurveWidth = 0.0625;

void collectSources(const cv::Mat &mask, std::vector<cv::Point> &sources)
{
    // One allocation of the final size, on huge pages: a whole-photo donor at 24
    // megapixels lists 190 MB of sources. Rows apart on the threads OpenCV may
    // use, each from where the sources of the rows above it end.
    std::vector<size_t> rowStarts(static_cast<size_t>(mask.rows) + 1, sources.size());
    cv::parallel_for_(cv::Range(0, mask.rows), [&](const cv::Range &rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar *row = mask.ptr<uchar>(y);
            rowStarts[y + 1] = static_cast<size_t>(std::count(row, row + mask.cols, uchar(128)));
        }
    });
    for (int y = 0; y < mask.rows; ++y)
        rowStarts[y + 1] += rowStarts[y];
    const size_t count = rowStarts[mask.rows];
    if (sources.capacity() < count) {
        sources.reserve(count);
        adviseHugePages(sources.data(), count * sizeof(cv::Point));
    }
    sources.resize(count);
    cv::parallel_for_(cv::Range(0, mask.rows), [&](const cv::Range &rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar *row = mask.ptr<uchar>(y);
            cv::Point *out = sources.data() + rowStarts[y];
            for (int x = 0; x < mask.cols; ++x)
                if (row[x] == 128)
                    *out++ = cv::Point(x, y);
        }
    });
}

// Swaps every step-th point with a randomly chosen one, in index order.
void shuffleOrder(std::vector<cv::Point> &order, int step, LevelSolver &solver)
{
    cv::RNG rng(solver.nextSeed());
    const int n = static_cast<int>(order.size());
    for (int k = 0; k < n; k += step)
        std::swap(order[k], order[rng.uniform(0, n)]);
}

} // namespace

void fillOrder(const cv::Mat &mask, const cv::Rect &rect, std::vector<cv::Point> &order)
{
    const int rows = rect.height + 1;
    const int columns = rect.width + 1;
    for (int s = 1; s <= rows + columns - 1; ++s) {
        const int start = std::max(0, s - rows);
        const int count = std::min({s, columns - start, rows});
        for (int k = 0; k < count; ++k) {
            const int x = rect.x + start + k;
            const int y = rect.y + std::min(s, rows) - 1 - k;
            if (x < 0 || y < 0 || x >= mask.cols || y >= mask.rows)
                continue;
            const uchar value = mask.ptr<uchar>(y)[x];
            if (value == 255 || value == 1)
                order.emplace_back(x, y);
        }
    }
}

bool solveLevel(LevelSolver &solver, LevelMats *target, LevelMats *source, cv::Mat *nnf,
                LevelProgress *progress)
{
    solver.target = target;
    solver.source = source;
    solver.nnf = nnf;
    collectSources(*source->mask, solver.sources);
    const cv::Rect rect = valueBoundingRect(*target->mask, 255);
    std::vector<cv::Point> order;
    fillOrder(*target->mask, rect, order);
    if (order.empty() || solver.sources.empty())
        return false;

    solver.buildCostTables(costCurveWidth, solver.guideWeight);
    solver.prepareSearch();
    shuffleOrder(order, 10, solver);
    solver.fillPass(order, 0, progress);
    shuffleOrder(order, 1, solver);
    solver.fillPass(order, 50, progress, true);
    return true;
}
