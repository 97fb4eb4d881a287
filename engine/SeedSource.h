#pragma once

#include <cstdint>

// Seeds for the engine's random generators. A fill is not meant to repeat from
// run to run, so by default the seeds start from the current tick count; tests
// and the benchmark give a fixed start instead and then get the same sequence
// of seeds on every run.
class SeedSource
{
public:
    using TickCounter = std::int64_t (*)();

    SeedSource(); // from cv::getTickCount
    explicit SeedSource(std::uint64_t fixedSeed);
    explicit SeedSource(TickCounter ticks);

    std::uint64_t next();

private:
    TickCounter ticks = nullptr; // null: from the fixed start
    std::uint64_t start = 0;
    std::uint64_t drawn = 0;
};
