// The generator is process-wide and never reseeded, so this test must be the first and only
// user of Random in its process: it checks the draws from the very first one on.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/random.h"

namespace {

struct Draw {
    std::int32_t n;
    std::int32_t expected;  // floor(u * n' / 2^32), worked out by hand from the output u
};

// MT19937 from seed 0 gives 2357136044, 2546248239, 3071714933, 3626093760, 2588848963,
// 3684848379, 2340255427, 3638918503, 1819583497, 2678185683, 2774094101, ...
constexpr Draw kFirstDraws[] = {
    {16777216, 9207562},  // 2357136044 >> 8: a 24-bit colour is the output's top 24 bits
    {0, 0},               // 0, 1 and -1 give 0 but still use up an output each
    {1, 0},
    {-1, 0},
    {845, 509},
    {-2, -1},  // -2 is moved to -1 first
    {std::numeric_limits<std::int32_t>::min(), -1170127713},
    {std::numeric_limits<std::int32_t>::max(), 1819459250},
    {-100, -42},
    {480, 299},
    {-3, -2},
};

TEST(Random, DrawsFollowMt19937FromSeedZeroOneOutputPerCall) {
    for (const Draw& draw : kFirstDraws) {
        SCOPED_TRACE(draw.n);
        EXPECT_EQ(Random(draw.n), draw.expected);
    }
}

}  // namespace
