// The game's one random generator: uniform draws in [0, 1).
#pragma once
#include <cstdint>

struct GameWindow;

struct RandomState {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  bool fixedSeed = false;  // --seed given: clock reseeds are ignored
};

// random.cpp
void SeedRandom(RandomState& r, uint64_t seed);
float Rnd(GameWindow& g);        // a fresh draw in [0, 1)
void Randomize(GameWindow& g);   // reseed from the clock, unless the seed is fixed
