// The beam looks, drawn by regions from the plain scaled picture.
#include "platform/beam_look.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr int kBandRows = 64;      // the halo is drawn in bands of rows to keep its scratch small
constexpr uint64_t kGlowGain = 2;  // the halo next to a line is about 0.45 of the line's colour
constexpr int kLargestGlowRadius = 64;  // pictures up to 32,000 pixels high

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

// Two box passes of radius r along n values (beyond the ends count as 0);
// the second only for the count values from `from` on, written to out.
void TentAcross(const int32_t* in, int32_t* mid, int n, int r, int from, int count, int32_t* out) {
  int32_t sum = 0;
  for (int i = 0; i <= std::min(r, n - 1); ++i) sum += in[i];
  for (int i = 0; i < n; ++i) {
    mid[i] = sum;
    if (i + r + 1 < n) sum += in[i + r + 1];
    if (i - r >= 0) sum -= in[i - r];
  }
  sum = 0;
  for (int i = std::max(0, from - r); i <= std::min(from + r, n - 1); ++i) sum += mid[i];
  for (int i = from; i < from + count; ++i) {
    out[i - from] = sum;
    if (i + r + 1 < n) sum += mid[i + r + 1];
    if (i - r >= 0) sum -= mid[i - r];
  }
}

// One box pass of radius r down the columns of a w x h block of one channel, all columns at
// once; only rows from..to-1 of the result are written (to out row 0 on).
void BoxPassDown(const int32_t* in, int32_t* out, int w, int h, int r, int from, int to, int32_t* sum) {
  const size_t row = static_cast<size_t>(w);
  std::fill(sum, sum + row, 0);
  for (int y = 0; y <= std::min(from + r, h - 1); ++y)
    if (y >= from - r)
      for (size_t i = 0; i < row; ++i) sum[i] += in[y * row + i];
  for (int y = from; y < to; ++y) {
    std::copy(sum, sum + row, out + (y - from) * row);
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

// One row of the glow look: the lit pixels plus their halo (glow * gain >> 22
// per channel), each channel at most 255. Written so that it vectorises.
void AddGlowRow(const uint32_t* __restrict lit, const int32_t* __restrict red, const int32_t* __restrict green,
                const int32_t* __restrict blue, uint32_t gain, int n, uint32_t* __restrict to, bool swap) {
  const int redShift = swap ? 16 : 0, blueShift = swap ? 0 : 16;
  for (int x = 0; x < n; ++x) {
    const uint32_t p = lit[x];
    const uint32_t r = std::min((p & 0xFF) + (static_cast<uint32_t>(red[x]) * gain >> 22), 255u);
    const uint32_t g = std::min((p >> 8 & 0xFF) + (static_cast<uint32_t>(green[x]) * gain >> 22), 255u);
    const uint32_t b = std::min((p >> 16 & 0xFF) + (static_cast<uint32_t>(blue[x]) * gain >> 22), 255u);
    to[x] = r << redShift | g << 8 | b << blueShift;
  }
}

// Bright plus the halo: the bright picture blurred by a box filter of radius r
// applied twice each way (a tent reaching 2r), added channel by channel. Each
// colour channel has its own plane so that the passes run over plain rows.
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
  // Across: every row of e, kept only for the area's columns. Two box passes
  // make a tent of weights 2r+1-|k| out to |k| = 2r; most of a row is black,
  // so each lit pixel spreads its tent instead of every pixel summing one.
  const size_t across = static_cast<size_t>(area.w) * e.h, down = static_cast<size_t>(area.w) * area.h;
  std::vector<int32_t>& h = b.planes[0];
  std::vector<int32_t>& v = b.planes[1];
  h.assign(3 * across, 0);
  v.resize(3 * (down + across) + std::max(area.w, 2 * (e.w + 4 * r)));
  int32_t tent[4 * kLargestGlowRadius + 1];
  for (int k = -2 * r; k <= 2 * r; ++k) tent[k + 2 * r] = 2 * r + 1 - std::abs(k);
  int32_t* line = v.data() + 3 * (down + across);
  for (int y = 0; y < e.h; ++y) {
    const uint32_t* lit = b.bright.data() + static_cast<size_t>(y) * e.w;
    const int count = static_cast<int>(std::count_if(lit, lit + e.w, [](uint32_t p) { return p != 0; }));
    if (count * (4 * r + 1) > 2 * e.w) {
      // A busy row: running sums cost less than spreading every lit pixel.
      for (int c = 0; c < 3; ++c) {
        int32_t* row = h.data() + c * across + static_cast<size_t>(y) * area.w;
        // 2r zeros each side: the tent then runs past the ends as spreading does.
        std::fill(line, line + 2 * r, 0);
        std::fill(line + 2 * r + e.w, line + 4 * r + e.w, 0);
        for (int x = 0; x < e.w; ++x) line[2 * r + x] = lit[x] >> (8 * c) & 0xFF;
        TentAcross(line, line + e.w + 4 * r, e.w + 4 * r, r, area.x - e.x + 2 * r, area.w, row);
      }
      continue;
    }
    for (int x = 0; count && x < e.w; ++x) {
      const uint32_t p = lit[x];
      if (!p) continue;
      const int from = std::max(area.x, e.x + x - 2 * r), to = std::min(area.x + area.w, e.x + x + 2 * r + 1);
      const int32_t* weight = tent + (from - (e.x + x) + 2 * r);
      for (int c = 0; c < 3; ++c) {
        const int32_t value = p >> (8 * c) & 0xFF;
        if (!value) continue;
        int32_t* row = h.data() + c * across + static_cast<size_t>(y) * area.w - area.x;
        for (int t = from; t < to; ++t) row[t] += value * weight[t - from];
      }
    }
  }
  const int skip = area.x - e.x;
  // Down: the first pass over every row, the second only for the area's rows.
  int32_t* first = v.data() + 3 * down;
  int32_t* sum = first + across;
  for (int c = 0; c < 3; ++c) {
    BoxPassDown(h.data() + c * across, first, area.w, e.h, r, 0, e.h, sum);
    BoxPassDown(first, v.data() + c * down, area.w, e.h, r, area.y - e.y, area.y - e.y + area.h, sum);
  }
  // glow * gain >> 22 stays below 2^32: glow is at most 255 * side^4.
  const uint32_t side = 2 * r + 1;
  const uint32_t gain = static_cast<uint32_t>((kGlowGain << 22) / (side * side * side * side));
  for (int y = 0; y < area.h; ++y) {
    const size_t at = static_cast<size_t>(y) * area.w;
    AddGlowRow(b.bright.data() + static_cast<size_t>(y + area.y - e.y) * e.w + skip, v.data() + at,
               v.data() + down + at, v.data() + 2 * down + at, gain, area.w,
               out + static_cast<ptrdiff_t>(outY + area.y + y) * pitch + outX + area.x, swap);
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

int GlowRadius(int beamWidth) { return std::min(2 * beamWidth, kLargestGlowRadius); }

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
  std::vector<CanvasRect> areas = TakeDirtyRects(b.tiles);
  // The halo reads 2r around every area, in bands: many small areas read far
  // more than the picture holds, and the whole picture in one piece costs less.
  if (b.look == BeamLook::kGlow && areas.size() > 1) {
    const int64_t margin = 4 * int64_t{GlowRadius(b.beam)};
    const int64_t whole = int64_t{b.width} * (b.height + margin * ((b.height + kBandRows - 1) / kBandRows));
    int64_t cost = 0;
    for (const CanvasRect& a : areas) {
      cost += (a.w + margin) * (a.h + margin * ((a.h + kBandRows - 1) / kBandRows));
      if (cost >= whole) return {CanvasRect{0, 0, b.width, b.height}};
    }
  }
  return areas;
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
