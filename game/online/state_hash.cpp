// The game state in one number, compared between machines every few seconds:
// the canvas (drawn incrementally, so it holds the whole game's history), the
// players and the random generator.
#include "game/online/online.h"

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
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
  for (uint32_t px : c.pixels) h = Mix(h, px);
  for (const Player& pl : g.players.players) {
    h = Mix(h, Bits(pl.x) << 32 | Bits(pl.y));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(pl.score)) << 16 | static_cast<uint16_t>(pl.lives));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint16_t>(pl.joined)));
  }
  return Mix(h, g.rng.state);
}
