// A small, fast generator (splitmix64) so runs with a fixed seed repeat exactly.
#include "game/shell/game_window.h"

void SeedRandom(RandomState& r, uint64_t seed) { r.state = seed; }

static float Draw(RandomState& r) {
  uint64_t z = (r.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);  // 24 bits: exact in a float, < 1
}

float Rnd(GameWindow& g) { return Draw(g.rng); }

float LooksRnd(GameWindow& g) { return g.rng.looksApart ? Draw(g.online.looks) : Draw(g.rng); }

void Randomize(GameWindow& g) {
  if (g.rng.fixedSeed) return;
  // Mixing in the old state keeps two reseeds in the same millisecond from repeating draws.
  g.rng.state ^= static_cast<uint64_t>(g.platform->Milliseconds()) * 0xD1B54A32D192ED03ull;
}
