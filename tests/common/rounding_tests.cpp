// Tests of half-to-even and half-away-from-zero rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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
    // 0.49999999999999994 is the largest double below 0.5, so it must round to 0 either way.
    // Adding 0.5 and taking the floor would give 1, because that sum rounds to 1.0.
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.halfEven) << c.value;
        EXPECT_EQ(RoundHalfAway(c.value), c.halfAway) << c.value;
    }
}

TEST(Rounding, CheckedConversionRejectsOutOfRangeAndNonFinite) {
    int32_t out = 99;
    // 32767.4 rounds down into range, and -32768.5 rounds half-to-even onto the even bound -32768.
    EXPECT_TRUE(RoundHalfEvenChecked(32767.4, -32768, 32767, out));
    EXPECT_EQ(out, 32767);
    EXPECT_TRUE(RoundHalfEvenChecked(-32768.5, -32768, 32767, out));
    EXPECT_EQ(out, -32768);
    out = 99;
    // 32767.5 rounds to the even 32768, just past the limit. NaN and infinity are refused too, and
    // the output stays untouched.
    for (double bad : {32767.5, -32769.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(RoundHalfEvenChecked(bad, -32768, 32767, out)) << bad;
    EXPECT_EQ(out, 99);
    EXPECT_FALSE(RoundHalfEvenChecked(3e9, INT64_MIN, INT64_MAX, out));  // limits cut to int32
}

// The inline rounding takes a short way inside the int32 range; it must agree
// with the exact rounding everywhere, at the halves and at the range's edges.
TEST(Rounding, ShortWayAgreesWithTheExactRounding) {
    // The fixed values sit on halves, on signed zero and at the int32 limits, where a short way
    // and the exact rounding would part first.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 0.49999999999999994, -0.49999999999999994,
                                  2147483646.5, 2147483646.7, 2147483647.0, 2147483647.4, 2147483647.5,
                                  2147483648.0, -2147483647.5, -2147483647.9, -2147483648.0, -2147483648.5,
                                  -2147483649.0, 1e300, -1e300, std::nan(""),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // A fixed seed makes every run draw the same values.
    uint64_t seed = 99;
    for (int i = 0; i < 200000; ++i) {
        // A 64-bit linear congruential step; unsigned overflow wraps, as intended.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits divided by 2^53 give a double in [0, 1) with no rounding.
        const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
        const double scale = std::ldexp(1.0, static_cast<int>(seed % 36));           // 1 .. 2^35
        // (unit - 0.5) lies in [-0.5, 0.5), so magnitudes reach 2^34, past the int32 range, and
        // the clamping path is exercised as well.
        values.push_back((unit - 0.5) * scale);
        // Floor plus 0.5 is an exact half, since these magnitudes leave room for the fraction bit.
        values.push_back(std::floor((unit - 0.5) * scale) + 0.5);  // halves
    }
    // ASSERT stops at the first disagreement instead of reporting up to 400000 failures.
    for (double v : values) ASSERT_EQ(RoundHalfEven(v), RoundHalfEvenAnyValue(v)) << v;
}
