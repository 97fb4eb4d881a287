#include "engine/Pyramid.h"

#include "document/HugePages.h"
#include "engine/LevelSolver.h"
#include "engine/SeedSource.h"
#include "engine/SolveLevel.h"
#include "engine/ThreadStarts.h"

#include <opencv2/imgproc.hpp>

#include <future>
#include <system_error>
#include <vector>

namespace {

struct LevelParameters
{
    int randomSamples = 0;
    int patchSize = 0;
};

// The coarsest level affords trying every source with big patches; finer levels
// live on carried matches, propagation and random samples with smaller patches.
LevelParameters parametersOf(int level, int coarsest)
{
    if (level == coarsest)
        return {0, 100};
    if (level > 0)
        return {200, 30};
    return {200, 16};
}

bool cancelled(const CancelFlag *cancelFlag)
{
    return cancelFlag && cancelFlag->load(std::memory_order_relaxed);
}

void checkInput(const LevelMats &input)
{
    CV_Assert(input.image && input.mask);
    CV_Assert(input.image->type() == CV_8UC3 && input.mask->type() == CV_8UC1);
    CV_Assert(input.image->size() == input.mask->size());
    if (input.guide)
        CV_Assert(input.guide->type() == CV_8UC3 && input.guide->size() == input.image->size());
}

// Gives the finer level the coarse matches of its pixels at even row and column,
// doubled. Only holes take them: where nearest-neighbour resizing picked a coarse
// mask byte from another finer pixel (odd sizes), the finer pixel may be known or
// a donor, and it must keep its own colour.
void carryUp(const cv::Mat &coarseMask, const cv::Mat &coarseNnf, cv::Mat &fineImage,
             cv::Mat &fineMask, cv::Mat &fineNnf)
{
    for (int k = 0; k < coarseMask.rows; ++k) {
        const uchar *maskRow = coarseMask.ptr<uchar>(k);
        const int *matchRow = coarseNnf.ptr<int>(k);
        uchar *fineMaskRow = fineMask.ptr<uchar>(2 * k);
        uchar *fineImageRow = fineImage.ptr<uchar>(2 * k);
        int *fineMatchRow = fineNnf.ptr<int>(2 * k);
        for (int l = 0; l < coarseMask.cols; ++l) {
            const int x = matchRow[2 * l];
            const int y = matchRow[2 * l + 1];
            if (maskRow[l] != 1 || fineMaskRow[2 * l] != 255 || x < 0 || y < 0)
                continue;
            fineMatchRow[4 * l] = 2 * x;
            fineMatchRow[4 * l + 1] = 2 * y;
            fineMaskRow[2 * l] = 1;
            const uchar *from = fineImage.ptr<uchar>(2 * y) + 6 * x;
            std::copy(from, from + 3, fineImageRow + 6 * l);
        }
    }
}

cv::Mat unsetField(const cv::Size &size)
{
    cv::Mat field = hugePageMat(size, CV_32SC2);
    field.setTo(cv::Scalar(unsetMatch.x, unsetMatch.y));
    return field;
}

// On a thread of its own; where the system refuses one, when it is asked for.
std::future<cv::Mat> makeFieldMeanwhile(const cv::Size &size)
{
    const auto make = [size] { return unsetField(size); };
    try {
        return std::async(std::launch::async, make);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, make);
    }
}

} // namespace

int pyramidLevelCount(int columns, int rows)
{
    long long a = columns / 2;
    long long b = rows / 2;
    int levels = 1;
    while (a * b >= 10000) {
        ++levels;
        a /= 2;
        b /= 2;
    }
    return levels;
}

bool runPyramid(const LevelMats &input, LevelProgress *progress, const CancelFlag *cancelFlag,
                SeedSource *seeds, const LevelSolved &levelSolved)
{
    checkInput(input);
    const ThreadStarts threadStarts;
    const int coarsest = pyramidLevelCount(input.image->cols, input.image->rows) - 1;
    if (progress) {
        progress->levelCount = coarsest + 1;
        progress->percent = 0;
        progress->level = 0;
    }

    std::vector<cv::Mat> images{*input.image};
    std::vector<cv::Mat> masks{*input.mask};
    std::vector<cv::Mat> guides;
    if (input.guide)
        guides.push_back(*input.guide);
    for (int i = 1; i <= coarsest; ++i) {
        if (cancelled(cancelFlag))
            return true;
        images.push_back(emptyHugePageMat());
        cv::pyrDown(images[i - 1], images[i]);
        masks.push_back(emptyHugePageMat());
        cv::resize(masks[i - 1], masks[i], images[i].size(), 0, 0, cv::INTER_NEAREST);
        if (input.guide) {
            guides.push_back(emptyHugePageMat());
            cv::resize(guides[i - 1], guides[i], images[i].size(), 0, 0, cv::INTER_LINEAR);
        }
    }

    cv::Mat nnf = unsetField(images[coarsest].size());
    for (int j = coarsest; j >= 0; --j) {
        if (cancelled(cancelFlag))
            return true;
        if (progress) {
            progress->percent = 0;
            progress->level = coarsest - j;
        }
        // The finer level's field is made meanwhile: the first touch of a fresh
        // buffer of that size (192 MB at 24 megapixels) takes long enough to show.
        std::future<cv::Mat> finerField;
        if (j > 0)
            finerField = makeFieldMeanwhile(images[j - 1].size());
        {
            const LevelParameters parameters = parametersOf(j, coarsest);
            LevelSolver solver;
            solver.randomSamples = parameters.randomSamples;
            solver.patchSize = parameters.patchSize;
            solver.guideWeight = input.guide ? 5.0 : 0.0;
            solver.cancelFlag = cancelFlag;
            solver.seeds = seeds;
            LevelMats level{&images[j], &masks[j], input.guide ? &guides[j] : nullptr};
            solveLevel(solver, &level, &level, &nnf, progress);
            if (levelSolved)
                levelSolved(j, level, nnf);
        }
        if (j > 0) {
            cv::Mat finerNnf = finerField.get();
            carryUp(masks[j], nnf, images[j - 1], masks[j - 1], finerNnf);
            nnf = finerNnf;
            images[j].release();
            masks[j].release();
            if (input.guide)
                guides[j].release();
        }
    }
    return true;
}
