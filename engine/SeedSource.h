#pragma once

#include <cstdint>

// Seeds for the engine's random generators. A fill is not meant to repeat from
// run to run, so by default every seed is the current tick count; tests and the
// benchmark give a fixed start instead and then get the same sequence of seeds
// on every run.
class SeedSource
{
public:
    SeedSource() = default;
    explicit SeedSource(std::uint64_t fixedSeed);

    std::uint64_t next();

private:
    bool fixed = false;
    std::uint64_t state = 0;
};
