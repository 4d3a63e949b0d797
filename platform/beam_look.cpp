// The beam looks, drawn by regions from the plain scaled picture.
#include "platform/beam_look.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace {

constexpr int kBandRows = 64;      // the halo is drawn in bands of rows to keep its scratch small
constexpr uint64_t kGlowGain = 2;  // the halo next to a line is about 0.45 of the line's colour

inline uint32_t MaxRgb(uint32_t a, uint32_t b) {
  return std::max(a & 0xFFu, b & 0xFFu) | std::max(a & 0xFF00u, b & 0xFF00u) | std::max(a & 0xFF0000u, b & 0xFF0000u);
}

inline uint32_t SwapRedBlue(uint32_t p) { return (p & 0xFF00) | (p & 0xFF) << 16 | (p >> 16 & 0xFF); }

CanvasRect Intersect(const CanvasRect& r, int width, int height) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A lit plain pixel lights the beam x beam square from -(beam-1)/2 to beam/2
// around it, so bright(x) is the largest of plain over x-beam/2 .. x+(beam-1)/2
// in both directions, per colour channel. Writes area (clipped) into dst,
// area.w wide. Most of the picture is black: the lit pixels are found by
// runs and spread into the black output, instead of gathering at every pixel.
void BrightArea(BeamPicture& b, const CanvasRect& area, uint32_t* dst) {
  const int a0 = -(b.beam / 2), a1 = (b.beam - 1) / 2;
  std::fill(dst, dst + static_cast<size_t>(area.w) * area.h, 0u);
  constexpr int kRun = 8;
  const int x0 = std::max(0, area.x - a1), x1 = std::min(b.width, area.x + area.w - a0);
  const int y0 = std::max(0, area.y - a1), y1 = std::min(b.height, area.y + area.h - a0);
  for (int sy = y0; sy < y1; ++sy) {
    const uint32_t* row = b.plain.data() + static_cast<size_t>(sy) * b.width;
    const int ty0 = std::max(area.y, sy - a1), ty1 = std::min(area.y + area.h - 1, sy - a0);
    for (int run = x0; run < x1; run += kRun) {
      const int end = std::min(x1, run + kRun);
      uint32_t any = 0;
      for (int sx = run; sx < end; ++sx) any |= row[sx];
      if (!any) continue;
      for (int sx = run; sx < end; ++sx) {
        const uint32_t p = row[sx];
        if (!p) continue;
        const int tx0 = std::max(area.x, sx - a1), tx1 = std::min(area.x + area.w - 1, sx - a0);
        for (int ty = ty0; ty <= ty1; ++ty) {
          uint32_t* out = dst + static_cast<size_t>(ty - area.y) * area.w - area.x;
          for (int tx = tx0; tx <= tx1; ++tx) out[tx] = MaxRgb(out[tx], p);
        }
      }
    }
  }
}

// One box pass of radius r along a line of n values (three channels side by
// side, `stride` apart between neighbours); values beyond the ends count as 0.
void BoxPass(const int32_t* in, int32_t* out, int n, ptrdiff_t stride, int r) {
  for (int c = 0; c < 3; ++c) {
    int32_t sum = 0;
    for (int i = 0; i <= std::min(r, n - 1); ++i) sum += in[i * stride + c];
    for (int i = 0; i < n; ++i) {
      out[i * stride + c] = sum;
      if (i + r + 1 < n) sum += in[(i + r + 1) * stride + c];
      if (i - r >= 0) sum -= in[(i - r) * stride + c];
    }
  }
}

// The same down the columns of a w x h block, all columns at once.
void BoxPassDown(const int32_t* in, int32_t* out, int w, int h, int r) {
  const size_t row = static_cast<size_t>(w) * 3;
  std::vector<int32_t> sum(row, 0);
  for (int y = 0; y <= std::min(r, h - 1); ++y)
    for (size_t i = 0; i < row; ++i) sum[i] += in[y * row + i];
  for (int y = 0; y < h; ++y) {
    std::copy(sum.begin(), sum.end(), out + y * row);
    if (y + r + 1 < h)
      for (size_t i = 0; i < row; ++i) sum[i] += in[(y + r + 1) * row + i];
    if (y - r >= 0)
      for (size_t i = 0; i < row; ++i) sum[i] -= in[(y - r) * row + i];
  }
}

void WriteRow(const uint32_t* from, int n, uint32_t* to, bool swapRedBlue) {
  if (!swapRedBlue) {
    std::copy(from, from + n, to);
    return;
  }
  for (int i = 0; i < n; ++i) to[i] = SwapRedBlue(from[i]);
}

void DrawBright(BeamPicture& b, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY, bool swap) {
  b.bright.resize(static_cast<size_t>(area.w) * area.h);
  BrightArea(b, area, b.bright.data());
  for (int y = 0; y < area.h; ++y)
    WriteRow(b.bright.data() + static_cast<size_t>(y) * area.w, area.w,
             out + static_cast<ptrdiff_t>(outY + area.y + y) * pitch + outX + area.x, swap);
}

// Bright plus the halo: the bright picture blurred by a box filter of radius r
// applied twice each way (a tent reaching 2r), added channel by channel.
void DrawGlowBand(BeamPicture& b, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY, bool swap) {
  const int r = GlowRadius(b.beam);
  const CanvasRect e = Intersect({area.x - 2 * r, area.y - 2 * r, area.w + 4 * r, area.h + 4 * r}, b.width, b.height);
  b.bright.resize(static_cast<size_t>(e.w) * e.h);
  BrightArea(b, e, b.bright.data());
  const bool dark = std::all_of(b.bright.begin(), b.bright.end(), [](uint32_t p) { return p == 0; });
  if (dark) {
    for (int y = area.y; y < area.y + area.h; ++y) {
      uint32_t* to = out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + area.x;
      std::fill(to, to + area.w, 0u);
    }
    return;
  }
  const size_t n = static_cast<size_t>(e.w) * e.h * 3;
  std::vector<int32_t>& p = b.planes[0];
  std::vector<int32_t>& q = b.planes[1];
  p.resize(n);
  q.resize(n);
  for (size_t i = 0; i < b.bright.size(); ++i) {
    const uint32_t v = b.bright[i];
    p[3 * i] = v & 0xFF, p[3 * i + 1] = v >> 8 & 0xFF, p[3 * i + 2] = v >> 16 & 0xFF;
  }
  for (int y = 0; y < e.h; ++y) {
    int32_t* rp = p.data() + static_cast<size_t>(y) * e.w * 3;
    int32_t* rq = q.data() + static_cast<size_t>(y) * e.w * 3;
    BoxPass(rp, rq, e.w, 3, r);
    BoxPass(rq, rp, e.w, 3, r);
  }
  BoxPassDown(p.data(), q.data(), e.w, e.h, r);
  BoxPassDown(q.data(), p.data(), e.w, e.h, r);
  const uint64_t side = 2 * static_cast<uint64_t>(r) + 1;
  const uint64_t scale = (kGlowGain << 32) / (side * side * side * side);
  for (int y = area.y; y < area.y + area.h; ++y) {
    const size_t at = static_cast<size_t>(y - e.y) * e.w + (area.x - e.x);
    const uint32_t* lit = b.bright.data() + at;
    const int32_t* glow = p.data() + at * 3;
    uint32_t* to = out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + area.x;
    for (int x = 0; x < area.w; ++x) {
      uint32_t px = 0;
      for (int c = 0; c < 3; ++c) {
        const uint64_t v = (lit[x] >> (8 * c) & 0xFF) + ((static_cast<uint64_t>(glow[3 * x + c]) * scale) >> 32);
        px |= static_cast<uint32_t>(std::min<uint64_t>(v, 255)) << (8 * c);
      }
      to[x] = swap ? SwapRedBlue(px) : px;
    }
  }
}

}  // namespace

const char* BeamLookName(BeamLook look) {
  switch (look) {
    case BeamLook::kThin: return "Thin";
    case BeamLook::kBright: return "Bright";
    case BeamLook::kGlow: return "Glow";
  }
  return "Thin";
}

BeamLook BeamLookFromName(std::string_view name, BeamLook fallback) {
  for (int i = 0; i < kBeamLooks; ++i) {
    const std::string_view known = BeamLookName(static_cast<BeamLook>(i));
    if (known.size() == name.size() &&
        std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return static_cast<BeamLook>(i);
  }
  return fallback;
}

int BeamWidth(int pictureHeight) { return std::max(1, (pictureHeight + 999) / 1000); }

int GlowRadius(int beamWidth) { return 2 * beamWidth; }

int BeamReach(BeamLook look, int beamWidth) {
  switch (look) {
    case BeamLook::kThin: return 0;
    case BeamLook::kBright: return beamWidth / 2;
    case BeamLook::kGlow: return beamWidth / 2 + 2 * GlowRadius(beamWidth);
  }
  return 0;
}

bool PrepareBeamPicture(BeamPicture& b, BeamLook look, const Canvas& c, int width, int height) {
  if (b.look == look && b.width == width && b.height == height && b.srcW == c.width && b.srcH == c.height &&
      !b.plain.empty())
    return false;
  b.look = look;
  b.width = std::max(0, width), b.height = std::max(0, height);
  b.srcW = c.width, b.srcH = c.height;
  b.beam = BeamWidth(b.height);
  b.reach = BeamReach(look, b.beam);
  b.plain.assign(static_cast<size_t>(b.width) * b.height, 0);
  if (b.width != c.width || b.height != c.height) PrepareScaler(b.scaler, c.width, c.height, b.width, b.height);
  b.tiles = Canvas{};
  b.tiles.width = b.width, b.tiles.height = b.height;
  b.tiles.tilesX = (b.width + kCanvasTile - 1) / kCanvasTile;
  b.tiles.tilesY = (b.height + kCanvasTile - 1) / kCanvasTile;
  b.tiles.dirtyTiles.assign(static_cast<size_t>(b.tiles.tilesX) * b.tiles.tilesY, 0);
  return true;
}

std::vector<CanvasRect> UpdateBeamPicture(BeamPicture& b, const Canvas& c, const std::vector<CanvasRect>& changed) {
  if (c.width != b.srcW || c.height != b.srcH || b.plain.empty()) return {};
  const bool exact = b.width == c.width && b.height == c.height;
  for (const CanvasRect& r : changed) {
    const CanvasRect a = Intersect(exact ? r : ScaledArea(b.scaler, r), b.width, b.height);
    if (a.w <= 0 || a.h <= 0) continue;
    if (exact)
      CopyCanvasArea(c, a, b.plain.data(), b.width, 0, 0, false);
    else
      ScaleCanvasArea(b.scaler, c, a, b.plain.data(), b.width, 0, 0, false);
    MarkCanvasDirty(b.tiles, int64_t{a.x} - b.reach, int64_t{a.y} - b.reach, int64_t{a.x} + a.w - 1 + b.reach,
                    int64_t{a.y} + a.h - 1 + b.reach);
  }
  return TakeDirtyRects(b.tiles);
}

void DrawBeamArea(BeamPicture& b, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY,
                  bool swapRedBlue) {
  const CanvasRect a = Intersect(area, b.width, b.height);
  if (a.w <= 0 || a.h <= 0) return;
  if (b.look == BeamLook::kThin) {
    for (int y = a.y; y < a.y + a.h; ++y)
      WriteRow(b.plain.data() + static_cast<size_t>(y) * b.width + a.x, a.w,
               out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + a.x, swapRedBlue);
    return;
  }
  for (int y = a.y; y < a.y + a.h; y += kBandRows) {
    const CanvasRect band{a.x, y, a.w, std::min(kBandRows, a.y + a.h - y)};
    if (b.look == BeamLook::kBright)
      DrawBright(b, band, out, pitch, outX, outY, swapRedBlue);
    else
      DrawGlowBand(b, band, out, pitch, outX, outY, swapRedBlue);
  }
}

std::vector<uint32_t> ShownPicture(const Canvas& c, BeamLook look, int width, int height) {
  std::vector<uint32_t> out(static_cast<size_t>(std::max(0, width)) * std::max(0, height), 0);
  if (out.empty() || c.width <= 0 || c.height <= 0) return out;
  BeamPicture b;
  PrepareBeamPicture(b, look, c, width, height);
  const std::vector<CanvasRect> areas = UpdateBeamPicture(b, c, {CanvasRect{0, 0, c.width, c.height}});
  for (const CanvasRect& a : areas) DrawBeamArea(b, a, out.data(), width, 0, 0, false);
  return out;
}
