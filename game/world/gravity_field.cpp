// The per-pixel gravity field: every source's pull summed a column at a time in
// float loops the compiler vectorises. This file is built with -O3 and relaxed
// floating-point rules (no errno, no traps, reciprocal square roots refined by a
// Newton step); on x86-64 a second copy for AVX2 and FMA is chosen at run time.
#include <algorithm>
#include <cmath>

#include "game/world/world.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define ZARVO_WIDE_SIMD 1
#define ZARVO_INLINE __attribute__((always_inline)) inline
#else
#define ZARVO_INLINE inline
#endif

namespace {

// The pull of one source on rows from..to-1 of a column is (dx, dy) x strength / d^k:
// k = 3 for inverse square, 1 for a constant pull, 2 for inverse distance.
template <int K>
ZARVO_INLINE void AddSourceRows(float dx, float sy, float strength, const float* rowY, int32_t from, int32_t to,
                                float* __restrict sumX, float* __restrict sumY) {
  const float dx2 = dx * dx;
  for (int32_t y = from; y < to; ++y) {
    const float dy = sy - rowY[y];
    const float d2 = dx2 + dy * dy;
    float f;
    if constexpr (K == 2) {
      f = strength / d2;
    } else {
      const float r = 1.0f / std::sqrt(d2);
      f = K == 3 ? strength * r * r * r : strength * r;
    }
    sumX[y] += dx * f;
    sumY[y] += dy * f;
  }
}

// The source's own pixel (d = 0) gets nothing from it; its row is left out, so
// that no infinity is ever formed.
template <int K>
ZARVO_INLINE void AddSource(const GravitySource& s, float scale, float x, const float* rowY, int32_t rows,
                            float* __restrict sumX, float* __restrict sumY) {
  const float dx = s.x - x, sy = s.y, strength = s.strength * scale;
  if (dx == 0 && sy >= 0 && sy < static_cast<float>(rows) && sy == std::floor(sy)) {
    const int32_t own = static_cast<int32_t>(sy);
    AddSourceRows<K>(dx, sy, strength, rowY, 0, own, sumX, sumY);
    AddSourceRows<K>(dx, sy, strength, rowY, own + 1, rows, sumX, sumY);
  } else {
    AddSourceRows<K>(dx, sy, strength, rowY, 0, rows, sumX, sumY);
  }
}

ZARVO_INLINE void SumColumnBody(const GravitySource* sources, int count, float scale, float x, const float* rowY,
                               int32_t rows, float* __restrict sumX, float* __restrict sumY) {
  std::fill(sumX, sumX + rows, 0.0f);
  std::fill(sumY, sumY + rows, 0.0f);
  for (int i = 0; i < count; ++i) {
    const GravitySource& s = sources[i];
    if (s.falloff == kFalloffInverseSquare)
      AddSource<3>(s, scale, x, rowY, rows, sumX, sumY);
    else if (s.falloff == kFalloffConstant)
      AddSource<1>(s, scale, x, rowY, rows, sumX, sumY);
    else
      AddSource<2>(s, scale, x, rowY, rows, sumX, sumY);
  }
}

void SumColumn(const GravitySource* sources, int count, float scale, float x, const float* rowY, int32_t rows,
               float* sumX, float* sumY) {
  SumColumnBody(sources, count, scale, x, rowY, rows, sumX, sumY);
}

#ifdef ZARVO_WIDE_SIMD
__attribute__((target("avx2,fma"))) void SumColumnWide(const GravitySource* sources, int count, float scale, float x,
                                                       const float* rowY, int32_t rows, float* sumX, float* sumY) {
  SumColumnBody(sources, count, scale, x, rowY, rows, sumX, sumY);
}

bool HasWideSimd() {
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return wide;
}
#endif

}  // namespace

void ComputeGravityColumns(const std::vector<GravitySource>& sources, float scale, int32_t firstColumn,
                           int32_t endColumn, Gravity& m) {
  const int32_t rows = m.height + 1;
  std::vector<float> rowY(rows);
  for (int32_t y = 0; y < rows; ++y) rowY[y] = static_cast<float>(y);
  auto sum = SumColumn;
#ifdef ZARVO_WIDE_SIMD
  if (HasWideSimd()) sum = SumColumnWide;
#endif
  for (int32_t x = firstColumn; x < endColumn; ++x) {
    const size_t at = static_cast<size_t>(x) * rows;
    sum(sources.data(), static_cast<int>(sources.size()), scale, static_cast<float>(x), rowY.data(), rows,
              m.gx.data() + at, m.gy.data() + at);
  }
}

void ScaleGravityTable(Gravity& m, float factor) {
  for (float& v : m.gx) v *= factor;
  for (float& v : m.gy) v *= factor;
}
