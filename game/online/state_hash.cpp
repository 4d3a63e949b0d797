// The game state in one number, compared between machines every few seconds:
// the canvas (drawn incrementally, so it holds the whole game's history), the
// players and the random generator.
#include <algorithm>
#include <bit>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "game/online/online.h"

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}

// Each strip of a tile is hashed in eight lanes over pairs of pixels, so that
// the multiplies run side by side instead of each waiting for the last; its
// rows are 64 pixels (fewer at the right edge), four steps of 16.

constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
constexpr int kAheadRows = 4;
constexpr int kStripRows = 1 << kCanvasStripShift;
constexpr int kStrips = kCanvasTile / kStripRows;

void StartTile(TileLanes& t, int w, int h) {
  for (int k = 0; k < 8; ++k) t.lane[k] = kOdd * static_cast<uint64_t>(k + 1);
  t.tail = static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h);
}

void HashTileRow(TileLanes& t, const uint32_t* p, int w) {
  int i = 0;
  for (; i + 16 <= w; i += 16)
    for (int k = 0; k < 8; ++k) {
      uint64_t pair;
      __builtin_memcpy(&pair, p + i + 2 * k, sizeof pair);
      t.lane[k] = std::rotl((t.lane[k] ^ pair) * kOdd, 29);
    }
  for (; i < w; ++i) t.tail = Mix(t.tail, p[i]);
}

#if defined(__x86_64__)
// The same steps with the eight lanes side by side in one 512-bit register,
// where the processor has one: the same number, in a third of the time (the
// scalar multiplies were the hash's limit, more than reading the canvas).
__attribute__((target("avx512f,avx512dq"))) void HashTileRowWide(TileLanes& t, const uint32_t* p, int w) {
  __m512i lane = _mm512_loadu_si512(t.lane);
  const __m512i odd = _mm512_set1_epi64(static_cast<long long>(kOdd));
  int i = 0;
  for (; i + 16 <= w; i += 16)
    lane = _mm512_maskz_rol_epi64(0xFF, _mm512_mullo_epi64(_mm512_xor_si512(lane, _mm512_loadu_si512(p + i)), odd), 29);
  _mm512_storeu_si512(t.lane, lane);
  for (; i < w; ++i) t.tail = Mix(t.tail, p[i]);
}

bool WideLanes() {
  static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
  return wide;
}
#else
void HashTileRowWide(TileLanes& t, const uint32_t* p, int w) { HashTileRow(t, p, w); }
bool WideLanes() { return false; }
#endif

uint64_t EndTile(const TileLanes& t) {
  uint64_t h = t.tail;
  for (uint64_t l : t.lane) h = Mix(h, l);
  return h;
}

uint64_t Bits(float f) {
  uint32_t u;
  static_assert(sizeof u == sizeof f);
  __builtin_memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

uint64_t CanvasContentHash(Canvas& c, CanvasTileHashes& kept) {
  const size_t tiles = static_cast<size_t>(c.tilesX) * static_cast<size_t>(c.tilesY);
  // Another size (or the first hash): every strip is read.
  const bool all = kept.width != c.width || kept.height != c.height || kept.strips.size() != tiles * kStrips ||
                   c.dirtyTiles.size() != tiles;
  if (all) {
    kept.width = c.width, kept.height = c.height;
    kept.strips.assign(tiles * kStrips, 0);
    kept.tiles.assign(tiles, 0);
  }
  const bool strips = c.unhashedStrips.size() == tiles;  // a canvas without them marks whole tiles
  const bool wide = WideLanes();
  // Each tile's strips to read: all of them for a tile drawn on, those of its
  // pixels set one by one otherwise.
  kept.marked.resize(static_cast<size_t>(c.tilesX));
  kept.lanes.resize(static_cast<size_t>(c.tilesX));
  kept.columns.resize(static_cast<size_t>(c.tilesX));
  for (int ty = 0; ty < c.tilesY; ++ty) {
    const size_t rowStart = static_cast<size_t>(ty) * static_cast<size_t>(c.tilesX);
    uint8_t any = 0;
    for (int tx = 0; tx < c.tilesX; ++tx) {
      const size_t t = rowStart + static_cast<size_t>(tx);
      uint8_t m = 0;
      if (all || (c.dirtyTiles[t] & kTileUnhashed))
        m = 0xFF;
      else if (c.dirtyTiles[t] & kTileStripsUnhashed)
        m = strips ? c.unhashedStrips[t] : 0xFF;
      kept.marked[static_cast<size_t>(tx)] = m;
      any |= m;
    }
    if (!any) continue;
    const int y0 = ty * kCanvasTile, h = std::min(kCanvasTile, c.height - y0);
    // The tiles that want a strip are read a pixel row at a time across the
    // canvas, so that memory is read along its rows rather than 64 pixels and a jump.
    for (int s = 0; s < kStrips; ++s) {
      if (!(any >> s & 1)) continue;
      const int sy0 = std::min(s * kStripRows, h), sy1 = std::min(sy0 + kStripRows, h);
      int count = 0;
      for (int tx = 0; tx < c.tilesX; ++tx)
        if (kept.marked[static_cast<size_t>(tx)] >> s & 1) {
          kept.columns[count++] = tx;
          StartTile(kept.lanes[static_cast<size_t>(tx)], std::min(kCanvasTile, c.width - tx * kCanvasTile), sy1 - sy0);
        }
      for (int y = y0 + sy0; y < y0 + sy1; ++y) {
        const uint32_t* row = c.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(c.width);
        // Scattered 256-byte pieces defeat the memory's own read-ahead: it is asked for, rows ahead.
        const uint32_t* ahead = y + kAheadRows < y0 + h ? row + kAheadRows * static_cast<size_t>(c.width) : nullptr;
        for (int i = 0; i < count; ++i) {
          const int tx = kept.columns[i];
          if (ahead)
            for (int line = 0; line < kCanvasTile; line += 16) __builtin_prefetch(ahead + tx * kCanvasTile + line);
          const int w = std::min(kCanvasTile, c.width - tx * kCanvasTile);
          if (wide)
            HashTileRowWide(kept.lanes[static_cast<size_t>(tx)], row + tx * kCanvasTile, w);
          else
            HashTileRow(kept.lanes[static_cast<size_t>(tx)], row + tx * kCanvasTile, w);
        }
      }
      for (int i = 0; i < count; ++i) {
        const size_t t = rowStart + static_cast<size_t>(kept.columns[i]);
        kept.strips[t * kStrips + static_cast<size_t>(s)] = EndTile(kept.lanes[static_cast<size_t>(kept.columns[i])]);
      }
    }
    // A tile's number from its strips', in their order.
    for (int tx = 0; tx < c.tilesX; ++tx) {
      if (!kept.marked[static_cast<size_t>(tx)]) continue;
      const size_t t = rowStart + static_cast<size_t>(tx);
      uint64_t th = kOdd;
      for (int s = 0; s < kStrips; ++s) th = Mix(th, kept.strips[t * kStrips + static_cast<size_t>(s)]);
      kept.tiles[t] = th;
      if (t < c.dirtyTiles.size()) c.dirtyTiles[t] &= static_cast<uint8_t>(~(kTileUnhashed | kTileStripsUnhashed));
      if (strips) c.unhashedStrips[t] = 0;
    }
  }
  uint64_t h = Mix(0xcbf29ce484222325ull, static_cast<uint64_t>(c.width) << 32 | static_cast<uint32_t>(c.height));
  for (uint64_t t : kept.tiles) h = Mix(h, t);
  return h;
}

uint64_t GameStateHash(GameWindow& g) {
  uint64_t h = CanvasContentHash(g.platform->canvas, g.online.canvasHashes);
  for (const Player& pl : g.players.players) {
    h = Mix(h, Bits(pl.x) << 32 | Bits(pl.y));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(pl.score)) << 16 | static_cast<uint16_t>(pl.lives));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint16_t>(pl.joined)));
  }
  return Mix(h, g.rng.state);
}
