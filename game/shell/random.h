// The game's one random generator: uniform draws in [0, 1).
#pragma once
#include <cstdint>

struct GameWindow;

struct RandomState {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  bool fixedSeed = false;  // --seed given, or an online game: clock reseeds are ignored
  bool looksApart = false;  // online: LooksRnd draws from the window's looks generator
};

// random.cpp
void SeedRandom(RandomState& r, uint64_t seed);
float Rnd(GameWindow& g);        // a fresh draw in [0, 1)
void Randomize(GameWindow& g);   // reseed from the clock, unless the seed is fixed
// A draw for what only changes the looks of one machine (the message of the
// day, the menu's sample sound). Alone it is Rnd, so recordings stay as they
// were; online it comes from a generator of its own, so a menu opened on one
// machine leaves the game's draws alike on all.
float LooksRnd(GameWindow& g);
