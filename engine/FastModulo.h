#pragma once

#include <cstdint>

// x % n for unsigned 32-bit x and a fixed n >= 1, by two multiplications instead
// of a division (D. Lemire et al., "Faster remainder by direct computation",
// 2019), exact for every x. The random search draws its indices below the same n
// hundreds of times per pixel, and the division dominated the drawing.
class FastModulo
{
public:
    explicit FastModulo(std::uint32_t n)
        : multiplier(~std::uint64_t(0) / n + 1) // wraps to 0 for n = 1, which gives 0 as it should
        , divisor(n)
    {
    }

    std::uint32_t of(std::uint32_t x) const
    {
        const std::uint64_t fraction = multiplier * x;
        return static_cast<std::uint32_t>((static_cast<unsigned __int128>(fraction) * divisor) >> 64);
    }

private:
    std::uint64_t multiplier;
    std::uint32_t divisor;
};
