// Float-to-integer rounding helpers.
#include "common/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Takes an already rounded value, so the cast never drops a fraction. NaN gives 0, and anything at
// or beyond either int32 end gives that end: 3e9 gives 2147483647.
int32_t ClampToInt32(double rounded) {
    if (std::isnan(rounded)) return 0;
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

}  // namespace

double RoundHalfEvenToDouble(double value) {
    if (!std::isfinite(value)) return value;
    // value - floor(value) is exact for every finite double, so the comparison
    // with one half is exact too (no floor(value + 0.5) error near .49999...).
    double below = std::floor(value);
    double fraction = value - below;
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    // An exact half goes to the even neighbour. fmod keeps the sign, so for -2.5 the floor -3
    // gives fmod -1, which is not 0, and the result is -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

int32_t RoundHalfEvenAnyValue(double value) {
    return ClampToInt32(RoundHalfEvenToDouble(value));
}

int32_t RoundHalfAway(double value) {
    // Infinities clamp to the int32 ends; NaN gives 0.
    if (!std::isfinite(value)) return ClampToInt32(value);
    double whole = std::trunc(value);
    // The difference is exact. For -2.5, trunc gives -2 and the difference is 0.5, so one more
    // step away from zero gives -3.
    if (std::fabs(value - whole) >= 0.5) whole += value < 0 ? -1.0 : 1.0;
    return ClampToInt32(whole);
}

bool RoundHalfEvenChecked(double value, int64_t lo, int64_t hi, int32_t& out) {
    if (!std::isfinite(value)) return false;
    // Cutting the bounds to the int32 range keeps the cast below in range.
    lo = std::max<int64_t>(lo, std::numeric_limits<int32_t>::min());
    hi = std::min<int64_t>(hi, std::numeric_limits<int32_t>::max());
    double rounded = RoundHalfEvenToDouble(value);
    if (rounded < static_cast<double>(lo) || rounded > static_cast<double>(hi)) return false;
    out = static_cast<int32_t>(rounded);
    return true;
}
