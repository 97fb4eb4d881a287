#include "engine/LevelSolver.h"

#include <climits>
#include <cmath>

namespace {

bool inside(const cv::Mat &mat, int x, int y)
{
    return x >= 0 && y >= 0 && x < mat.cols && y < mat.rows;
}

cv::Point matchAt(const cv::Mat &nnf, int x, int y)
{
    const int *element = nnf.ptr<int>(y) + 2 * x;
    return cv::Point(element[0], element[1]);
}

} // namespace

std::uint64_t LevelSolver::nextSeed()
{
    return seeds ? seeds->next() : tickSeeds.next();
}

void LevelSolver::buildCostTables(double a, double b)
{
    const double c = std::log(1.0 + (1.0 / a) * (1.0 / a));
    for (int i = -256; i < 256; ++i) {
        const double d = (i * 0.00390625) / a;
        costTable[i + 256] = static_cast<int>(std::log(1.0 + d * d) / c * 65536.0);
        guideTable[i + 256] = static_cast<int>(i * i * b);
    }
}

void LevelSolver::buildPatch(const cv::Point &p, std::vector<PatchElement> &patch) const
{
    const cv::Mat &image = *target->image;
    const cv::Mat &mask = *target->mask;
    const cv::Mat *guide = target->guide;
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
                if (static_cast<int>(patch.size()) >= patchSize)
                    return;
            }
        }
    }
}

void LevelSolver::patchCost(const std::vector<PatchElement> &patch, const cv::Point &candidate,
                            int &best, cv::Point &bestPos) const
{
    if (patch.empty()) {
        best = 0;
        bestPos = candidate;
        return;
    }
    const cv::Mat &image = *source->image;
    const cv::Mat &mask = *source->mask;
    const cv::Mat *guide = source->guide;
    const int unusable = guide ? 3 * (guideTable[0] + 65536) : 3 * costTable[0];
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
                    sum += d * d + guideTable[element.guideColor[c] - guideColor[c] + 256];
                }
            } else {
                sum += costTable[element.color[0] - color[0] + 256]
                       + costTable[element.color[1] - color[1] + 256]
                       + costTable[element.color[2] - color[2] + 256];
            }
        }
        if (sum >= best)
            return;
    }
    best = sum;
    bestPos = candidate;
}

bool LevelSolver::fillPixel(const cv::Point &p)
{
    patchBuffer.clear();
    buildPatch(p, patchBuffer);
    int best = INT_MAX;
    cv::Point bestPos(0, 0);
    tryEarlierMatch(p, best, bestPos);
    tryPropagation(p, best, bestPos);
    if (randomSamples > 0)
        tryRandomSources(best, bestPos);
    else
        tryEverySource(best, bestPos);
    copyPixel(p, bestPos);
    return true;
}

void LevelSolver::tryEarlierMatch(const cv::Point &p, int &best, cv::Point &bestPos) const
{
    if (!inside(*nnf, p.x, p.y))
        return;
    const cv::Point match = matchAt(*nnf, p.x, p.y);
    if (match != unsetMatch)
        patchCost(patchBuffer, match, best, bestPos);
}

void LevelSolver::tryPropagation(const cv::Point &p, int &best, cv::Point &bestPos) const
{
    const cv::Mat &mask = *source->mask;
    for (const PatchElement &element : patchBuffer) {
        if (best == 0)
            return;
        const int x = p.x + element.dx;
        const int y = p.y + element.dy;
        if (!inside(*nnf, x, y))
            continue;
        const cv::Point match = matchAt(*nnf, x, y);
        if (match == unsetMatch)
            continue;
        // where the neighbour's match would put p
        const cv::Point candidate(match.x - element.dx, match.y - element.dy);
        if (inside(mask, candidate.x, candidate.y) && mask.ptr<uchar>(candidate.y)[candidate.x] == 128)
            patchCost(patchBuffer, candidate, best, bestPos);
    }
}

void LevelSolver::tryRandomSources(int &best, cv::Point &bestPos)
{
    cv::RNG rng(nextSeed());
    const int n = static_cast<int>(sources.size());
    for (int i = 0; i < randomSamples && best != 0; ++i)
        patchCost(patchBuffer, sources[rng.uniform(0, n)], best, bestPos);
}

void LevelSolver::tryEverySource(int &best, cv::Point &bestPos) const
{
    for (const cv::Point &candidate : sources)
        patchCost(patchBuffer, candidate, best, bestPos);
}

void LevelSolver::copyPixel(const cv::Point &p, const cv::Point &from)
{
    const uchar *color = source->image->ptr<uchar>(from.y) + 3 * from.x;
    uchar *pixel = target->image->ptr<uchar>(p.y) + 3 * p.x;
    std::copy(color, color + 3, pixel);
    target->mask->ptr<uchar>(p.y)[p.x] = 1;
    int *match = nnf->ptr<int>(p.y) + 2 * p.x;
    match[0] = from.x;
    match[1] = from.y;
}
