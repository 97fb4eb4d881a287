#include "engine/SeedSource.h"

#include <opencv2/core/utility.hpp>

SeedSource::SeedSource(std::uint64_t fixedSeed)
    : fixed(true)
    , state(fixedSeed)
{
}

std::uint64_t SeedSource::next()
{
    if (!fixed)
        return static_cast<std::uint64_t>(cv::getTickCount());
    // splitmix64: consecutive seeds that share no obvious pattern
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
