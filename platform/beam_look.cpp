// The beam looks, drawn by regions from the plain scaled picture.
#include "platform/beam_look.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr int kBandRows = 64;      // the halo is drawn in bands of rows to keep its scratch small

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

// The halo is built at low resolution: the plain picture summed over cells of
// block x block pixels (kept up to date with plain), blurred over the cells
// with the weights 1 2 3 2 1 each way (two box passes of one cell), and added
// to the bright picture with bilinear upsampling. The cells hold a pixel's
// three colour channels in one 64-bit word, 21 bits each (at most 255 *
// block^2 * 81 per channel before the gain). Sums are exact integers and the
// cells are fixed to the picture, so the order of the work never changes a
// pixel and any area can be drawn alone.
constexpr int kPackedShift = 21;
constexpr uint64_t kPackedMask = (uint64_t{1} << kPackedShift) - 1;
constexpr int kCellBorder = 3;  // zero cells around the picture: the blur and the upsampling read past its edge
constexpr int kBlur[5] = {1, 2, 3, 2, 1};
// The halo next to a line is about 0.4 of the line's colour: a line lights
// block pixels per cell, the blur's middle weight is 27, and a channel is
// (sum * gain) >> 16 with gain = kGlowGain / block (for a picture at its
// canvas's scale).
constexpr uint64_t kGlowGain = 1019;  // 0.42 * 65536 / 27

inline uint64_t Split21(uint32_t p) {
  return (p & 0xFF) | uint64_t{p >> 8 & 0xFF} << kPackedShift | uint64_t{p >> 16 & 0xFF} << 2 * kPackedShift;
}

inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The cell whose centre lies at or left of (above) pixel x's centre: the
// first of the two cells the upsampling mixes for x.
inline int CellBefore(int x, int block) { return FloorDiv(2 * x + 1 - block, 2 * block); }

inline uint64_t* CellRow(BeamPicture& b, int cy) {
  return b.cells.data() + static_cast<size_t>(cy + kCellBorder) * b.cellsW + kCellBorder;
}

// Sums plain over the cells that area (picture coordinates) touches.
void UpdateCells(BeamPicture& b, const CanvasRect& area) {
  const int f = b.block;
  const int cx0 = area.x / f, cx1 = (area.x + area.w - 1) / f;
  const int cy0 = area.y / f, cy1 = (area.y + area.h - 1) / f;
  const int x0 = cx0 * f, x1 = std::min(b.width, (cx1 + 1) * f);
  constexpr int kRun = 8;
  for (int cy = cy0; cy <= cy1; ++cy) {
    uint64_t* cells = CellRow(b, cy);
    std::fill(cells + cx0, cells + cx1 + 1, uint64_t{0});
    for (int y = cy * f; y < std::min(b.height, cy * f + f); ++y) {
      const uint32_t* row = b.plain.data() + static_cast<size_t>(y) * b.width;
      for (int run = x0; run < x1; run += kRun) {
        const int end = std::min(x1, run + kRun);
        uint32_t any = 0;
        for (int x = run; x < end; ++x) any |= row[x];
        if (!any) continue;
        for (int x = run; x < end; ++x)
          if (row[x]) cells[x / f] += Split21(row[x]);
      }
    }
  }
}

// Per byte, the larger of a and b into a, n pixels.
void MaxInto(uint32_t* __restrict a, const uint32_t* __restrict b, int n) {
  uint8_t* x = reinterpret_cast<uint8_t*>(a);
  const uint8_t* y = reinterpret_cast<const uint8_t*>(b);
  for (int i = 0; i < 4 * n; ++i) x[i] = std::max(x[i], y[i]);
}

// Bright's row y over columns x0 .. x0+n-1 (inside the picture), gathered
// from plain: the largest of the beam x beam square, channel by channel.
const uint32_t* BrightRow(BeamPicture& b, int y, int x0, int n) {
  const uint32_t* plainRow = b.plain.data() + static_cast<size_t>(y) * b.width;
  if (b.beam == 1) return plainRow + x0;
  const int a0 = b.beam / 2, a1 = (b.beam - 1) / 2;  // reads rows and columns from -a0 to +a1
  const int c0 = std::max(0, x0 - a0), c1 = std::min(b.width, x0 + n + a1);
  b.column.assign(plainRow + c0, plainRow + c1);  // the rows' largest, column by column
  for (int yy = std::max(0, y - a0); yy <= std::min(b.height - 1, y + a1); ++yy)
    if (yy != y) MaxInto(b.column.data(), b.plain.data() + static_cast<size_t>(yy) * b.width + c0, c1 - c0);
  b.bright.assign(static_cast<size_t>(n), 0u);
  for (int dx = -a0; dx <= a1; ++dx) {
    const int from = std::max(x0, c0 - dx), to = std::min(x0 + n, c1 - dx);
    if (from < to) MaxInto(b.bright.data() + (from - x0), b.column.data() + (from + dx - c0), to - from);
  }
  return b.bright.data();
}

// Bright plus the halo over one band of rows.
void DrawGlowBand(BeamPicture& b, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY, bool swap) {
  const int f = b.block;
  int shift = 2;  // 4 * block^2, the upsampling's weights together, is 1 << shift
  while ((1 << shift) < 4 * f * f) ++shift;
  // A picture scaled up from its canvas draws a line over about as many plain
  // pixels as the scale: the gain shrinks with it, so the halo stays as bright.
  const int spread = std::max(1, (b.height + b.srcH / 2) / std::max(1, b.srcH));
  const uint64_t gain = kGlowGain / static_cast<uint64_t>(f * spread);
  // The cells the upsampling reads, and the blur's rows around them.
  const int cx0 = CellBefore(area.x, f), cx1 = CellBefore(area.x + area.w - 1, f) + 1;
  const int cy0 = CellBefore(area.y, f), cy1 = CellBefore(area.y + area.h - 1, f) + 1;
  const int nx = cx1 - cx0 + 1, ny = cy1 - cy0 + 1;
  b.across.resize(static_cast<size_t>(ny + 4) * nx);
  b.acrossLit.assign(static_cast<size_t>(ny + 4), 0);
  for (int cy = cy0 - 2; cy <= cy1 + 2; ++cy) {
    const uint64_t* cells = CellRow(b, cy);
    uint64_t any = 0;
    for (int i = cx0 - 2; i <= cx1 + 2; ++i) any |= cells[i];
    if (!any) continue;
    b.acrossLit[cy - (cy0 - 2)] = 1;
    uint64_t* to = b.across.data() + static_cast<size_t>(cy - (cy0 - 2)) * nx;
    for (int i = 0; i < nx; ++i) {
      const uint64_t* c = cells + cx0 + i - 2;
      to[i] = c[0] + 2 * c[1] + 3 * c[2] + 2 * c[3] + c[4];
    }
  }
  b.halo.assign(static_cast<size_t>(ny) * nx, 0u);
  b.haloLit.assign(static_cast<size_t>(ny), 0);
  b.sums.resize(static_cast<size_t>(nx));
  for (int j = 0; j < ny; ++j) {
    uint64_t* sum = b.sums.data();
    bool lit = false;
    for (int k = 0; k < 5; ++k) {
      if (!b.acrossLit[j + k]) continue;
      const uint64_t* row = b.across.data() + static_cast<size_t>(j + k) * nx;
      if (!lit) std::fill(sum, sum + nx, uint64_t{0});
      lit = true;
      for (int i = 0; i < nx; ++i) sum[i] += kBlur[k] * row[i];
    }
    if (!lit) continue;
    b.haloLit[j] = 1;
    uint32_t* h = b.halo.data() + static_cast<size_t>(j) * nx;
    for (int i = 0; i < nx; ++i) {
      const uint64_t s = sum[i];
      if (!s) continue;
      const uint32_t red = static_cast<uint32_t>(std::min<uint64_t>(((s & kPackedMask) * gain) >> 16, 255));
      const uint32_t green =
          static_cast<uint32_t>(std::min<uint64_t>(((s >> kPackedShift & kPackedMask) * gain) >> 16, 255));
      const uint32_t blue =
          static_cast<uint32_t>(std::min<uint64_t>(((s >> 2 * kPackedShift & kPackedMask) * gain) >> 16, 255));
      h[i] = red | green << 8 | blue << 16;
    }
  }
  // Upsampling: a cell row mixed across into 16-bit channels at every pixel
  // of the band (two such rows kept, the band's rows go down), then for each
  // pixel row the two cell rows around it mixed down and added to bright.
  // Strips of kStrip pixels where both cell rows are dark take bright alone.
  constexpr int kStrip = 32;
  const int strips = (area.w + kStrip - 1) / kStrip;
  b.up.resize(static_cast<size_t>(8) * area.w);
  b.upLit.resize(static_cast<size_t>(2) * strips);
  b.glowRow.resize(static_cast<size_t>(area.w));
  int upRow[2] = {-1, -1};  // the cell row (from cy0) each half of b.up holds
  auto upsampled = [&](int j) -> const uint16_t* {
    uint16_t* u = b.up.data() + static_cast<size_t>(j & 1) * 4 * area.w;
    if (upRow[j & 1] == j) return u;
    upRow[j & 1] = j;
    const uint32_t* h = b.halo.data() + static_cast<size_t>(j) * nx;
    uint8_t* stripLit = b.upLit.data() + static_cast<size_t>(j & 1) * strips;
    std::fill(stripLit, stripLit + strips, uint8_t{0});
    if (!b.haloLit[j]) {  // a dark cell row beside a lit one: its strips are read as zeros, not as an older row
      std::fill(u, u + 4 * area.w, uint16_t{0});
      return u;
    }
    uint16_t* at = u - 4 * area.x;
    for (int i = 0; i + 1 < nx; ++i) {
      const int left = (cx0 + i) * f + f / 2;  // the first pixel mixing cells i and i+1
      const int x0 = std::max(area.x, left), x1 = std::min(area.x + area.w, left + f);
      if (x0 >= x1) continue;
      if ((h[i] | h[i + 1]) == 0) {
        std::fill(at + 4 * x0, at + 4 * x1, uint16_t{0});
        continue;
      }
      for (int k = (x0 - area.x) / kStrip; k <= (x1 - 1 - area.x) / kStrip; ++k) stripLit[k] = 1;
      for (int c = 0; c < 4; ++c) {
        const int v0 = h[i] >> (8 * c) & 0xFF, v1 = h[i + 1] >> (8 * c) & 0xFF;
        for (int x = x0; x < x1; ++x) {
          const int t = 2 * (x - left) + 1;
          at[4 * x + c] = static_cast<uint16_t>(v0 * (2 * f - t) + v1 * t);
        }
      }
    }
    return u;
  };
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int cy = CellBefore(y, f), ty = 2 * y + 1 - f - 2 * f * cy;
    const int j = cy - cy0;
    const uint32_t* bright = BrightRow(b, y, area.x, area.w);
    uint32_t* to = out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + area.x;
    if (!b.haloLit[j] && !b.haloLit[j + 1]) {
      WriteRow(bright, area.w, to, swap);
      continue;
    }
    const uint16_t* u0 = upsampled(j);
    const uint16_t* u1 = upsampled(j + 1);
    const uint8_t* lit0 = b.upLit.data() + static_cast<size_t>(j & 1) * strips;
    const uint8_t* lit1 = b.upLit.data() + static_cast<size_t>((j + 1) & 1) * strips;
    const uint16_t w0 = static_cast<uint16_t>(2 * f - ty), w1 = static_cast<uint16_t>(ty);
    const uint8_t* lit = reinterpret_cast<const uint8_t*>(bright);
    uint8_t* sum = reinterpret_cast<uint8_t*>(b.glowRow.data());
    for (int k = 0; k < strips; ++k) {
      const int x0 = k * kStrip, n = std::min(area.w, x0 + kStrip) - x0;
      if (!lit0[k] && !lit1[k]) {
        WriteRow(bright + x0, n, to + x0, swap);
        continue;
      }
      for (int i = 4 * x0; i < 4 * (x0 + n); ++i) {
        const uint16_t halo = static_cast<uint16_t>(w0 * u0[i] + w1 * u1[i]) >> shift;
        const uint16_t v = static_cast<uint16_t>(lit[i] + halo);
        sum[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
      }
      WriteRow(b.glowRow.data() + x0, n, to + x0, swap);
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

int GlowBlock(int beamWidth) {
  // 4 pixels up to 2000-pixel-high pictures, 8 above: the halo keeps about
  // the same size against the picture, and the upsampling's weights fit 16
  // bits per channel.
  return beamWidth >= 3 ? 8 : 4;
}

int GlowReach(int beamWidth) { return 7 * GlowBlock(beamWidth) / 2 - 1; }

int BeamReach(BeamLook look, int beamWidth) {
  switch (look) {
    case BeamLook::kThin: return 0;
    case BeamLook::kBright: return beamWidth / 2;
    case BeamLook::kGlow: return std::max(beamWidth / 2, GlowReach(beamWidth));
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
  b.cells.clear();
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
  // Glow's cells follow the beam width, which the caller may set after preparing.
  bool newCells = false;
  if (b.look == BeamLook::kGlow && (b.block != GlowBlock(b.beam) || b.cells.empty())) {
    b.block = GlowBlock(b.beam);
    b.cellsW = (b.width + b.block - 1) / b.block + 2 * kCellBorder;
    const int cellsH = (b.height + b.block - 1) / b.block + 2 * kCellBorder;
    b.cells.assign(static_cast<size_t>(b.cellsW) * cellsH, 0);
    newCells = true;
  }
  for (const CanvasRect& r : changed) {
    const CanvasRect a = Intersect(exact ? r : ScaledArea(b.scaler, r), b.width, b.height);
    if (a.w <= 0 || a.h <= 0) continue;
    if (exact)
      CopyCanvasArea(c, a, b.plain.data(), b.width, 0, 0, false);
    else
      ScaleCanvasArea(b.scaler, c, a, b.plain.data(), b.width, 0, 0, false);
    if (b.look == BeamLook::kGlow && !newCells) UpdateCells(b, a);
    MarkCanvasDirty(b.tiles, int64_t{a.x} - b.reach, int64_t{a.y} - b.reach, int64_t{a.x} + a.w - 1 + b.reach,
                    int64_t{a.y} + a.h - 1 + b.reach);
  }
  if (newCells) {
    UpdateCells(b, CanvasRect{0, 0, b.width, b.height});
    TakeDirtyRects(b.tiles);
    return {CanvasRect{0, 0, b.width, b.height}};
  }
  std::vector<CanvasRect> areas = TakeDirtyRects(b.tiles);
  // The halo reads its cells around every area, band by band: many small
  // areas read far more than the picture holds, and the whole picture in one
  // piece costs less.
  if (b.look == BeamLook::kGlow && areas.size() > 1) {
    const int64_t margin = 4 * int64_t{b.block};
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
