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
  if (b.beam == 1) {  // one-pixel beams: the plain picture itself
    for (int y = 0; y < area.h; ++y) {
      const uint32_t* row = b.plain.data() + static_cast<size_t>(area.y + y) * b.width + area.x;
      std::copy(row, row + area.w, dst + static_cast<size_t>(y) * area.w);
    }
    return;
  }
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

// The halo's sums keep a pixel's three colour channels in 64-bit words, so
// that every pass adds whole words: all three in one word, 21 bits each, while
// the largest sum (255 * side^4, side = 2r + 1) fits in 21 bits (r up to 4:
// pictures up to 2000 pixels high), else one word per channel. A strip's row
// holds kStrip sums of each word in turn.
constexpr int kStrip = 32;  // columns of the halo summed at once
constexpr int kPackedShift = 21;
constexpr uint64_t kPackedMask = (uint64_t{1} << kPackedShift) - 1;

bool HaloFitsOneWord(int r) {
  const uint64_t side = 2 * static_cast<uint64_t>(r) + 1;
  return 255 * side * side * side * side <= kPackedMask;
}

template <int kWords>
struct HaloWords;

template <>
struct HaloWords<1> {
  using Product = uint32_t;  // glow * gain stays below 2^31: glow is at most 255 * side^4
  static void Split(uint32_t p, uint64_t* w) {
    w[0] = (p & 0xFF) | uint64_t{p >> 8 & 0xFF} << kPackedShift | uint64_t{p >> 16 & 0xFF} << 2 * kPackedShift;
  }
  static uint64_t Channel(const uint64_t* sums, int x, int c) { return sums[x] >> (kPackedShift * c) & kPackedMask; }
  static bool Dark(const uint64_t* sums, int x) { return sums[x] == 0; }
};

template <>
struct HaloWords<3> {
  using Product = uint64_t;
  static void Split(uint32_t p, uint64_t* w) { w[0] = p & 0xFF, w[1] = p >> 8 & 0xFF, w[2] = p >> 16 & 0xFF; }
  static uint64_t Channel(const uint64_t* sums, int x, int c) { return sums[c * kStrip + x]; }
  static bool Dark(const uint64_t* sums, int x) { return (sums[x] | sums[kStrip + x] | sums[2 * kStrip + x]) == 0; }
};

inline void AddRow(uint64_t* __restrict sum, const uint64_t* __restrict row, int n) {
  for (int i = 0; i < n; ++i) sum[i] += row[i];
}

inline void SubtractRow(uint64_t* __restrict sum, const uint64_t* __restrict row, int n) {
  for (int i = 0; i < n; ++i) sum[i] -= row[i];
}

// The halo of one band over the bright picture of e (the band widened by 2r,
// cut to the picture): each lit pixel spreads a tent of weights 2r+1-|k| out to
// |k| = 2r along its row, and two box passes of radius r run down the columns
// (the first over e's rows, as the picture ends there). Strips of kStrip
// columns out of reach of any lit pixel are black; rows of a strip whose sums
// are all zero are skipped and give black. Sums are exact integers, so the
// order of the work does not change a pixel.
template <int kWords>
void DrawHaloBand(BeamPicture& b, const CanvasRect& area, const CanvasRect& e, int r, uint32_t* out, int pitch,
                  int outX, int outY, bool swap) {
  using Words = HaloWords<kWords>;
  using Product = typename Words::Product;
  constexpr int kRow = kWords * kStrip;
  int32_t tent[4 * kLargestGlowRadius + 1];
  for (int k = -2 * r; k <= 2 * r; ++k) tent[k + 2 * r] = 2 * r + 1 - std::abs(k);
  // Rows of the first pass down that the band's rows reach: fy0 .. fy1-1.
  const int fy0 = std::max(area.y - r, e.y), fy1 = std::min(area.y + area.h + r, e.y + e.h);
  b.sums.resize(static_cast<size_t>(e.h + (fy1 - fy0) + 1) * kRow);
  uint64_t* across = b.sums.data();
  uint64_t* first = across + static_cast<size_t>(e.h) * kRow;
  uint64_t* sum = first + static_cast<size_t>(fy1 - fy0) * kRow;
  b.litRows.resize(static_cast<size_t>(e.h + (fy1 - fy0)));
  uint8_t* acrossLit = b.litRows.data();
  uint8_t* firstLit = acrossLit + e.h;
  const uint64_t side = 2 * static_cast<uint64_t>(r) + 1;
  const Product gain = static_cast<Product>((kGlowGain << 22) / (side * side * side * side));
  const int redShift = swap ? 16 : 0, blueShift = swap ? 0 : 16;
  const uint32_t* litColumns = b.column.data() - e.x;
  for (int sx = area.x; sx < area.x + area.w; sx += kStrip) {
    const int sw = std::min(kStrip, area.x + area.w - sx);
    const int c0 = std::max(e.x, sx - 2 * r), c1 = std::min(e.x + e.w, sx + sw + 2 * r);
    uint32_t reached = 0;
    for (int x = c0; x < c1; ++x) reached |= litColumns[x];
    if (!reached) {
      for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* to = out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + sx;
        std::fill(to, to + sw, 0u);
      }
      continue;
    }
    // Across, every row of e: the tents of the lit pixels that reach the strip.
    for (int y = 0; y < e.h; ++y) {
      const uint32_t* lit = b.bright.data() + static_cast<size_t>(y) * e.w - e.x;
      uint32_t any = 0;
      for (int x = c0; x < c1; ++x) any |= lit[x];
      acrossLit[y] = any != 0;
      if (!any) continue;
      uint64_t* row = across + static_cast<size_t>(y) * kRow;
      std::fill(row, row + kRow, uint64_t{0});
      for (int x = c0; x < c1; ++x) {
        if (!lit[x]) continue;
        uint64_t words[kWords];
        Words::Split(lit[x], words);
        const int from = std::max(sx, x - 2 * r), to = std::min(sx + sw, x + 2 * r + 1);
        const int32_t* weight = tent + (from - x + 2 * r);
        for (int w = 0; w < kWords; ++w) {
          uint64_t* into = row + w * kStrip - sx;
          for (int t = from; t < to; ++t) into[t] += words[w] * static_cast<uint64_t>(weight[t - from]);
        }
      }
    }
    // Down, first pass: the across rows y-r .. y+r that lie in e. The row
    // leaving the window is taken off before the next is added, so no packed
    // channel ever holds more than a whole window's sum.
    std::fill(sum, sum + kRow, uint64_t{0});
    int litIn = 0;
    for (int y = std::max(e.y, fy0 - r); y <= std::min(e.y + e.h - 1, fy0 + r); ++y)
      if (acrossLit[y - e.y]) AddRow(sum, across + static_cast<size_t>(y - e.y) * kRow, kRow), ++litIn;
    for (int y = fy0; y < fy1; ++y) {
      firstLit[y - fy0] = litIn > 0;
      if (litIn) std::copy(sum, sum + kRow, first + static_cast<size_t>(y - fy0) * kRow);
      const int leaving = y - r, coming = y + r + 1;
      if (leaving >= e.y && acrossLit[leaving - e.y])
        SubtractRow(sum, across + static_cast<size_t>(leaving - e.y) * kRow, kRow), --litIn;
      if (coming < e.y + e.h && acrossLit[coming - e.y])
        AddRow(sum, across + static_cast<size_t>(coming - e.y) * kRow, kRow), ++litIn;
    }
    // Down, second pass over the first, and the band's rows written: the lit
    // pixels plus their halo (glow * gain >> 22 per channel), at most 255.
    std::fill(sum, sum + kRow, uint64_t{0});
    litIn = 0;
    for (int y = std::max(fy0, area.y - r); y <= std::min(fy1 - 1, area.y + r); ++y)
      if (firstLit[y - fy0]) AddRow(sum, first + static_cast<size_t>(y - fy0) * kRow, kRow), ++litIn;
    for (int y = area.y; y < area.y + area.h; ++y) {
      uint32_t* to = out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + sx;
      if (!litIn) {
        std::fill(to, to + sw, 0u);  // no halo: no lit pixel either
      } else {
        const uint32_t* lit = b.bright.data() + static_cast<size_t>(y - e.y) * e.w + (sx - e.x);
        for (int x = 0; x < sw; ++x) {
          const uint32_t p = lit[x];
          if (!p && Words::Dark(sum, x)) {  // most of a strip's row, even near lines
            to[x] = 0;
            continue;
          }
          const uint32_t red = static_cast<uint32_t>(std::min<Product>(
              (p & 0xFF) + (static_cast<Product>(Words::Channel(sum, x, 0)) * gain >> 22), 255));
          const uint32_t green = static_cast<uint32_t>(std::min<Product>(
              (p >> 8 & 0xFF) + (static_cast<Product>(Words::Channel(sum, x, 1)) * gain >> 22), 255));
          const uint32_t blue = static_cast<uint32_t>(std::min<Product>(
              (p >> 16 & 0xFF) + (static_cast<Product>(Words::Channel(sum, x, 2)) * gain >> 22), 255));
          to[x] = red << redShift | green << 8 | blue << blueShift;
        }
      }
      const int leaving = y - r, coming = y + r + 1;
      if (leaving >= fy0 && firstLit[leaving - fy0])
        SubtractRow(sum, first + static_cast<size_t>(leaving - fy0) * kRow, kRow), --litIn;
      if (coming < fy1 && firstLit[coming - fy0])
        AddRow(sum, first + static_cast<size_t>(coming - fy0) * kRow, kRow), ++litIn;
    }
  }
}

// Bright plus the halo: the bright picture blurred by a box filter of radius r
// applied twice each way (a tent reaching 2r), added channel by channel.
void DrawGlowBand(BeamPicture& b, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY, bool swap) {
  const int r = GlowRadius(b.beam);
  const CanvasRect e = Intersect({area.x - 2 * r, area.y - 2 * r, area.w + 4 * r, area.h + 4 * r}, b.width, b.height);
  b.bright.resize(static_cast<size_t>(e.w) * e.h);
  BrightArea(b, e, b.bright.data());
  // Which columns of e hold a lit pixel in any row.
  b.column.assign(static_cast<size_t>(e.w), 0u);
  for (int y = 0; y < e.h; ++y) {
    const uint32_t* lit = b.bright.data() + static_cast<size_t>(y) * e.w;
    for (int x = 0; x < e.w; ++x) b.column[x] |= lit[x];
  }
  if (HaloFitsOneWord(r))
    DrawHaloBand<1>(b, area, e, r, out, pitch, outX, outY, swap);
  else
    DrawHaloBand<3>(b, area, e, r, out, pitch, outX, outY, swap);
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
