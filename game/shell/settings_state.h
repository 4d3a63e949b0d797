// Rule and option values: the GameStyle in use, zarvo.ini and the theme list.
// Reset to their initial values by every settings load, then overwritten by the files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/gamestyle_format.h"
#include "common/preferences.h"

// The rules of the GameStyle file in use: the file's values (read by the shared
// reader in common/) and the copies the title screen keeps.
struct GameStyle : GameStyleValues {
  // Copies the title screen saves and a game start restores.
  int16_t savedScreenShake = 0;
  float savedSlowmoTimeScale = 0.35f;
};

// zarvo.ini: global scales and switches, kept per theme.
struct IniSettings {
  std::string controlSetName;  // line 1, written at exit
  std::string gameStyleName;   // line 2, written at exit
  float iniGameScale = 1.0f;
  float iniTimeScale = 1.0f;
  int16_t iniMuteAll = 0;
  int16_t iniNoShake = 0;
  int16_t iniNoSlomo = 0;
  int32_t starCount = 100;
  int32_t soundVolume = 0;  // hundredths of a decibel, 0 full .. -10000 silent
};

struct Themes {
  std::vector<std::string> themeNames;
  std::vector<std::string> themeFolders;  // "" = the program folder itself
  int16_t themeLast = -1;
  int16_t themeIndex = 0;
};

constexpr int kMaxGameStyles = 64;
constexpr int kSpreeLevels = 3;
constexpr int kNamedSounds = 11;  // sounds 0..10, looked up through the theme

struct Settings {
  GameStyle style;
  IniSettings ini;
  Themes themes;
  // GameStyle list: the .cfg files of the Configs folder in use.
  std::vector<std::string> styleFiles;  // names without folder, sorted, at most kMaxGameStyles
  int16_t styleLast = -1;               // index of the last entry, -1 when empty
  int16_t styleIndex = 0;               // the GameStyle in use; kept across list rebuilds
  std::string configsFolder;            // full path, ends with a separator
  std::string spreeMessages[kSpreeLevels];  // shown at 50, 100 and 200 kills
  // Paths relative to the program folder, in the classic "\Theme\Sounds\X.wav" form.
  std::string soundNames[kNamedSounds];
  // Preferences.txt in the program folder: read once at program start, kept
  // by later settings loads, written whenever a preference changes.
  Preferences prefs;
};
