// Enemy ship types: EnemyShipList.txt, the enemy files it names, their own weapon
// entries, and their scaling to the screen.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "common/text_fields.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/world/world.h"

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr int kLastEnemyVertex = kEnemyPoints - 2;  // vertex N + 1 is the closing copy
constexpr int kLastExplosionShape = 50;

static int16_t ReadI16InRange(FieldReader& r, int lo, int hi, const std::string& what) {
  const int16_t v = ReadI16(r);
  if (v < lo || v > hi)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   what + " must be " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

// The weapon of an enemy type takes the next free weapon index; it is never
// offered as a pickup.
static int16_t AppendEnemyWeapon(GameWindow& g, const std::string& enemyPath, int field,
                                 const std::string& weaponFile) {
  Weapons& w = g.players.weapons;
  const int index = w.lastWeaponType + 1;
  if (index >= kMaxWeaponTypes)
    ThrowDataError(kErrorOverflow, enemyPath, field,
                   "no weapon index left for \"" + weaponFile + "\" (the tables hold " +
                       std::to_string(kMaxWeaponTypes) + " weapons, enemy weapons included)");
  try {
    LoadWeaponType(g, weaponFile, index);
  } catch (const DataError& e) {
    ThrowDataError(e.number, enemyPath, field, "weapon file \"" + weaponFile + "\": " + e.what());
  }
  w.lastWeaponType = static_cast<int16_t>(index);
  // Never a pickup: not defined for players, and never drawn by the random pickup choice
  // (a draw landing on it would make no pickup at all).
  w.weaponTypes[index].defined = 0;
  w.weaponTypes[index].weight = 0;
  return static_cast<int16_t>(index);
}

void ReadEnemyFile(GameWindow& g, const std::string& fileName, int k) {
  Enemies& en = g.world.enemies;
  const std::string path = ResolvePath(en.enemiesFolder, fileName);
  if (!FileExists(path)) ThrowDataError(kErrorFileNotFound, path, 0, "the enemy file is missing");
  FieldReader r = OpenFieldFile(path);
  EnemyShip t;
  const int16_t n = ReadI16InRange(r, 0, kLastEnemyVertex, "the index of the last vertex");
  t.closeIndex = static_cast<int16_t>(n + 1);
  for (int i = 0; i <= n; ++i) {
    t.vertices[i].x = ReadI32(r);
    t.vertices[i].y = ReadI32(r);
  }
  t.vertices[n + 1] = t.vertices[0];
  t.typeIndex = static_cast<float>(k);

  ReadStringField(r);  // free text
  t.scale = ReadF32(r);
  t.shipTargetChance = ReadF32(r);
  t.soundFile = ReadStringField(r);
  t.retargetInterval = ReadF32(r);
  t.explosionShape = ReadI16InRange(r, 0, kLastExplosionShape, "the explosion shape");
  t.hitPoints = ReadF32(r);
  t.turnRate = ReadF32(r);
  t.maxSpeed = ReadF32(r) * g.settings.style.maxShipSpeed;
  t.appearChance = ReadF32(r);
  t.fireInterval = ReadF32(r);
  t.points = ReadI32(r);
  t.minLevel = ReadF32(r);
  t.lifetime = ReadF32(r);
  int32_t rgb[3];
  for (int32_t& c : rgb) c = std::clamp<int32_t>(ReadI16(r), 0, 255);  // as the junk colours
  t.colour = rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
  t.thrust = ReadF32(r);
  t.aimSpread = ReadF32(r) * kDegreesToRadians;
  const std::string weaponFile = ReadStringField(r);
  const int weaponField = r.fieldNumber;

  t.radius = ScaleOutline(t.vertices, t.closeIndex, t.scale);
  t.weapon = AppendEnemyWeapon(g, path, weaponField, weaponFile);
  en.enemyTypes[k] = t;
}

void LoadEnemyTypes(GameWindow& g) {
  Enemies& en = g.world.enemies;
  en.enemiesFolder = ThemedFolder(g, "Enemies");
  for (EnemyShip& t : en.enemyTypes) t = EnemyShip{};
  en.lastEnemyType = -1;
  FieldReader r = OpenFieldFile(ResolvePath(en.enemiesFolder, "EnemyShipList.txt"));
  for (int k = 0; k < 3; ++k) ReadStringField(r);  // free for a header
  const std::string lastText = ReadStringField(r);
  double value = 0;
  if (!ParseNumberText(lastText, value))
    ThrowDataError(kErrorTypeMismatch, r.path, r.fieldNumber, "\"" + lastText + "\" is not a number");
  const int32_t last = RoundHalfEven(value);
  if (last < -1 || last >= kMaxEnemyListNames)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   "the last index must be -1 to " + std::to_string(kMaxEnemyListNames - 1));
  std::string names[kMaxEnemyListNames];
  for (int32_t k = 0; k <= last; ++k) {
    names[k] = ReadStringField(r);
    // Only types 0..31 can be stored; a longer list may go on with empty entries.
    if (k >= kMaxEnemyTypes && names[k].size() > 3)
      ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                     "enemy type " + std::to_string(k) + " (\"" + names[k] + "\"): at most " +
                         std::to_string(kMaxEnemyTypes) + " enemy types (0 to " +
                         std::to_string(kMaxEnemyTypes - 1) + ") exist");
  }
  en.lastEnemyType = static_cast<int16_t>(last);
  // A name of three characters or fewer leaves its type empty.
  for (int32_t k = 0; k <= last && k < kMaxEnemyTypes; ++k)
    if (names[k].size() > 3) ReadEnemyFile(g, names[k], k);
}

// Every outline slot (halves away from zero), speeds, thrust, spread and
// radius become window pixels.
void ScaleEnemyTypes(GameWindow& g) {
  const float factor = g.settings.style.globalGameScale * g.area.pixelScale;
  for (EnemyShip& t : g.world.enemies.enemyTypes) {
    for (CanvasPoint& v : t.vertices) {
      v.x = RoundHalfAway(static_cast<double>(v.x) * factor);
      v.y = RoundHalfAway(static_cast<double>(v.y) * factor);
    }
    t.maxSpeed *= factor;
    t.thrust *= factor;
    t.aimSpread *= factor;
    t.radius *= factor;
  }
}

static bool LoadedType(const GameWindow& g, int16_t type) {
  return type >= 0 && type < kMaxEnemyTypes && type <= g.world.enemies.lastEnemyType;
}

int16_t LastEnemyType(const GameWindow& g) { return g.world.enemies.lastEnemyType; }

float EnemyTypeAppearChance(const GameWindow& g, int16_t type) {
  return LoadedType(g, type) ? g.world.enemies.enemyTypes[type].appearChance : 0;
}

float EnemyTypeMinLevel(const GameWindow& g, int16_t type) {
  return LoadedType(g, type) ? g.world.enemies.enemyTypes[type].minLevel : 0;
}
