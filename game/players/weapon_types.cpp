// Weapon definitions: WeaponList.txt, the weapon and shot files it names, and their scaling to the screen.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "common/text_fields.h"
#include "common/weapon_list_format.h"
#include "game/players/players.h"
#include "game/shell/settings.h"

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

// "<name" always comes from the program's own Weapons folder; other names
// prefer the theme's Weapons folder.
static std::string WeaponFilePath(const GameWindow& g, const std::string& name) {
  if (!name.empty() && name[0] == '<') return ResolvePath(g.programFolder, "Weapons\\" + name.substr(1));
  const std::string themed = ResolvePath(g.players.weapons.weaponsFolder, name);
  if (FileExists(themed)) return themed;
  return ResolvePath(g.programFolder, "Weapons\\" + name);
}

// Reads "M" and M + 1 points, closes the outline (point M + 1 = point 0) and
// multiplies every coordinate by the file's scale, rounded half to even.
static int32_t ReadOutline(FieldReader& r, ShapePoint* points) {
  const int32_t m = ReadI32(r);
  if (m < 0 || m > kMaxOutlinePoints - 2)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   "the outline needs 1 to " + std::to_string(kMaxOutlinePoints - 1) + " points");
  for (int32_t k = 0; k <= m; ++k) {
    points[k].x = ReadI32(r);
    points[k].y = ReadI32(r);
  }
  points[m + 1] = points[0];
  ReadStringField(r);  // not used
  const float scale = ReadF32(r);
  for (int32_t k = 0; k <= m + 1; ++k) {
    points[k].x = RoundHalfEven(static_cast<float>(points[k].x) * scale);
    points[k].y = RoundHalfEven(static_cast<float>(points[k].y) * scale);
  }
  return m + 1;
}

static int16_t ReadFlag(FieldReader& r) { return IsTrueFlag(ReadStringField(r)) ? -1 : 0; }

static int16_t ReadI16InRange(FieldReader& r, int lo, int hi, const char* what) {
  const int16_t v = ReadI16(r);
  if (v < lo || v > hi)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   std::string(what) + " must be " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

static void LoadShotType(GameWindow& g, const std::string& name, int index) {
  FieldReader r = OpenFieldFile(WeaponFilePath(g, name));
  ShotType t;
  t.lastPoint = ReadOutline(r, t.outline);
  t.acceleration = ReadF32(r);
  t.speed = ReadF32(r);
  t.reach = ReadF32(r);
  t.hitsShots = ReadFlag(r);
  t.explodeOnExpiry = ReadFlag(r);
  t.hitSoundFile = ReadStringField(r);
  t.steered = ReadFlag(r);
  t.attached = ReadFlag(r);
  t.explodeOnHit = ReadFlag(r);
  t.explosionKind = ReadI16(r);
  t.lifetime = ReadF32(r);
  t.maxSpeed = ReadF32(r);
  ReadI16(r);  // no effect on play
  t.explosionSize = ReadF32(r);
  t.inheritVelocity = ReadFlag(r);
  t.childType = ReadI16InRange(r, INT16_MIN, kMaxWeaponTypes - 1, "the child shot type");
  if (t.childType < 0) t.childType = -1;
  int32_t rgb[3];
  for (int32_t& c : rgb) c = std::clamp<int32_t>(ReadI16(r), 0, 255);  // as the junk colours
  t.colour = rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
  t.damage = ReadF32(r);
  t.randomDamage = ReadBool16(r);
  t.typeIndex = static_cast<int16_t>(index);
  g.players.weapons.shotTypes[index] = t;
}

void LoadWeaponType(GameWindow& g, const std::string& name, int index) {
  if (index < 0 || index >= kMaxWeaponTypes)
    ThrowDataError(kErrorOverflow, name, 0,
                   "more weapon types than the tables hold (" + std::to_string(kMaxWeaponTypes) + ")");
  FieldReader r = OpenFieldFile(WeaponFilePath(g, name));
  WeaponType t;
  t.defined = -1;
  t.lastPoint = ReadOutline(r, t.icon);
  t.spread = ReadF32(r) * kDegreesToRadians;
  t.emptySoundFile = ReadStringField(r);
  t.duration = ReadF32(r);
  t.ammo = ReadI16(r);
  t.maxShots = ReadI16(r);
  ReadStringField(r);  // a flag with no effect on play
  for (float& a : t.shotAngles) a = ReadF32(r) * kDegreesToRadians;
  t.lastShot = ReadI16InRange(r, 0, kMaxShotAngles - 1, "the last shot of a volley");
  t.pickupLife = ReadF32(r);
  t.pickupRadius = ReadF32(r);
  t.fireInterval = ReadF32(r);
  t.burst = ReadFlag(r);
  t.burstCount = ReadI16(r);
  t.burstInterval = ReadF32(r);
  t.fireSoundFile = ReadStringField(r);
  t.slot = ReadI16InRange(r, kSlotFire1, kSlotItem, "the slot");
  t.kind = ReadI16(r);
  t.factor = ReadF32(r);
  std::string shotFile = ReadStringField(r);
  t.name = ReadStringField(r);
  t.weight = ReadF32(r);
  t.typeIndex = static_cast<int16_t>(index);
  g.players.weapons.weaponTypes[index] = t;
  // A weapon from the program folder takes its shot from there too.
  if (!name.empty() && name[0] == '<' && (shotFile.empty() || shotFile[0] != '<')) shotFile = "<" + shotFile;
  LoadShotType(g, shotFile, index);
}

void LoadWeapons(GameWindow& g) {
  Weapons& w = g.players.weapons;
  w.weaponsFolder = ThemedFolder(g, "Weapons");
  FieldReader r = OpenFieldFile(ResolvePath(w.weaponsFolder, "WeaponList.txt"));
  const std::vector<std::string> names = ReadWeaponList(r, kMaxWeaponTypes);
  const int32_t n = static_cast<int32_t>(names.size()) - 1;
  for (int k = 0; k < kMaxWeaponTypes; ++k) {
    w.weaponTypes[k] = WeaponType{};
    w.shotTypes[k] = ShotType{};
  }
  w.lastWeaponType = static_cast<int16_t>(n);
  // An entry of three characters or fewer stays an undefined type.
  for (int32_t k = 0; k <= n; ++k)
    if (names[k].size() > 3) LoadWeaponType(g, names[k], k);
}

// Icons, outlines, the pickup radius and the shot speeds are in virtual units
// until here. A positive reach stays at least one pixel, so that it keeps
// meaning "not a fixed-step shot".
void ScaleWeaponTypes(GameWindow& g) {
  const float factor = g.area.pixelScale * g.settings.style.globalGameScale;
  Weapons& w = g.players.weapons;
  auto scalePoints = [factor](ShapePoint* points) {
    for (int k = 0; k < kMaxOutlinePoints; ++k) {
      points[k].x = RoundHalfAway(static_cast<float>(points[k].x) * factor);
      points[k].y = RoundHalfAway(static_cast<float>(points[k].y) * factor);
    }
  };
  for (int k = 0; k < kMaxWeaponTypes; ++k) {
    WeaponType& t = w.weaponTypes[k];
    scalePoints(t.icon);
    t.pickupRadius *= factor;
    ShotType& s = w.shotTypes[k];
    scalePoints(s.outline);
    s.speed *= factor;
    s.maxSpeed *= factor;
    s.acceleration *= factor;
    if (s.reach > 0) {
      s.reach *= factor;
      if (s.reach < 1) s.reach = 1;
    }
  }
}
