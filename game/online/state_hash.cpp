// The game state in one number, compared between machines every few seconds:
// the canvas (drawn incrementally, so it holds the whole game's history), the
// players and the random generator.
#include <algorithm>
#include <bit>

#include "game/online/online.h"

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}

// Each tile is hashed in eight lanes over pairs of pixels, so that the
// multiplies run side by side instead of each waiting for the last; its rows
// are 64 pixels (fewer at the right edge), four steps of 16.
struct TileLanes {
  uint64_t lane[8];
  uint64_t tail;
};

constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
constexpr int kAheadRows = 4;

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
  // Another size (or the first hash): every tile is read.
  const bool all = kept.width != c.width || kept.height != c.height || kept.tiles.size() != tiles ||
                   c.dirtyTiles.size() != tiles;
  if (all) {
    kept.width = c.width, kept.height = c.height;
    kept.tiles.assign(tiles, 0);
  }
  // The marked tiles of a row of tiles are read a pixel row at a time, so
  // that memory is read along its rows rather than 64 pixels and a jump.
  std::vector<int> marked;
  std::vector<TileLanes> lanes(static_cast<size_t>(c.tilesX));
  for (int ty = 0; ty < c.tilesY; ++ty) {
    const size_t rowStart = static_cast<size_t>(ty) * static_cast<size_t>(c.tilesX);
    marked.clear();
    for (int tx = 0; tx < c.tilesX; ++tx)
      if (all || (c.dirtyTiles[rowStart + static_cast<size_t>(tx)] & kTileUnhashed)) marked.push_back(tx);
    if (marked.empty()) continue;
    const int y0 = ty * kCanvasTile, h = std::min(kCanvasTile, c.height - y0);
    for (int tx : marked) StartTile(lanes[static_cast<size_t>(tx)], std::min(kCanvasTile, c.width - tx * kCanvasTile), h);
    for (int y = y0; y < y0 + h; ++y) {
      const uint32_t* row = c.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(c.width);
      // Scattered 256-byte pieces defeat the memory's own read-ahead: it is asked for, rows ahead.
      const uint32_t* ahead = y + kAheadRows < y0 + h ? row + kAheadRows * static_cast<size_t>(c.width) : nullptr;
      for (int tx : marked) {
        if (ahead)
          for (int line = 0; line < kCanvasTile; line += 16) __builtin_prefetch(ahead + tx * kCanvasTile + line);
        HashTileRow(lanes[static_cast<size_t>(tx)], row + tx * kCanvasTile, std::min(kCanvasTile, c.width - tx * kCanvasTile));
      }
    }
    for (int tx : marked) {
      const size_t t = rowStart + static_cast<size_t>(tx);
      kept.tiles[t] = EndTile(lanes[static_cast<size_t>(tx)]);
      if (t < c.dirtyTiles.size()) c.dirtyTiles[t] &= static_cast<uint8_t>(~kTileUnhashed);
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
