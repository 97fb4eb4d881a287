#include "engine/SeedSource.h"

#include <opencv2/core/utility.hpp>

SeedSource::SeedSource()
    : ticks([] { return static_cast<std::int64_t>(cv::getTickCount()); })
{
}

SeedSource::SeedSource(std::uint64_t fixedSeed)
    : start(fixedSeed)
{
}

SeedSource::SeedSource(TickCounter ticks)
    : ticks(ticks)
{
}

std::uint64_t SeedSource::next()
{
    // A level reads the seeds of a whole pass at once, faster than a coarse
    // counter moves on (Windows' ticks at 10 MHz): the count of seeds drawn
    // keeps them apart whatever the tick.
    const std::uint64_t base = ticks ? static_cast<std::uint64_t>(ticks()) : start;
    // splitmix64: consecutive seeds that share no obvious pattern
    std::uint64_t z = base + 0x9E3779B97F4A7C15ull * ++drawn;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
