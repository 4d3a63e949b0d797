// Bilinear scaling of the canvas by regions, with 8-bit weights.
#include "platform/canvas_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

}  // namespace

void PrepareScaler(CanvasScaler& s, int srcW, int srcH, int dstW, int dstH) {
  if (s.srcW == srcW && s.srcH == srcH && s.dstW == dstW && s.dstH == dstH) return;
  s.srcW = srcW, s.srcH = srcH, s.dstW = dstW, s.dstH = dstH;
  Prepare(srcW, dstW, s.col, s.colFrac);
  Prepare(srcH, dstH, s.row, s.rowFrac);
  s.firstOut.assign(static_cast<size_t>(std::max(0, srcW)) + 1, dstW);
  for (int j = 0, x = 0; j <= srcW; ++j) {  // col never decreases
    while (x < dstW && s.col[x] < j) ++x;
    s.firstOut[j] = x;
  }
}

CanvasRect ScaledArea(const CanvasScaler& s, const CanvasRect& changed) {
  const double sx = static_cast<double>(s.dstW) / s.srcW, sy = static_cast<double>(s.dstH) / s.srcH;
  const int x0 = std::max(0, static_cast<int>(std::floor((changed.x - 1) * sx)));
  const int y0 = std::max(0, static_cast<int>(std::floor((changed.y - 1) * sy)));
  const int x1 = std::min(s.dstW, static_cast<int>(std::ceil((changed.x + changed.w + 1) * sx)));
  const int y1 = std::min(s.dstH, static_cast<int>(std::ceil((changed.y + changed.h + 1) * sy)));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void ScaleCanvasArea(const CanvasScaler& s, const Canvas& c, const CanvasRect& area, uint32_t* out, int pitch,
                     int outX, int outY, bool swapRedBlue) {
  if (c.width != s.srcW || c.height != s.srcH) return;
  // Most of the picture is black, even at full load: each output row is
  // cleared first, the two source rows it mixes are looked through eight
  // columns at a time, and only the output pixels that read a block with a
  // lit pixel are mixed.
  constexpr int kBlock = 8;
  const int x0 = std::max(0, area.x);
  const int x1 = std::min(area.x + area.w, s.dstW), y1 = std::min(area.y + area.h, s.dstH);
  if (x0 >= x1) return;
  const int step = c.width > 1 ? 1 : 0;
  const int s0 = s.col[x0], s1 = s.col[x1 - 1] + step;  // the source columns read
  for (int y = std::max(0, area.y); y < y1; ++y) {
    const uint32_t* top = c.pixels.data() + static_cast<size_t>(s.row[y]) * c.width;
    const uint32_t* below = s.srcH > 1 ? top + c.width : top;
    const uint32_t wy = s.rowFrac[y];
    uint32_t* to = out + static_cast<ptrdiff_t>(outY + y) * pitch + outX;
    std::fill(to + x0, to + x1, 0u);
    int done = x0;  // output pixels before this are written
    for (int i = s0; i <= s1; i += kBlock) {
      const int n = std::min(kBlock, s1 + 1 - i);
      uint32_t any = 0;
      if (n == kBlock) {
        for (int k = 0; k < kBlock; ++k) any |= top[i + k] | below[i + k];
      } else {
        for (int k = 0; k < n; ++k) any |= top[i + k] | below[i + k];
      }
      if (!any) continue;
      // The output pixels whose left or right source column lies in the block.
      const int from = std::max(done, s.firstOut[std::max(0, i - step)]), end = std::min(x1, s.firstOut[i + n]);
      for (int x = from; x < end; ++x) {
        const int j = s.col[x];
        const uint32_t a = top[j], b = top[j + step], d = below[j], e = below[j + step];
        if ((a | b | d | e) == 0) continue;
        // Four equal pixels need no mixing.
        uint32_t p = (a == b && d == e && a == d) ? a : Mix(Mix(a, b, s.colFrac[x]), Mix(d, e, s.colFrac[x]), wy);
        if (swapRedBlue) p = (p & 0xFF00) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
        to[x] = p;
      }
      done = std::max(done, end);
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
    for (int i = 0; i < x1 - x0; ++i) {
      const uint32_t p = from[i];
      to[i] = (p & 0xFF00) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
    }
  }
}
