// zarvo_soundsynth: writes every wave file the game uses from the recipe table.
//
//   build/tools/zarvo_soundsynth data           regenerate data/Sounds and data/Junk
//   build/tools/zarvo_soundsynth --check data   list the waves the data names that
//                                                have no recipe or no file; exit 1 if any
//   build/tools/zarvo_soundsynth --stats DIR    length, peak and loudness of each file written to DIR
//
// The output depends on nothing but the recipes: running it twice gives the same bytes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "common/paths.h"
#include "tools/soundsynth/data_scan.h"
#include "tools/soundsynth/recipes.h"

namespace fs = std::filesystem;

namespace {

bool WriteAll(const std::string& dataFolder, bool stats) {
  for (const Recipe& r : AllRecipes()) {
    Wave w = RenderRecipe(r);
    fs::path path = JoinPath(dataFolder, r.file);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::vector<uint8_t> bytes = EncodeWave(w);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return false;
    }
    if (stats) {
      double peak = 0, sum = 0;
      for (float s : w) {
        peak = std::max(peak, static_cast<double>(std::abs(s)));
        sum += static_cast<double>(s) * s;
      }
      std::printf("%-26s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", r.file, static_cast<double>(w.size()) / kRate,
                  20 * std::log10(peak + 1e-12), 10 * std::log10(sum / std::max<size_t>(1, w.size()) + 1e-12));
    }
  }
  return true;
}

int Check(const std::string& dataFolder) {
  std::set<std::string> recipes;
  for (const Recipe& r : AllRecipes()) recipes.insert(RecipeKey(r.file));
  int problems = 0;
  for (const std::string& name : NamedWaveFiles(dataFolder)) {
    if (!recipes.count(RecipeKey(name))) {
      std::printf("no recipe: %s\n", name.c_str());
      ++problems;
    } else if (!FileExists(ResolvePath(dataFolder, name))) {
      std::printf("not generated: %s\n", name.c_str());
      ++problems;
    }
  }
  return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string first = argc > 1 ? argv[1] : "";
  if (argc == 3 && first == "--check") return Check(argv[2]);
  if (argc == 3 && first == "--stats") return WriteAll(argv[2], true) ? 0 : 1;
  if (argc == 2 && first[0] != '-') return WriteAll(first, false) ? 0 : 1;
  std::fprintf(stderr, "usage: zarvo_soundsynth DATA_DIR | --check DATA_DIR | --stats OUT_DIR\n");
  return 2;
}
