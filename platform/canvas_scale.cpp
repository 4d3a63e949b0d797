// Bilinear scaling of the canvas by regions, with 8-bit weights.
#include "platform/canvas_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

void Prepare(int src, int dst, std::vector<int32_t>& first, std::vector<uint16_t>& frac) {
  first.resize(dst);
  frac.resize(dst);
  const double step = static_cast<double>(src) / dst;
  for (int i = 0; i < dst; ++i) {
    // The source position of the output pixel's centre, clamped to the edge pixels' centres.
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, src - 1.0);
    int whole = static_cast<int>(at);
    int weight = static_cast<int>(std::lround((at - whole) * 256));
    if (whole >= src - 1) whole = std::max(0, src - 2), weight = src > 1 ? 256 : 0;
    first[i] = whole;
    frac[i] = static_cast<uint16_t>(weight);
  }
}

// a + (b - a) * w / 256 for red+blue (mask 0xFF00FF) and green (0xFF00) at once.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t rb = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8;
  const uint32_t g = ((a & 0xFF00) * (256 - w) + (b & 0xFF00) * w) >> 8;
  return (rb & 0xFF00FF) | (g & 0xFF00);
}

// Rows mixed across are kept in chunks of 16 output pixels; a chunk with
// nothing lit is never written and reads as black.
constexpr int kChunk = 16;
constexpr uint32_t kBlackChunk[kChunk] = {};

// Vectors of 16 and 32 bytes (GCC and Clang vector extensions; SSE2 on x86-64).
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x16 = uint16_t __attribute__((vector_size(32)));
using U32x4 = uint32_t __attribute__((vector_size(16)));

// Source row r mixed across for the output columns x0 .. x1-1 into slot,
// sixteen output pixels at a time. Most of the picture is black, even at full
// load: a chunk whose source columns are all black is left unwritten.
void MixAcross(CanvasScaler& s, const Canvas& c, int r, int x0, int x1, int slot) {
  const int chunks = (x1 - x0 + kChunk - 1) / kChunk;
  s.across[slot].resize(static_cast<size_t>(chunks) * kChunk);
  s.acrossLit[slot].assign(static_cast<size_t>(chunks), 0);
  s.acrossRow[slot] = r;
  const uint32_t* row = c.pixels.data() + static_cast<size_t>(r) * c.width;
  const int step = c.width > 1 ? 1 : 0;
  for (int k = 0; k < chunks; ++k) {
    const int from = x0 + k * kChunk, m = std::min(kChunk, x1 - from);
    uint32_t any = 0;
    for (int j = s.col[from], last = s.col[from + m - 1] + step; j <= last; ++j) any |= row[j];
    if (!any) continue;
    s.acrossLit[slot][k] = 1;
    uint32_t* to = s.across[slot].data() + k * kChunk;
    if (m < kChunk) {
      for (int i = 0; i < m; ++i) {
        const int j = s.col[from + i];
        to[i] = Mix(row[j], row[j + step], s.colFrac[from + i]);
      }
      continue;
    }
    // Four pixels a vector: their left and right source pixels, each byte
    // weighted by its column's weights as Mix does.
    for (int g = 0; g < kChunk; g += 4) {
      const int32_t* j = s.col.data() + from + g;
      const U32x4 left = {row[j[0]], row[j[1]], row[j[2]], row[j[3]]};
      const U32x4 right = {row[j[0] + step], row[j[1] + step], row[j[2] + step], row[j[3] + step]};
      U16x16 wb;
      std::memcpy(&wb, s.colWeight.data() + 4 * static_cast<size_t>(from + g), sizeof wb);
      const U16x16 mixed = (__builtin_convertvector(reinterpret_cast<U8x16>(left), U16x16) * (256 - wb) +
                            __builtin_convertvector(reinterpret_cast<U8x16>(right), U16x16) * wb) >>
                           8;
      const U32x4 p = reinterpret_cast<U32x4>(__builtin_convertvector(mixed, U8x16)) & 0xFFFFFFu;
      std::memcpy(to + g, &p, sizeof p);
    }
  }
}

// The slot holding source row r mixed across, mixed now if neither does;
// the slot `keep` is not overwritten.
int HeldAcross(CanvasScaler& s, const Canvas& c, int r, int x0, int x1, int keep) {
  if (s.acrossRow[0] == r) return 0;
  if (s.acrossRow[1] == r) return 1;
  const int slot = keep >= 0 ? 1 - keep : (s.acrossRow[0] <= s.acrossRow[1] ? 0 : 1);
  MixAcross(s, c, r, x0, x1, slot);
  return slot;
}

// Sixteen pixels of two rows mixed down with weight w of b, channel by
// channel as Mix does, into to.
inline void MixChunkDown(const uint32_t* a, const uint32_t* b, const U16x16& wa, const U16x16& wb, uint32_t* to,
                         bool swapRedBlue) {
  for (int g = 0; g < kChunk; g += 4) {
    U8x16 a8, b8;
    std::memcpy(&a8, a + g, sizeof a8);
    std::memcpy(&b8, b + g, sizeof b8);
    const U16x16 mixed =
        (__builtin_convertvector(a8, U16x16) * wa + __builtin_convertvector(b8, U16x16) * wb) >> 8;
    U32x4 p = reinterpret_cast<U32x4>(__builtin_convertvector(mixed, U8x16));
    if (swapRedBlue) p = SwapRedBlue(p);
    std::memcpy(to + g, &p, sizeof p);
  }
}

}  // namespace

void PrepareScaler(CanvasScaler& s, int srcW, int srcH, int dstW, int dstH) {
  if (s.srcW == srcW && s.srcH == srcH && s.dstW == dstW && s.dstH == dstH) return;
  s.srcW = srcW, s.srcH = srcH, s.dstW = dstW, s.dstH = dstH;
  Prepare(srcW, dstW, s.col, s.colFrac);
  Prepare(srcH, dstH, s.row, s.rowFrac);
  s.colWeight.resize(4 * static_cast<size_t>(dstW));
  for (size_t i = 0; i < s.colWeight.size(); ++i) s.colWeight[i] = s.colFrac[i / 4];
}

CanvasRect ScaledArea(const CanvasScaler& s, const CanvasRect& changed) {
  const double sx = static_cast<double>(s.dstW) / s.srcW, sy = static_cast<double>(s.dstH) / s.srcH;
  const int x0 = std::max(0, static_cast<int>(std::floor((changed.x - 1) * sx)));
  const int y0 = std::max(0, static_cast<int>(std::floor((changed.y - 1) * sy)));
  const int x1 = std::min(s.dstW, static_cast<int>(std::ceil((changed.x + changed.w + 1) * sx)));
  const int y1 = std::min(s.dstH, static_cast<int>(std::ceil((changed.y + changed.h + 1) * sy)));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void ScaleCanvasArea(CanvasScaler& s, const Canvas& c, const CanvasRect& area, uint32_t* out, int pitch,
                     int outX, int outY, bool swapRedBlue) {
  if (c.width != s.srcW || c.height != s.srcH) return;
  const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
  const int x1 = std::min(area.x + area.w, s.dstW), y1 = std::min(area.y + area.h, s.dstH);
  if (x0 >= x1 || y0 >= y1) return;
  if (s.srcW == s.dstW && s.srcH == s.dstH) {  // every weight is 0: the canvas itself
    CopyCanvasArea(c, CanvasRect{x0, y0, x1 - x0, y1 - y0}, out, pitch, outX, outY, swapRedBlue);
    return;
  }
  // Each source row is mixed across once and kept while the next output rows
  // still read it (scaling up, two to three output rows share a pair of rows).
  s.acrossRow[0] = s.acrossRow[1] = -1;  // the canvas may have changed since the last call
  const int down = s.srcH > 1 ? 1 : 0;
  const int n = x1 - x0;
  for (int y = y0; y < y1; ++y) {
    const int j = s.row[y];
    const uint32_t wy = s.rowFrac[y];
    const int upper = wy < 256 ? HeldAcross(s, c, j, x0, x1, -1) : -1;
    const int lower = wy > 0 ? HeldAcross(s, c, j + down, x0, x1, upper) : -1;
    uint32_t* to = out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + x0;
    const uint16_t w = static_cast<uint16_t>(wy), w0 = static_cast<uint16_t>(256 - wy);
    const U16x16 wb = {w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w};
    const U16x16 wa = {w0, w0, w0, w0, w0, w0, w0, w0, w0, w0, w0, w0, w0, w0, w0, w0};
    for (int x = 0, k = 0; x < n; x += kChunk, ++k) {
      const bool litUpper = upper >= 0 && s.acrossLit[upper][k], litLower = lower >= 0 && s.acrossLit[lower][k];
      const int m = std::min(kChunk, n - x);
      if (!litUpper && !litLower) {
        std::fill(to + x, to + x + m, 0u);
        continue;
      }
      const uint32_t* a = litUpper ? s.across[upper].data() + x : kBlackChunk;
      const uint32_t* b = litLower ? s.across[lower].data() + x : kBlackChunk;
      if (m == kChunk) {
        MixChunkDown(a, b, wa, wb, to + x, swapRedBlue);
        continue;
      }
      for (int i = 0; i < m; ++i) {
        const uint32_t p = Mix(a[i], b[i], wy);
        to[x + i] = swapRedBlue ? SwapRedBlue(p) : p;
      }
    }
  }
}

void CopyCanvasArea(const Canvas& c, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY,
                    bool swapRedBlue) {
  const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
  const int x1 = std::min(area.x + area.w, c.width), y1 = std::min(area.y + area.h, c.height);
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* from = c.pixels.data() + static_cast<size_t>(y) * c.width + x0;
    uint32_t* to = out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + x0;
    if (!swapRedBlue) {
      std::copy(from, from + (x1 - x0), to);
      continue;
    }
    for (int i = 0; i < x1 - x0; ++i) to[i] = SwapRedBlue(from[i]);
  }
}
