// Weapon and shot types, the 32 weapon instances and the 201 shots. The type
// tables are refilled by every asset load; instances and shots are cleared at
// every game start.
#pragma once
#include <cstdint>
#include <string>

#include "game/graphics/graphics_state.h"
#include "platform/canvas.h"

constexpr int kMaxWeaponTypes = 100;  // weapon (and shot) type indices 0..99, enemy weapons included
constexpr int kMaxWeapons = 32;       // weapon instances 0..31
constexpr int kMaxShots = 201;        // shots 0..200
constexpr int kMaxOutlinePoints = 101;  // icon and shot outline points, closing point included
constexpr int kMaxShotAngles = 36;    // shots per volley

// What carrying a weapon instance does.
constexpr int16_t kKindGun = 0;
constexpr int16_t kKindThrustBooster = 1;
constexpr int16_t kKindInvulnerable = 2;
constexpr int16_t kKindRapidFire = 3;
constexpr int16_t kKindGhost = 4;
constexpr int16_t kKindPiercing = 5;
constexpr int16_t kKindDamageBoost = 6;
constexpr int16_t kKindHealthPack = 7;
constexpr int16_t kKindRevenge = 8;

// Player weapon slots.
constexpr int kSlotFire1 = 0;
constexpr int kSlotFire2 = 1;
constexpr int kSlotItem = 2;

// One weapon file: the pickup, how it fires and what carrying it does.
// Weapon type n fires shots of shot type n.
struct WeaponType {
  int16_t defined = 0;        // the file was read
  int16_t typeIndex = 0;      // its own index
  int16_t slot = 0;           // kSlotFire1, kSlotFire2 or kSlotItem
  float fireInterval = 0;     // game ms between volleys
  int16_t kind = kKindGun;
  float factor = 0;           // the kind's parameter
  int16_t maxShots = 0;       // shots of one instance in flight at a time
  int16_t ammo = 0;           // volleys; 0 or less = unlimited
  int16_t burst = 0;          // each trigger pull fires a burst
  float burstInterval = 0;    // game ms between the volleys of a burst
  int16_t burstCount = 0;     // further volleys of a burst
  float shotAngles[kMaxShotAngles] = {};  // radians, relative to the heading
  int16_t lastShot = 0;       // shots per volley - 1, 0..35
  float spread = 0;           // radians: each shot deviates by up to +/- this
  float pickupRadius = 0;     // pixels after the scaling pass
  float pickupLife = 0;       // game ms a floating pickup lasts (before pickupStayTime)
  float duration = 0;         // game ms a carried instance lasts; 0 or less = no limit
  ShapePoint icon[kMaxOutlinePoints] = {};  // closed pickup outline
  int32_t lastPoint = 0;      // index of the closing point
  std::string fireSoundFile;
  std::string emptySoundFile;
  std::string name;           // shown on the head-up display and when picked up
  int32_t fireSound = -1;     // sound numbers from the sound load; -1 = none
  int32_t emptySound = -1;
  float weight = 0;           // 0..1: chance of being accepted by ChooseRandomWeapon
};

// One shot file: the projectile of the weapon type with the same index.
struct ShotType {
  int16_t steered = 0;        // turns with its firing ship
  int16_t attached = 0;       // rides on its firing ship
  int16_t hitsShots = 0;      // can hit other shots
  float damage = 0;           // hit points taken from what it hits
  int16_t randomDamage = 0;   // damage varies between 0.5 and 1.5 times damage
  int16_t explodeOnHit = 0;
  int16_t explosionKind = 0;  // explosion shape 0..50
  int16_t explodeOnExpiry = 0;
  float explosionSize = 0;    // starting scale of that explosion
  int16_t childType = -1;     // shot type released when the shot ends; -1 = none
  float maxSpeed = 0;         // pixels per game ms
  float speed = 0;            // launch speed, pixels per game ms (per frame when reach <= 0)
  int16_t inheritVelocity = 0;  // the firing ship's velocity is added at launch
  float acceleration = 0;     // pixels per game ms added once per frame
  float reach = 0;            // hit segment lengthened by this at both ends; <= 0: fixed step per frame
  float lifetime = 0;         // game ms
  ShapePoint outline[kMaxOutlinePoints] = {};  // closed outline, pointing up
  int32_t lastPoint = 0;      // index of the closing point
  int32_t colour = 0;         // RGB
  std::string hitSoundFile;
  int32_t hitSound = -1;      // sound number; -1 = none
  int16_t typeIndex = 0;
};

// A live copy of a weapon type: a floating pickup or carried in a player's slot.
struct Weapon {
  // Copied from the type at creation.
  int16_t typeIndex = 0;      // weapon type, also the shot type fired
  int16_t slot = 0;
  float fireInterval = 0;     // rapid fire changes it while carried
  int16_t kind = kKindGun;
  float factor = 0;
  int16_t maxShots = 0;       // rapid fire changes it while carried
  int16_t ammo = 0;
  int16_t burst = 0;
  float burstInterval = 0;
  int16_t burstCount = 0;
  float shotAngles[kMaxShotAngles] = {};
  int16_t lastShot = 0;
  float spread = 0;
  float pickupRadius = 0;
  float duration = 0;
  ShapePoint icon[kMaxOutlinePoints] = {};
  int32_t lastPoint = 0;
  std::string fireSoundFile;
  std::string emptySoundFile;
  std::string name;
  int32_t fireSound = -1;
  int32_t emptySound = -1;
  // Run-time state.
  int16_t inUse = 0;          // the slot holds a live instance
  int16_t floating = 0;       // a pickup in space; otherwise carried
  int16_t owner = -1;         // player carrying it; -1 for a pickup
  float cooldown = 0;         // game ms before the next volley
  int16_t applied = 0;        // the item's effect is on the carrier
  float savedThrust = 0;      // thrust booster: the carrier's thrust before it
  int16_t liveShots = 0;      // shots of this instance in flight (children not counted)
  int16_t ammoLeft = 0;       // volleys left when ammo > 0
  int16_t usedUp = 0;         // the last volley has been fired
  int16_t inBurst = 0;
  float burstTimer = 0;       // game ms to the next volley of the burst
  int16_t burstLeft = 0;
  int16_t trigger = 0;        // fire requested this frame
  float x = 0, y = 0;         // pickup position, window pixels
  float vx = 0, vy = 0;       // pickup velocity, pixels per game ms
  int16_t drawn = 0;          // the pickup outline is on screen
  float lifeLeft = 0;         // game ms before a pickup vanishes
  float timeLeft = 0;         // game ms before a timed carried instance ends
  CanvasPoint screenPoints[kMaxOutlinePoints] = {};  // pickup outline as last drawn
};

// A projectile in flight.
struct Shot {
  // Copied from the shot type at creation.
  int16_t typeIndex = 0;
  int16_t steered = 0;
  int16_t attached = 0;
  int16_t hitsShots = 0;
  float damage = 0;           // with hit points: scaled, boosted and randomised at creation
  int16_t explodeOnHit = 0;
  int16_t explosionKind = 0;
  int16_t explodeOnExpiry = 0;
  float explosionSize = 0;
  int16_t childType = -1;
  float maxSpeed = 0;
  float speed = 0;
  int16_t inheritVelocity = 0;
  float acceleration = 0;
  float reach = 0;
  ShapePoint outline[kMaxOutlinePoints] = {};
  int32_t lastPoint = 0;
  int32_t colour = 0;
  int32_t hitSound = -1;
  // Run-time state.
  int16_t active = 0;         // in flight
  int16_t owner = -1;         // player whose weapon fired it; -1 = none (enemy shots)
  int16_t ownerWeapon = -1;   // weapon instance that fired it; -1 = none
  int16_t piercing = 0;       // survives its hits, flickers in random colours
  int16_t hitTested = 0;      // the hit test has run for it at least once
  int16_t detached = 0;       // its instance was released; no longer counted against it
  int16_t isChild = 0;        // released by another shot; releases none itself
  float x = 0, y = 0;         // window pixels
  float vx = 0, vy = 0;       // pixels per game ms
  float prevX = 0, prevY = 0; // position before this frame's move
  float angle = 0;            // direction of flight and outline, radians, 0 = up
  float timeLeft = 0;         // game ms to live
  CanvasPoint screenPoints[kMaxOutlinePoints] = {};  // outline as last drawn
  int16_t drawn = 0;          // the outline is on screen
};

struct Weapons {
  WeaponType weaponTypes[kMaxWeaponTypes];
  ShotType shotTypes[kMaxWeaponTypes];
  int16_t lastWeaponType = -1;  // last index in use, enemy weapons included
  std::string weaponsFolder;    // where WeaponList.txt was read
  Weapon weapons[kMaxWeapons];
  Shot shots[kMaxShots];
  int16_t pickupCycle = 0;      // 0..255: palette index of floating pickups, kept for the run
};
