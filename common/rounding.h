// Float-to-integer rounding: halves to even everywhere, halves away from zero for shape scaling.
#pragma once

#include <cstdint>

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Out-of-range values are clamped to the int32 range and NaN gives 0; use
// RoundHalfEvenChecked where such values must be reported.
int32_t RoundHalfEven(double value);

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3). Clamped like RoundHalfEven.
int32_t RoundHalfAway(double value);

// Half-even rounding of value into [lo, hi] (which is cut to the int32 range);
// false, leaving out untouched, for NaN, infinities and results outside it.
bool RoundHalfEvenChecked(double value, int64_t lo, int64_t hi, int32_t& out);

// Half-even rounding without conversion: the rounded value as a double.
double RoundHalfEvenToDouble(double value);
