#pragma once

#include "engine/CancelFlag.h"
#include "engine/LevelMats.h"
#include "engine/LevelProgress.h"

class SeedSource;

// Fills the hole (mask bytes 255) of input.image from its source pixels (128),
// coarsest pyramid level first. Level 0 shares input's buffers, so the result
// lands in input.image and input.mask (filled pixels become 1). input.guide may
// be null. progress and cancelFlag may be null; seeds null means the tick counter.
// Returns true, also after a cancel: the caller reads its flag itself.
// Throws cv::Exception when the matrices do not fit together (type or size).
bool runPyramid(const LevelMats &input, LevelProgress *progress, const CancelFlag *cancelFlag,
                SeedSource *seeds = nullptr);

// Number of pyramid levels for an image of the given size: halve until a further
// halving would leave fewer than 10000 pixels.
int pyramidLevelCount(int columns, int rows);
