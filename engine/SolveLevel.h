#pragma once

#include "engine/LevelMats.h"
#include "engine/LevelProgress.h"
#include "engine/LevelSolver.h"

#include <opencv2/core.hpp>

#include <vector>

// Fills the hole of one level in two passes over a shuffled anti-diagonal order.
// Returns false, changing nothing, when the level has no hole or no source pixel;
// true otherwise, also when the cancel flag stopped it part way. progress may be null.
bool solveLevel(LevelSolver &solver, LevelMats *target, LevelMats *source, cv::Mat *nnf,
                LevelProgress *progress);

// Appends the pixels inside rect (inclusive bounds) whose mask byte is 255 or 1,
// anti-diagonal by anti-diagonal from the top-left corner, each diagonal from its
// lowest row upwards to the right.
void fillOrder(const cv::Mat &mask, const cv::Rect &rect, std::vector<cv::Point> &order);
