// The whole recipe table and the rendering of one recipe.
#include <algorithm>
#include <cctype>

#include "tools/soundsynth/recipes.h"

std::vector<Recipe> AllRecipes() {
  std::vector<Recipe> all;
  AddGameRecipes(all);
  AddJunkRecipes(all);
  AddCombatRecipes(all);
  return all;
}

Wave RenderRecipe(const Recipe& r) {
  Rng rng(SeedFromName(RecipeKey(r.file)));
  Wave w = r.make(rng);
  if (r.peak > 0) Normalise(w, r.peak);
  if (!r.loop) FadeEdges(w, 0.002, 0.01);  // no click at either end
  return w;
}

std::string RecipeKey(const std::string& name) {
  std::string key;
  for (unsigned char c : name) key += c == '/' ? '\\' : static_cast<char>(std::tolower(c));
  key.erase(0, key.find_first_not_of('\\') == std::string::npos ? key.size() : key.find_first_not_of('\\'));
  return key;
}
