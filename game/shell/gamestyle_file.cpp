// GameStyle files: the list of Configs\*.cfg and the reader of their 108 fields.
#include <algorithm>
#include <cctype>

#include "common/data_error.h"
#include "common/gamestyle_format.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/race/race.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Game time has to move forward: a time scale or frame limit of 0 or below
// would freeze or reverse the whole game. The editor saves any number in these
// fields, so such a value is raised to the least one that keeps the game going,
// and the player is told, instead of ending the program over an editor's file.
constexpr float kLeastTimeScale = 0.01f;      // game ms per real ms
constexpr float kLeastFrameTimeLimit = 1.0f;  // game ms

struct LeastValue {
  int field;
  float GameStyle::*member;
  float least;
};

constexpr LeastValue kLeastValues[] = {
    {59, &GameStyle::normalTimeScale, kLeastTimeScale},
    {60, &GameStyle::slowmoTimeScale, kLeastTimeScale},
    {61, &GameStyle::frameTimeLimit, kLeastFrameTimeLimit},
};

// One line per value raised, naming the file and field; "" when none was.
std::string RaiseTooSmallValues(GameStyle& st, const std::string& path) {
  std::string told;
  for (const LeastValue& v : kLeastValues) {
    float& value = st.*v.member;
    if (value >= v.least) continue;  // nan fails this test and is raised too
    if (!told.empty()) told += "\n";
    told += path + ", field " + std::to_string(v.field) + " (" + GameStyleFieldCaption(v.field) + "): " +
            FormatNumber(value, true) + " is too small; " + FormatNumber(v.least, true) + " is used instead.";
    value = v.least;
  }
  return told;
}

// zarvo.ini's global scales and switches, applied over a GameStyle just read.
void ApplyIniAdjustments(const IniSettings& ini, GameStyle& st) {
  st.globalGameScale *= ini.iniGameScale;
  st.normalTimeScale *= ini.iniTimeScale;
  st.slowmoTimeScale *= ini.iniTimeScale;
  // The ini's "Time Scale" may be 0 or below as well.
  st.normalTimeScale = std::max(st.normalTimeScale, kLeastTimeScale);
  st.slowmoTimeScale = std::max(st.slowmoTimeScale, kLeastTimeScale);
  if (ini.iniNoSlomo) st.slowmoTimeScale = st.normalTimeScale;
  // The title screen's saved copy follows the new GameStyle, or a game started
  // after a switch on the title screen would bring back the old slow rate.
  st.savedSlowmoTimeScale = st.slowmoTimeScale;
  if (ini.iniMuteAll) st.soundOn = 0;
  if (ini.iniNoShake) st.screenShake = 0;
  st.savedScreenShake = st.screenShake;
}

}  // namespace

void ListGameStyles(GameWindow& g, const std::string& preferredName) {
  Settings& s = g.settings;
  std::string pattern = ThemedPath(g, "Configs\\*.cfg", true);
  s.configsFolder = pattern.substr(0, pattern.size() - 5);  // keeps the separator
  s.styleFiles.clear();
  s.styleLast = -1;
  std::vector<std::string> files = KeepNamesIniCanHold(g, ListDirectorySorted(s.configsFolder, "*.cfg"));
  if (files.empty()) {
    ShowMessageBox(g, "Error! No config files found in the Configs folder!", "zarvo", BoxButtons::Ok,
                      BoxIcon::Error);
    return;
  }
  bool found = false;
  for (const std::string& file : files) {
    if (static_cast<int>(s.styleFiles.size()) == kMaxGameStyles) break;
    if (!preferredName.empty() && SameIgnoringCase(file, preferredName)) {
      s.styleIndex = static_cast<int16_t>(s.styleFiles.size());
      found = true;
    }
    s.styleFiles.push_back(file);
  }
  s.styleLast = static_cast<int16_t>(s.styleFiles.size() - 1);
  // An index kept from a longer list (another theme's Configs folder) would point nowhere.
  if (s.styleIndex < 0 || s.styleIndex > s.styleLast) s.styleIndex = 0;
  // The player is told which file replaces the one asked for; zarvo.ini then saves that one.
  if (!preferredName.empty() && !found)
    ShowMessageBox(g, "The GameStyle \"" + preferredName + "\" was not found.\n\"" +
                               s.styleFiles[s.styleIndex] + "\" is used instead.",
                           "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
}

namespace {
// Reads a GameStyle's fields over the one in use and applies zarvo.ini's
// scales; the GameStyle in use changes only when the whole text reads.
// Returns what was raised to its least value.
std::string ApplyGameStyleFields(GameWindow& g, FieldReader& r) {
  Settings& s = g.settings;
  GameStyle st = s.style;
  ReadGameStyleFields(r, st);
  const std::string told = RaiseTooSmallValues(st, r.path);
  ApplyIniAdjustments(s.ini, st);
  HoldRaceModeWithoutTracks(g, st);
  s.style = st;
  return told;
}
}  // namespace

void UseGameStyleText(GameWindow& g, const std::string& text, const std::string& name) {
  FieldReader r = FieldReaderFromText(text, "the host's " + name);
  ApplyGameStyleFields(g, r);
}

void ReadGameStyle(GameWindow& g) {
  Settings& s = g.settings;
  if (s.styleIndex < 0 || s.styleIndex > s.styleLast)
    ThrowDataError(kErrorFileNotFound, s.configsFolder + "*.cfg", 0, "there is no GameStyle file to read");
  FieldReader r = OpenFieldFile(s.configsFolder + s.styleFiles[s.styleIndex]);
  const std::string told = ApplyGameStyleFields(g, r);
  if (!told.empty()) ShowMessageBox(g, told, "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
  NoteNamesInUse(g);
}
