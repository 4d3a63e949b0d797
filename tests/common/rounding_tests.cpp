// Tests of half-to-even and half-away-from-zero rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/rounding.h"

TEST(Rounding, HalvesGoToEvenOrAwayFromZero) {
    struct Case {
        double value;
        int32_t halfEven, halfAway;
    } cases[] = {
        {2.5, 2, 3},   {3.5, 4, 4},   {-2.5, -2, -3}, {1.5, 2, 2},    {0.5, 0, 1},
        {-0.5, 0, -1}, {2.4, 2, 2},   {-2.4, -2, -2}, {2.6, 3, 3},    {-3.5, -4, -4},
        {0.49999999999999994, 0, 0},  {1000000001.5, 1000000002, 1000000002},
        {1e10, INT32_MAX, INT32_MAX},  // the unchecked forms clamp
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.halfEven) << c.value;
        EXPECT_EQ(RoundHalfAway(c.value), c.halfAway) << c.value;
    }
}

TEST(Rounding, CheckedConversionRejectsOutOfRangeAndNonFinite) {
    int32_t out = 99;
    EXPECT_TRUE(RoundHalfEvenChecked(32767.4, -32768, 32767, out));
    EXPECT_EQ(out, 32767);
    EXPECT_TRUE(RoundHalfEvenChecked(-32768.5, -32768, 32767, out));
    EXPECT_EQ(out, -32768);
    out = 99;
    for (double bad : {32767.5, -32769.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(RoundHalfEvenChecked(bad, -32768, 32767, out)) << bad;
    EXPECT_EQ(out, 99);
    EXPECT_FALSE(RoundHalfEvenChecked(3e9, INT64_MIN, INT64_MAX, out));  // limits cut to int32
}
