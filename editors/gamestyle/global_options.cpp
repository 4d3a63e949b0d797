// zarvo.ini's global options for the GameStyle editor: finding the file the game
// reads, reading its nine lines and Apply's rewrite.
#include "editors/gamestyle/global_options.h"

#include <cctype>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "common/weapon_list_format.h"

namespace {

constexpr int kIniLines = 9;
constexpr const char* kLineNames[kIniLines] = {
    "control set name", "GameStyle name", "Game Scale", "Time Scale", "Mute all Sounds",
    "Disable Screen Shaking", "Disable Slomo Effects", "Stars", "sound volume"};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string TrimmedFolder(std::string folder) {
  while (!folder.empty() && (folder.front() == '\\' || folder.front() == '/')) folder.erase(0, 1);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

// The theme folder named by Theme.txt and zarvothemes.txt, as the game picks it:
// a number beyond the list, or an unreadable file, means the default theme ("").
std::string CurrentThemeFolder(const std::string& programFolder) {
  int index = 0;
  try {
    FieldReader theme = OpenFieldFile(ResolvePath(programFolder, "Theme.txt"));
    index = ReadI16(theme);
  } catch (const DataError&) {
    return "";
  }
  std::vector<std::string> folders;
  try {
    FieldReader list = OpenFieldFile(ResolvePath(programFolder, "zarvothemes.txt"));
    while (!AtEndOfFields(list)) {
      ReadStringField(list);
      folders.push_back(ReadStringField(list));
    }
  } catch (const DataError&) {
    // A damaged list: the entries read so far count, as far as the game got.
  }
  if (index < 0 || index >= static_cast<int>(folders.size())) index = 0;
  return folders.empty() ? "" : TrimmedFolder(folders[index]);
}

// True when the game's reader takes text, written as one line, whole as a
// single (or a 16-bit integer).
bool GameReadsNumber(const std::string& text, bool single) {
  if (text.find_first_of(",\"\r\n") != std::string::npos) return false;  // would not stay one field
  FieldReader r = FieldReaderFromText(text, "");
  if (AtEndOfFields(r)) return false;  // an empty line would read as 0 but is no number
  try {
    if (single) ReadF32(r); else ReadI16(r);
  } catch (const DataError&) {
    return false;
  }
  return AtEndOfFields(r);
}

std::string FittedStarCount(const std::string& stars) {
  if (GameReadsNumber(stars, false)) return stars;
  double value = 0.0;
  std::string trimmed = stars;
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
  while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.erase(0, 1);
  if (!ParseNumberText(trimmed, value)) return "0";
  return value > 0 ? "32767" : "-32768";
}

}  // namespace

std::string GameIniPath(const std::string& programFolder) {
  const std::string theme = CurrentThemeFolder(programFolder);
  if (!theme.empty()) {
    std::string themed = ResolvePath(programFolder, theme + "\\zarvo.ini");
    if (FileExists(themed)) return themed;
  }
  return ResolvePath(programFolder, "zarvo.ini");
}

bool ReadGlobalOptions(const std::string& iniPath, GlobalOptions& options, std::vector<std::string>& problems) {
  FieldReader r;
  try {
    r = OpenFieldFile(iniPath);
  } catch (const DataError&) {
    problems.push_back(iniPath + ": the file is missing or cannot be read; the global options show their defaults.");
    return false;
  }
  std::vector<std::string> lines;
  try {
    while (static_cast<int>(lines.size()) < kIniLines) lines.push_back(ReadStringField(r));
  } catch (const DataError&) {
    const int line = static_cast<int>(lines.size());
    problems.push_back(iniPath + ", field " + std::to_string(line + 1) + " (" + kLineNames[line] +
                       "): the file ends here; this and the later global options show their defaults.");
  }
  // Whatever was read before a gap is kept.
  std::string* texts[] = {&options.controlSetName, &options.gameStyleName, &options.gameScale,
                          &options.timeScale, nullptr, nullptr, nullptr, &options.stars};
  bool* flags[] = {nullptr, nullptr, nullptr, nullptr, &options.muteAll, &options.noShake, &options.noSlomo};
  for (size_t i = 0; i < lines.size() && i < 8; ++i) {
    if (texts[i]) *texts[i] = lines[i];
    else *flags[i] = Upper(lines[i]) == "TRUE";
  }
  if (lines.size() < kIniLines) return false;
  FieldReader volume = FieldReaderFromText(lines[8], iniPath);
  volume.fieldNumber = kIniLines - 1;
  try {
    options.savedVolume = ReadI16(volume);
  } catch (const DataError& e) {
    problems.push_back(std::string(e.what()) + " (" + kLineNames[8] + "); 0 is used instead.");
    options.savedVolume = 0;
    return false;
  }
  return true;
}

std::string GlobalOptionsText(const GlobalOptions& options) {
  FieldWriter w;
  WriteStringLine(w, options.controlSetName);
  WriteStringLine(w, options.gameStyleName);
  WriteStringLine(w, options.gameScale);
  WriteStringLine(w, options.timeScale);
  WriteBoolLine(w, options.muteAll);
  WriteBoolLine(w, options.noShake);
  WriteBoolLine(w, options.noSlomo);
  WriteStringLine(w, options.stars);
  WriteIntLine(w, options.savedVolume);
  return w.text;
}

void FitGlobalOptionsForGame(GlobalOptions& options) {
  if (!GameReadsNumber(options.gameScale, true)) options.gameScale = "1";
  if (!GameReadsNumber(options.timeScale, true)) options.timeScale = "1";
  // The game cannot start with a star count it cannot read.
  options.stars = FittedStarCount(options.stars);
}

void ApplyGlobalOptions(GlobalOptions& options, const std::string& iniPath) {
  // The game writes the names in use when it exits; a missing or short file
  // keeps the names read at start-up.
  try {
    FieldReader r = OpenFieldFile(iniPath);
    std::string controlSet = ReadStringField(r);
    std::string gameStyle = ReadStringField(r);
    options.controlSetName = controlSet;
    options.gameStyleName = gameStyle;
  } catch (const DataError&) {
  }
  FitGlobalOptionsForGame(options);
  FieldWriter w;
  w.text = GlobalOptionsText(options);
  SaveFieldFile(w, iniPath);
}

std::vector<std::string> ReadWeaponNames(const std::string& programFolder) {
  constexpr int kMostWeapons = 256;  // the list's own limit is the game's; this only bounds the reading
  std::string path = ResolvePath(programFolder, "Weapons\\WeaponList.txt");
  const std::string theme = CurrentThemeFolder(programFolder);
  if (!theme.empty()) {
    const std::string themed = ResolvePath(programFolder, theme + "\\Weapons");
    if (DirectoryExists(themed)) path = ResolvePath(themed, "WeaponList.txt");
  }
  try {
    FieldReader r = OpenFieldFile(path);
    return ReadWeaponList(r, kMostWeapons);
  } catch (const DataError&) {
    return {};
  }
}
