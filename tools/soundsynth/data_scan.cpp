// Collects the wave file names that a data folder uses.
#include "tools/soundsynth/data_scan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/soundsynth/recipes.h"

namespace fs = std::filesystem;

namespace {

// Sounds 0..25 of the game.
const char* const kFixedNames[] = {
    "Sounds\\Spree1.wav", "Sounds\\Spree2.wav",    "Sounds\\Spree3.wav",   "Sounds\\Bonus.wav",
    "Sounds\\Pickup.wav", "Sounds\\Item.wav",      "Sounds\\Splash.wav",   "Sounds\\WarpReturn.wav",
    "Sounds\\WarpJump.wav", "Sounds\\Winner.wav",  "Sounds\\Spree.wav",    "Sounds\\ThrustOn.wav",
    "Sounds\\ThrustLoop.wav", "Sounds\\ThrustOff.wav", "Sounds\\Collision.wav",
};

// Definition folders, in the program folder or a theme's, whose files may name sounds.
bool IsDefinitionFolder(const fs::path& folder) {
  std::string name = folder.filename().string();
  // Lower-casing lets "Weapons" or "ENEMIES" match. Only a file's own folder is tested, so files
  // in a subfolder of weapons are skipped.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name == "weapons" || name == "explosions" || name == "enemies";
}

bool EndsWithWav(const std::string& s) {
  // Names shorter than ".wav" cannot match, and this check keeps the substr below from starting
  // before the string.
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".wav";
}

std::string Trimmed(const std::string& s) {
  // The quote is stripped too. For example, ` "Sounds\Fire.wav"\r` becomes `Sounds\Fire.wav`.
  const char* blanks = " \t\r\"";
  size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// Every field (comma- or line-separated) of a text file that ends in ".wav".
void ScanFile(const fs::path& file, std::vector<std::string>& out) {
  // Binary mode leaves a CRLF file's '\r' on each line, and Trimmed removes it.
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) {
      field = Trimmed(field);
      if (EndsWithWav(field)) out.push_back(field);
    }
  }
}

}  // namespace

std::vector<std::string> NamedWaveFiles(const std::string& dataFolder) {
  std::vector<std::string> names(std::begin(kFixedNames), std::end(kFixedNames));
  // Eleven names, Junk00 to Junk10. The "0" pad applies only below 10.
  for (int j = 0; j <= 10; ++j) names.push_back(std::string("Junk\\Junk") + (j < 10 ? "0" : "") + std::to_string(j) + ".wav");

  std::vector<fs::path> files;
  std::error_code ec;
  // Any error ends the walk quietly. A missing folder yields just the fixed and junk names.
  for (auto it = fs::recursive_directory_iterator(dataFolder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && IsDefinitionFolder(it->path().parent_path())) files.push_back(it->path());
  }
  // Sorting fixes the scan order whatever the directory order is, and with it which spelling of a
  // duplicate is kept.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) ScanFile(f, names);

  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (const std::string& n : names)
    if (seen.insert(RecipeKey(n)).second) unique.push_back(n);
  return unique;
}
