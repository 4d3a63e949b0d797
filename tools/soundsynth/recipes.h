// The recipe table of the sound synthesiser: one row per wave file the game uses.
#pragma once
#include <string>
#include <vector>

#include "tools/soundsynth/synth.h"

struct Recipe {
  const char* file;   // relative to the program folder, as the data names it: "Sounds\Pickup.wav"
  // Level the finished sound is scaled to; 0 keeps the level the recipe made.
  // At most 0.75: the mixer adds sounds that play together, so headroom is left.
  double peak;
  bool loop;          // a loop: no fades at its ends
  Wave (*make)(Rng& rng);
};

// recipes_game.cpp: the game's own sounds (sprees, pickups, title, warp, thrust, collision)
void AddGameRecipes(std::vector<Recipe>& out);
// recipes_junk.cpp: the eleven junk breaks
void AddJunkRecipes(std::vector<Recipe>& out);
// recipes_combat.cpp: weapons, hits, blasts and enemies
void AddCombatRecipes(std::vector<Recipe>& out);

std::vector<Recipe> AllRecipes();
// Renders one recipe: seeded by its file name, faded at its ends, scaled to its peak.
Wave RenderRecipe(const Recipe& r);
// Lower case with '\' separators and no leading separator: the key names are compared by.
std::string RecipeKey(const std::string& name);
