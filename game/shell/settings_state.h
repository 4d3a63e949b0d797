// Rule and option values: the GameStyle in use, zarvo.ini and the theme list.
// Reset to their initial values by every settings load, then overwritten by the files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The rules of the GameStyle file in use; the values here are the initial ones
// the settings load sets before the file is read. Sizes and speeds are in
// virtual units until the scaling pass after each asset load.
struct GameStyle {
  std::string styleName;                 // 1: shown in the menu
  float normalTimeScale = 1.0f;          // 59: game ms per real ms
  float slowmoTimeScale = 0.35f;         // 60: the same during slow motion
  float frameTimeLimit = 100.0f;         // 61: largest frameScale, game ms
  float fieldAspect = 4.0f / 3.0f;       // 62: watched by the menu only
  float globalGameScale = 0.5f;          // 63: every size and speed
  float turnRate = 0.0035f;              // 64: radians per game ms
  float thrustStrength = 0.00025f;       // 65: pixels per game ms squared
  float maxShipSpeed = 0.6666667f;       // 66: pixels per game ms
  float maxJunkSpeed = 0.4f;             // 67: fraction of the scaled ship limit
  float shipScale = 0.5f;                // 68
  float junkScale = 0.5f;                // 69
  std::string gravityFile = "Grav1.grav";  // 70
  int16_t startingJunk = 16;             // 71
  int16_t newJunkPerLevel = 1;           // 72
  int16_t startingLevel = 0;             // 73: 0-based
  float pickupChance = 0.1f;             // 74
  int16_t freePickupInterval = 15;       // 75: game seconds
  float pickupStayTime = 1.0f;           // 76
  int16_t startWeapon = 0;               // 77
  int16_t startSecondary = 1;            // 78
  int16_t startItem = 2;                 // 79
  int16_t startLives = 4;                // 80
  int16_t maxLives = 6;                  // 81
  float damageScale = 1.0f;              // 82
  int32_t playerKillScore = 500;         // 83
  int32_t gameTimeLimit = 0;             // 84: game seconds, 0 = untimed
  float aiFrequency = 18.0f;             // 85
  int16_t lapMultiplier = 1;             // 86
  int32_t bonusShipEvery = 15000;        // 88: points per bonus ship
  int16_t screenShake = 0;               // 89
  int16_t wrapEdges = -1;                // 90: 0 = bounce, border drawn
  int16_t soundOn = -1;                  // 91 (stored inverted in the file)
  int16_t showFramerate = 0;             // 92
  int16_t simpleCollisions = 0;          // 93 (stored inverted in the file)
  int16_t gravityOn = 0;                 // 94
  int16_t junkPickups = -1;              // 95
  int16_t useHitPoints = -1;             // 96
  int16_t bulletsHitTeammates = -1;      // 97
  int16_t bulletsDamagePlayers = -1;     // 98
  int16_t aiShipsOn = -1;                // 99
  int16_t raceMode = -1;                 // 100
  int16_t raceWeapons = 0;               // 101
  int16_t bulletsShipColor = -1;         // 102
  int16_t forcefieldRed = 128;           // 103..105: border colour at full flash
  int16_t forcefieldGreen = 256;
  int16_t forcefieldBlue = 512;
  int32_t checkpointColor = 112 + 256 * 112 + 65536 * 112;  // 106
  int32_t fenceColor = 65536 * 255;      // 107
  int16_t maxJunk = 0;                   // 108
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
};
