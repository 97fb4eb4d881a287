#pragma once

#include <atomic>

// Progress of a fill run, written by the engine and read by the GUI's timer.
struct LevelProgress
{
    std::atomic<int> percent{0};     // 0 to 99 within the current level
    std::atomic<int> level{0};       // levels finished before the current one
    std::atomic<int> levelCount{1};  // number of pyramid levels
};
