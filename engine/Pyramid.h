#pragma once

#include "engine/CancelFlag.h"
#include "engine/LevelMats.h"
#include "engine/LevelProgress.h"

#include <functional>

class SeedSource;

// Told about every level once it is solved, before it is carried up: the level's
// index (0 = full resolution), its matrices and its nearest-neighbour field.
// Tests and the benchmark use it to compare runs level by level.
using LevelSolved = std::function<void(int level, const LevelMats &mats, const cv::Mat &nnf)>;

// Fills the hole (mask bytes 255) of input.image from its source pixels (128),
// coarsest pyramid level first. Level 0 shares input's buffers, so the result
// lands in input.image and input.mask (filled pixels become 1). input.guide may
// be null. progress and cancelFlag may be null; seeds null means the tick counter;
// levelSolved may be empty.
// Returns true, also after a cancel: the caller reads its flag itself.
// Throws cv::Exception when the matrices do not fit together (type or size).
bool runPyramid(const LevelMats &input, LevelProgress *progress, const CancelFlag *cancelFlag,
                SeedSource *seeds = nullptr, const LevelSolved &levelSolved = nullptr);

// Number of pyramid levels for an image of the given size: halve until a further
// halving would leave fewer than 10000 pixels.
int pyramidLevelCount(int columns, int rows);
