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

// One tile of the canvas: eight lanes over pairs of pixels, so that the
// multiplies run side by side instead of each waiting for the last. A tile's
// rows are 64 pixels (fewer at the right edge), four steps of 16.
uint64_t HashTile(const Canvas& c, int tx, int ty) {
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  const int x0 = tx * kCanvasTile, y0 = ty * kCanvasTile;
  const int w = std::min(kCanvasTile, c.width - x0), h = std::min(kCanvasTile, c.height - y0);
  uint64_t lane[8];
  for (int k = 0; k < 8; ++k) lane[k] = kOdd * static_cast<uint64_t>(k + 1);
  uint64_t tail = static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* p = c.pixels.data() + static_cast<size_t>(y0 + y) * static_cast<size_t>(c.width) + x0;
    int i = 0;
    for (; i + 16 <= w; i += 16)
      for (int k = 0; k < 8; ++k) {
        uint64_t pair;
        __builtin_memcpy(&pair, p + i + 2 * k, sizeof pair);
        lane[k] = std::rotl((lane[k] ^ pair) * kOdd, 29);
      }
    for (; i < w; ++i) tail = Mix(tail, p[i]);
  }
  for (uint64_t l : lane) tail = Mix(tail, l);
  return tail;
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
  uint64_t h = Mix(0xcbf29ce484222325ull, static_cast<uint64_t>(c.width) << 32 | static_cast<uint32_t>(c.height));
  for (int ty = 0; ty < c.tilesY; ++ty)
    for (int tx = 0; tx < c.tilesX; ++tx) {
      const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(c.tilesX) + static_cast<size_t>(tx);
      if (all || (c.dirtyTiles[t] & kTileUnhashed)) {
        kept.tiles[t] = HashTile(c, tx, ty);
        if (t < c.dirtyTiles.size()) c.dirtyTiles[t] &= static_cast<uint8_t>(~kTileUnhashed);
      }
      h = Mix(h, kept.tiles[t]);
    }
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
