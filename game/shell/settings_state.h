// Rule and option values: the GameStyle in use, zarvo.ini and the theme list.
// Reset to their initial values by every settings load, then overwritten by the files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The rules of the GameStyle file in use (initial values before any file is read).
struct GameStyle {
  std::string name;              // file name of the GameStyle in use, e.g. "Default.cfg"
  float normalTimeScale = 1.0f;  // game ms per real ms
  float slowmoTimeScale = 0.35f;
  float frameTimeLimit = 100.0f;  // largest frameScale, game ms
  float fieldAspect = 1.3333f;    // read but not used for fitting
  int16_t wrapEdges = -1;         // objects wrap at the edges; 0 = they bounce
  int16_t forcefieldRed = 128;    // border colour components at full flash
  int16_t forcefieldGreen = 256;
  int16_t forcefieldBlue = 512;
  int16_t showFramerate = 0;
  int16_t useGravity = 0;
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

struct Settings {
  GameStyle style;
  IniSettings ini;
  Themes themes;
};
