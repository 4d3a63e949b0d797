// The GameStyle file (.cfg): its 108 fields, the type each is read as, and the
// reader the game and the GameStyle editor share. The editor checks what it
// saves with this reader, so a file it writes is one the game takes.
#pragma once

#include <cstdint>
#include <string>

struct FieldReader;

constexpr int kGameStyleFieldCount = 108;

// The values a GameStyle file sets, with the initial values they hold before
// the first file is read.
struct GameStyleValues {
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
};

// How the reader takes a field.
enum class StyleFieldType { String, Skipped, Single, Integer, Long, Bool, BoolInverted };

StyleFieldType GameStyleFieldType(int field);  // field 1..108
const char* GameStyleFieldCaption(int field);  // the editor's caption, "past the last field" beyond 108

// Reads field `field` (1-based, the next one in the reader) into `values`.
// Throws DataError as the reader does: a message naming the file and field.
void ReadGameStyleField(FieldReader& reader, int field, GameStyleValues& values);
// Reads all 108 fields; a DataError's message names the field's caption after its number.
void ReadGameStyleFields(FieldReader& reader, GameStyleValues& values);

// The value field `field` holds in `values`: its text for a String field, else
// its number (a boolean as -1 or 0). False for a skipped field or one beyond 108.
bool GameStyleFieldValue(const GameStyleValues& values, int field, double& number, std::string& text);
