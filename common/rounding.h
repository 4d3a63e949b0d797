// Float-to-integer rounding: halves to even everywhere, halves away from zero for shape scaling.
#pragma once

#include <cstdint>

// The exact half-even rounding for every value, NaN and out-of-range values
// included; RoundHalfEven's slow way.
int32_t RoundHalfEvenAnyValue(double value);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Out-of-range values are clamped to the int32 range and NaN gives 0; use
// RoundHalfEvenChecked where such values must be reported.
// Inline, as it runs for every vertex drawn: within the int32 range the value
// is cut towards zero (exact) and the cut-off part, also exact, decides; this
// does not depend on the processor's rounding mode.
inline int32_t RoundHalfEven(double value) {
    if (!(value > -2147483648.0 && value < 2147483647.0)) return RoundHalfEvenAnyValue(value);
    const int32_t whole = static_cast<int32_t>(value);
    const double part = value - static_cast<double>(whole);
    const int32_t odd = whole & 1;  // without branches: the part is as often above one half as below
    return whole + ((part > 0.5) | ((part == 0.5) & odd)) - ((part < -0.5) | ((part == -0.5) & odd));
}

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3). Clamped like RoundHalfEven.
int32_t RoundHalfAway(double value);

// Half-even rounding of value into [lo, hi] (which is cut to the int32 range);
// false, leaving out untouched, for NaN, infinities and results outside it.
bool RoundHalfEvenChecked(double value, int64_t lo, int64_t hi, int32_t& out);

// Half-even rounding without conversion: the rounded value as a double.
double RoundHalfEvenToDouble(double value);
