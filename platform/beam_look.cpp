// The beam looks, drawn by regions from the plain scaled picture.
#include "platform/beam_look.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBandRows = 64;      // Bright is drawn in bands of rows to keep its scratch small

inline uint32_t MaxRgb(uint32_t a, uint32_t b) {
  return std::max(a & 0xFFu, b & 0xFFu) | std::max(a & 0xFF00u, b & 0xFF00u) | std::max(a & 0xFF0000u, b & 0xFF0000u);
}

// The plain picture: the canvas itself when it is shown at its own size.
inline const uint32_t* Plain(const BeamPicture& b) { return b.source ? b.source : b.plain.data(); }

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
      const uint32_t* row = Plain(b) + static_cast<size_t>(area.y + y) * b.width + area.x;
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
    const uint32_t* row = Plain(b) + static_cast<size_t>(sy) * b.width;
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
// block x block pixels fixed to the picture, blurred over the cells
// with the weights 1 2 3 2 1 each way (two box passes of one cell), and added
// to the bright picture with bilinear upsampling. The cells hold a pixel's
// three colour channels in one 64-bit word, 21 bits each (at most 255 *
// block^2 * 81 per channel before the gain). Sums are exact integers and the
// cells are fixed to the picture, so the order of the work never changes a
// pixel and any area can be drawn alone.
constexpr int kPackedShift = 21;
constexpr uint64_t kPackedMask = (uint64_t{1} << kPackedShift) - 1;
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

// Per byte, the larger of a and b into a, n pixels.
void MaxInto(uint32_t* __restrict a, const uint32_t* __restrict b, int n) {
  uint8_t* x = reinterpret_cast<uint8_t*>(a);
  const uint8_t* y = reinterpret_cast<const uint8_t*>(b);
  for (int i = 0; i < 4 * n; ++i) x[i] = std::max(x[i], y[i]);
}

// Which 16-pixel chunks of plain's rows (chunks fixed to the picture: pixels
// 16k .. 16k+15) hold a lit pixel, for a window of rows and chunks; a row or
// chunk outside the window, or not looked at yet, counts as lit.
struct LitChunks {
  std::vector<uint8_t>* flags = nullptr;
  int chunk0 = 0, chunks = 0, row0 = 0, rows = 0;
  bool Lit(int y, int chunk) const {
    if (y < row0 || y >= row0 + rows || chunk < chunk0 || chunk >= chunk0 + chunks) return true;
    return (*flags)[static_cast<size_t>(y - row0) * chunks + (chunk - chunk0)] != 0;
  }
};

// Bright's pixels from .. to-1 of row y into dst, gathered from plain: the
// largest of the beam x beam square, channel by channel.
void GatherBright(BeamPicture& b, int y, int from, int to, uint32_t* dst) {
  const int a0 = b.beam / 2, a1 = (b.beam - 1) / 2;  // reads rows and columns from -a0 to +a1
  const int c0 = std::max(0, from - a0), c1 = std::min(b.width, to + a1);
  const uint32_t* plainRow = Plain(b) + static_cast<size_t>(y) * b.width;
  b.column.assign(plainRow + c0, plainRow + c1);  // the rows' largest, column by column
  for (int yy = std::max(0, y - a0); yy <= std::min(b.height - 1, y + a1); ++yy)
    if (yy != y) MaxInto(b.column.data(), Plain(b) + static_cast<size_t>(yy) * b.width + c0, c1 - c0);
  for (int dx = -a0; dx <= a1; ++dx) {
    const int x0 = std::max(from, c0 - dx), x1 = std::min(to, c1 - dx);
    if (x0 < x1) MaxInto(dst + (x0 - from), b.column.data() + (x0 + dx - c0), x1 - x0);
  }
}

// Bright's row y over columns x0 .. x0+n-1 (inside the picture). Only the
// stretches within reach of a lit chunk of the rows read are gathered; the
// rest of the row is black.
const uint32_t* BrightRow(BeamPicture& b, int y, int x0, int n, const LitChunks& lit) {
  const uint32_t* plainRow = Plain(b) + static_cast<size_t>(y) * b.width;
  if (b.beam == 1) return plainRow + x0;
  const int a0 = b.beam / 2, a1 = (b.beam - 1) / 2;
  b.bright.assign(static_cast<size_t>(n), 0u);
  const int k0 = std::max(0, x0 - a0) >> 4, k1 = (std::min(b.width, x0 + n + a1) - 1) >> 4;
  const int y0 = std::max(0, y - a0), y1 = std::min(b.height - 1, y + a1);
  auto chunkLit = [&](int k) {
    for (int yy = y0; yy <= y1; ++yy)
      if (lit.Lit(yy, k)) return true;
    return false;
  };
  for (int k = k0; k <= k1; ++k) {
    if (!chunkLit(k)) continue;
    int end = k + 1;
    while (end <= k1 && chunkLit(end)) ++end;
    // Pixels x reading columns x-a0 .. x+a1 of chunks k .. end-1.
    const int from = std::max(x0, 16 * k - a1), to = std::min(x0 + n, 16 * end + a0);
    if (from < to) GatherBright(b, y, from, to, b.bright.data() + (from - x0));
    k = end;
  }
  return b.bright.data();
}

// Vectors of 16 bytes (GCC and Clang vector extensions; SSE2 on x86-64).
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U32x4 = uint32_t __attribute__((vector_size(16)));

template <class V>
inline V LoadVector(const void* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V>
inline void StoreVector(void* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

inline U8x16 SaturatingAdd(U8x16 a, U8x16 b) {
  const U8x16 room = ~a;
  return a + (b < room ? b : room);
}

// The halo's pixel rows, one at a time, from its cells: the sums blurred
// across (1 2 3 2 1) into a ring of five rows, those blurred down into a ring
// of two halo rows (16 bits a channel, gain applied), and the two halo rows
// around a pixel row mixed down into one row of cells, which each pair of
// cells then mixes across for the block pixels between their centres. All
// the work for a pixel is done in registers and the picture is written once;
// pixels between dark cells take bright alone.
class GlowRows {
 public:
  GlowRows(BeamPicture& b, const CanvasRect& area, bool swap) : b_(b), area_(area), swap_(swap) {
    f_ = GlowBlock(b.beam);
    blockShift_ = 0;
    while ((1 << blockShift_) < f_) ++blockShift_;
    shift_ = 2;  // 4 * block^2, the upsampling's weights together, is 1 << shift
    while ((1 << shift_) < 4 * f_ * f_) ++shift_;
    // A picture scaled up from its canvas draws a line over about as many plain
    // pixels as the scale: the gain shrinks with it, so the halo stays as bright.
    const int spread = std::max(1, (b.height + b.srcH / 2) / std::max(1, b.srcH));
    gain_ = static_cast<uint32_t>(kGlowGain / static_cast<uint64_t>(f_ * spread));
    cx0_ = CellBefore(area.x, f_);
    nx_ = CellBefore(area.x + area.w - 1, f_) + 1 - cx0_ + 1;
    b.across.resize(static_cast<size_t>(5) * nx_);
    b.acrossLit.assign(5, 0);
    b.up.resize(static_cast<size_t>(12) * nx_ + 8);  // two halo rows and the mixed row, 4 channels a cell
    b.haloLit.assign(static_cast<size_t>(2) * nx_, 0);
    nextHalo_ = CellBefore(area.y, f_);
    // The whole chunks of the columns Sum reads, for the rows of the area
    // and the beam's reach around it.
    lit_.flags = &b.rowLit;
    lit_.chunk0 = std::max(0, (cx0_ - 2) * f_) >> 4;
    lit_.chunks = std::max(0, (std::min(b.width, (cx0_ + nx_ + 2) * f_) >> 4) - lit_.chunk0);
    lit_.row0 = std::max(0, area.y - b.beam);
    lit_.rows = std::min(b.height, area.y + area.h + b.beam) - lit_.row0;
    b.rowLit.assign(static_cast<size_t>(lit_.chunks) * lit_.rows, 1);
    for (int cy = nextHalo_ - 2; cy < nextHalo_ + 2; ++cy) Across(cy);
    // Weights of the pixel pairs of a pair of cells: pixel p of the block
    // between their centres takes (2f - t) of the left cell and t of the
    // right, t = 2p + 1. A vector holds the two cells (4 lanes each) and the
    // same swapped, so pixel 2k mixes in the low half and 2k+1 in the high.
    for (int k = 0; k < f_ / 2; ++k) {
      const uint16_t t0 = static_cast<uint16_t>(4 * k + 1), t1 = static_cast<uint16_t>(4 * k + 3);
      const uint16_t two = static_cast<uint16_t>(2 * f_);
      for (int l = 0; l < 4; ++l) {
        weightsAsIs_[k][l] = static_cast<uint16_t>(two - t0), weightsAsIs_[k][l + 4] = t1;
        weightsSwapped_[k][l] = t0, weightsSwapped_[k][l + 4] = static_cast<uint16_t>(two - t1);
      }
    }
  }

  // Sums the cells (and finds plain's lit chunks) for the rows around pixel row y.
  void Ahead(int y) {
    const int cy = CellBefore(y, f_);
    while (nextHalo_ <= cy + 1) Halo(nextHalo_++);
  }

  const LitChunks& Lit() const { return lit_; }

  void Row(int y, const uint32_t* bright, uint32_t* to) {
    const int cy = CellBefore(y, f_), ty = 2 * y + 1 - f_ - 2 * f_ * cy;
    Ahead(y);
    if (runsFor_ != cy) LitRuns(cy);
    // The two halo rows mixed down over the lit runs: 16-bit channels, at most 255 * 2f.
    const uint16_t w0 = static_cast<uint16_t>(2 * f_ - ty), w1 = static_cast<uint16_t>(ty);
    const uint16_t* h0 = HaloRow(cy);
    const uint16_t* h1 = HaloRow(cy + 1);
    uint16_t* v = MixedRow();
    const int end = area_.x + area_.w;
    int dark = area_.x;  // the dark run not yet written starts here
    for (const auto& [i0, i1] : b_.runs) {
      for (int i = 4 * i0; i < 4 * (i1 + 1); ++i) v[i] = static_cast<uint16_t>(w0 * h0[i] + w1 * h1[i]);
      // Across, pair of cells by pair; pairs cut by the area's edge pixel by pixel.
      const int start = std::max(area_.x, (cx0_ + i0) * f_ + f_ / 2);
      if (dark < start) WriteRow(bright + (dark - area_.x), start - dark, to + (dark - area_.x), swap_);
      for (int i = i0; i < i1; ++i) {
        const int left = (cx0_ + i) * f_ + f_ / 2;
        if (left >= area_.x && left + f_ <= end)
          Block(v + 4 * i, bright + (left - area_.x), to + (left - area_.x));
        else
          Pixels(v + 4 * i, left, std::max(area_.x, left), std::min(end, left + f_), bright - area_.x, to - area_.x);
      }
      dark = std::min(end, (cx0_ + i1 - 1) * f_ + f_ / 2 + f_);
    }
    if (dark < end) WriteRow(bright + (dark - area_.x), end - dark, to + (dark - area_.x), swap_);
  }

 private:
  uint64_t* AcrossRow(int cy) { return b_.across.data() + static_cast<size_t>(Ring(cy, 5)) * nx_; }
  uint16_t* HaloRow(int cy) { return b_.up.data() + static_cast<size_t>(cy & 1) * 4 * nx_; }
  uint16_t* MixedRow() { return b_.up.data() + static_cast<size_t>(8) * nx_; }
  uint8_t* CellsLit(int cy) { return b_.haloLit.data() + static_cast<size_t>(cy & 1) * nx_; }
  static int Ring(int cy, int n) { return ((cy % n) + n) % n; }

  // Cell row cy summed from plain, for the cells from cx0 - 2 to cx1 + 2:
  // the lit pixels are found sixteen at a time (chunks fixed to the picture),
  // added to their cells, and which chunks are lit is kept for Bright.
  void Sum(int cy, uint64_t* sums) {
    std::fill(sums, sums + nx_ + 4, uint64_t{0});
    const int first = cx0_ - 2;
    const int x0 = std::max(0, first * f_), x1 = std::min(b_.width, (cx0_ + nx_ + 2) * f_);
    const int y0 = std::max(0, cy * f_), y1 = std::min(b_.height, cy * f_ + f_);
    if (x0 >= x1) return;
    constexpr int kRun = 16;
    for (int y = y0; y < y1; ++y) {
      const uint32_t* row = Plain(b_) + static_cast<size_t>(y) * b_.width;
      uint8_t* flags = y >= lit_.row0 && y < lit_.row0 + lit_.rows
                           ? b_.rowLit.data() + static_cast<size_t>(y - lit_.row0) * lit_.chunks - lit_.chunk0
                           : nullptr;
      for (int run = x0 & ~(kRun - 1); run < x1; run += kRun) {
        int end = run + kRun;
        if (end <= x1) {
          const U32x4 any = LoadVector<U32x4>(row + run) | LoadVector<U32x4>(row + run + 4) |
                            LoadVector<U32x4>(row + run + 8) | LoadVector<U32x4>(row + run + 12);
          const bool lit = (any[0] | any[1] | any[2] | any[3]) != 0;
          if (flags) flags[run / kRun] = lit;
          if (!lit) continue;
        } else {
          end = x1;
        }
        for (int x = std::max(run, x0); x < end; ++x)
          if (row[x]) sums[(x >> blockShift_) - first] += Split21(row[x]);
      }
    }
  }

  // Cell row cy blurred across, into its slot of the ring.
  void Across(int cy) {
    b_.cells.resize(static_cast<size_t>(nx_) + 4);
    uint64_t* cells = b_.cells.data();
    bool any = false;
    if (cy >= 0 && cy * f_ < b_.height) {
      Sum(cy, cells);
      for (int i = 0; i < nx_ + 4; ++i) any |= cells[i] != 0;
    }
    b_.acrossLit[Ring(cy, 5)] = any;
    if (!any) return;
    uint64_t* to = AcrossRow(cy);
    for (int i = 0; i < nx_; ++i) {
      const uint64_t* c = cells + i;
      to[i] = c[0] + 2 * c[1] + 3 * c[2] + 2 * c[3] + c[4];
    }
  }

  // Halo row cy: the five rows around it blurred down, channels taken apart;
  // which of its cells are lit.
  void Halo(int cy) {
    Across(cy + 2);
    uint8_t* lit = CellsLit(cy);
    bool any = false;
    for (int k = 0; k < 5; ++k) any |= b_.acrossLit[Ring(cy - 2 + k, 5)] != 0;
    uint16_t* h = HaloRow(cy);
    if (!any) {  // read as zeros beside a lit row, never as an older row
      std::fill(lit, lit + nx_, uint8_t{0});
      std::fill(h, h + 4 * nx_, uint16_t{0});
      return;
    }
    b_.sums.assign(static_cast<size_t>(nx_), 0);  // a dark row of the blur reads as this
    const uint64_t* zero = b_.sums.data();
    const uint64_t* r[5];
    for (int k = 0; k < 5; ++k) r[k] = b_.acrossLit[Ring(cy - 2 + k, 5)] ? AcrossRow(cy - 2 + k) : zero;
    const int red = swap_ ? 2 : 0, blue = swap_ ? 0 : 2;
    for (int i = 0; i < nx_; ++i) {
      const uint64_t middle = r[2][i];
      const uint64_t s = r[0][i] + r[4][i] + ((r[1][i] + r[3][i]) << 1) + middle + (middle << 1);
      lit[i] = s != 0;
      h[4 * i + red] = static_cast<uint16_t>(std::min<uint32_t>((static_cast<uint32_t>(s & kPackedMask) * gain_) >> 16, 255));
      h[4 * i + 1] = static_cast<uint16_t>(
          std::min<uint32_t>((static_cast<uint32_t>(s >> kPackedShift & kPackedMask) * gain_) >> 16, 255));
      h[4 * i + blue] = static_cast<uint16_t>(
          std::min<uint32_t>((static_cast<uint32_t>(s >> 2 * kPackedShift & kPackedMask) * gain_) >> 16, 255));
      h[4 * i + 3] = 0;
    }
  }

  // The runs of pairs of cells (i, i+1) lit in halo row cy or cy + 1, as
  // [first pair, end pair) of the pairs 0 .. nx-2.
  void LitRuns(int cy) {
    runsFor_ = cy;
    b_.runs.clear();
    const uint8_t* a = CellsLit(cy);
    const uint8_t* c = CellsLit(cy + 1);
    int open = -1;
    for (int i = 0; i + 1 < nx_; ++i) {
      const bool lit = (a[i] | a[i + 1] | c[i] | c[i + 1]) != 0;
      if (lit && open < 0) open = i;
      if (!lit && open >= 0) b_.runs.emplace_back(open, i), open = -1;
    }
    if (open >= 0) b_.runs.emplace_back(open, nx_ - 1);
  }

  // The f pixels between the centres of two cells (their mixed channels at v), four at a time.
  void Block(const uint16_t* v, const uint32_t* bright, uint32_t* to) {
    const U16x8 asIs = LoadVector<U16x8>(v);
    const U16x8 swapped = __builtin_shufflevector(asIs, asIs, 4, 5, 6, 7, 0, 1, 2, 3);
    for (int k = 0; k < f_ / 2; k += 2) {
      const U16x8 a = (asIs * weightsAsIs_[k] + swapped * weightsSwapped_[k]) >> shift_;
      const U16x8 c = (asIs * weightsAsIs_[k + 1] + swapped * weightsSwapped_[k + 1]) >> shift_;
      const U8x16 halo =
          __builtin_convertvector(__builtin_shufflevector(a, c, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                  U8x16);
      U32x4 lit = LoadVector<U32x4>(bright + 2 * k);
      if (swap_) lit = SwapRedBlue(lit);
      StoreVector(to + 2 * k, SaturatingAdd(reinterpret_cast<U8x16&>(lit), halo));
    }
  }

  // The same for pixels x0 .. x1-1 of a block cut by the area's edge, one by one.
  void Pixels(const uint16_t* v, int left, int x0, int x1, const uint32_t* bright, uint32_t* to) {
    for (int x = x0; x < x1; ++x) {
      const int t = 2 * (x - left) + 1;
      const uint32_t p = swap_ ? SwapRedBlue(bright[x]) : bright[x];
      uint32_t q = 0;
      for (int c = 0; c < 4; ++c) {
        const int halo = (v[c] * (2 * f_ - t) + v[4 + c] * t) >> shift_;
        q |= static_cast<uint32_t>(std::min(255, static_cast<int>(p >> (8 * c) & 0xFF) + halo)) << (8 * c);
      }
      to[x] = q;
    }
  }

  BeamPicture& b_;
  const CanvasRect area_;
  const bool swap_;
  int f_ = 4, blockShift_ = 2, shift_ = 6, cx0_ = 0, nx_ = 0, nextHalo_ = 0;
  int runsFor_ = INT32_MIN;  // the cell row b.runs was found for
  uint32_t gain_ = 0;
  U16x8 weightsAsIs_[4], weightsSwapped_[4];
  LitChunks lit_;
};

// Bright plus the halo over an area.
void DrawGlow(BeamPicture& b, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY, bool swap) {
  GlowRows rows(b, area, swap);
  for (int y = area.y; y < area.y + area.h; ++y) {
    rows.Ahead(y);
    rows.Row(y, BrightRow(b, y, area.x, area.w, rows.Lit()),
             out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + area.x);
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
  if (b.width != c.width || b.height != c.height) PrepareScaler(b.scaler, c.width, c.height, b.width, b.height);
  return true;
}

std::vector<CanvasRect> UpdateBeamPicture(BeamPicture& b, const Canvas& c, const std::vector<CanvasRect>& changed) {
  if (c.width != b.srcW || c.height != b.srcH || b.plain.empty()) return {};
  const bool exact = b.width == c.width && b.height == c.height;
  b.source = exact ? c.pixels.data() : nullptr;
  std::vector<CanvasRect> areas;
  for (const CanvasRect& r : changed) {
    const CanvasRect a = Intersect(exact ? r : ScaledArea(b.scaler, r), b.width, b.height);
    if (a.w <= 0 || a.h <= 0) continue;
    if (!exact) ScaleCanvasArea(b.scaler, c, a, b.plain.data(), b.width, 0, 0, false);
    // The look changes within its reach of the changed part. The areas are
    // kept as they are, not widened to whole tiles: where two overlap, the
    // overlap is drawn twice, which costs far less than the tiles' margins.
    areas.push_back(Intersect(CanvasRect{a.x - b.reach, a.y - b.reach, a.w + 2 * b.reach, a.h + 2 * b.reach},
                              b.width, b.height));
  }
  // The halo reads its cells around every area: many small areas read far
  // more than the picture holds, and the whole picture in one piece costs less.
  if (b.look == BeamLook::kGlow && areas.size() > 1) {
    const int64_t margin = 4 * int64_t{GlowBlock(b.beam)};
    const int64_t whole = (int64_t{b.width} + margin) * (b.height + margin);
    int64_t cost = 0;
    for (const CanvasRect& a : areas) {
      cost += (a.w + margin) * (a.h + margin);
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
      WriteRow(Plain(b) + static_cast<size_t>(y) * b.width + a.x, a.w,
               out + static_cast<ptrdiff_t>(outY + y) * pitch + outX + a.x, swapRedBlue);
    return;
  }
  if (b.look == BeamLook::kGlow) {
    DrawGlow(b, a, out, pitch, outX, outY, swapRedBlue);
    return;
  }
  for (int y = a.y; y < a.y + a.h; y += kBandRows)
    DrawBright(b, CanvasRect{a.x, y, a.w, std::min(kBandRows, a.y + a.h - y)}, out, pitch, outX, outY, swapRedBlue);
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
