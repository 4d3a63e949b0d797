// The game state in one number, compared between machines every few seconds:
// the canvas (drawn incrementally, so it holds the whole game's history), the
// players and the random generator.
#include <bit>

#include "game/online/online.h"

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}

// The canvas is millions of pixels: eight lanes, each over pairs of pixels,
// so that the multiplies run side by side instead of each waiting for the last.
uint64_t HashPixels(const std::vector<uint32_t>& pixels) {
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  uint64_t lane[8];
  for (int k = 0; k < 8; ++k) lane[k] = kOdd * static_cast<uint64_t>(k + 1);
  const uint32_t* p = pixels.data();
  const size_t n = pixels.size();
  size_t i = 0;
  for (; i + 16 <= n; i += 16)
    for (int k = 0; k < 8; ++k) {
      uint64_t pair;
      __builtin_memcpy(&pair, p + i + 2 * k, sizeof pair);
      lane[k] = std::rotl((lane[k] ^ pair) * kOdd, 29);
    }
  uint64_t h = n;
  for (; i < n; ++i) h = Mix(h, p[i]);
  for (uint64_t l : lane) h = Mix(h, l);
  return h;
}

uint64_t Bits(float f) {
  uint32_t u;
  static_assert(sizeof u == sizeof f);
  __builtin_memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

uint64_t GameStateHash(const GameWindow& g) {
  uint64_t h = 0xcbf29ce484222325ull;
  const Canvas& c = g.platform->canvas;
  h = Mix(h, static_cast<uint64_t>(c.width) << 32 | static_cast<uint32_t>(c.height));
  h = Mix(h, HashPixels(c.pixels));
  for (const Player& pl : g.players.players) {
    h = Mix(h, Bits(pl.x) << 32 | Bits(pl.y));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(pl.score)) << 16 | static_cast<uint16_t>(pl.lives));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint16_t>(pl.joined)));
  }
  return Mix(h, g.rng.state);
}
