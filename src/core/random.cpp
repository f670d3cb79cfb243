#include "random.h"

#include <random>

std::int32_t Random(std::int32_t n) {
    // A function-local static is built on first use: the generator stays unseeded until the
    // first draw, and then lives as long as the process.
    static std::mt19937 generator{0};
    if (n < 0) ++n;
    const auto u = static_cast<std::uint32_t>(generator());
    // |u * n| < 2^63, so the product is exact, and >> on a negative value floors (C++20).
    const std::int64_t product = static_cast<std::int64_t>(u) * n;
    return static_cast<std::int32_t>(product >> 32);
}
