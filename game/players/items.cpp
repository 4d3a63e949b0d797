// Items: what carrying a weapon instance of kinds 1 to 8 does to its carrier, undoing it, and revenge.
#include <algorithm>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/world/world.h"

// The carrier's fire-1 instance, or nullptr.
static Weapon* FireOneWeapon(GameWindow& g, const Player& s) {
  const int16_t i = s.weaponSlot[kSlotFire1];
  if (i < 0 || i >= kMaxWeapons || !g.players.weapons.weapons[i].inUse) return nullptr;
  return &g.players.weapons.weapons[i];
}

static void RestoreFireRate(GameWindow& g, Weapon& gun) {
  const WeaponType& t = g.players.weapons.weaponTypes[gun.typeIndex];
  gun.fireInterval = t.fireInterval;
  gun.maxShots = t.maxShots;
}

void ApplyItem(GameWindow& g, int16_t instance) {
  Weapon& w = g.players.weapons.weapons[instance];
  Player& s = g.players.players[w.owner];
  switch (w.kind) {
    case kKindThrustBooster:
      if (!w.applied) {
        w.savedThrust = s.thrust;
        s.thrust *= w.factor;
        w.applied = -1;
      }
      break;
    case kKindInvulnerable:
      s.invulnerable = w.applied = -1;
      break;
    case kKindRapidFire:
      if (!w.applied && w.factor != 0) {
        if (Weapon* gun = FireOneWeapon(g, s)) {
          const WeaponType& t = g.players.weapons.weaponTypes[gun->typeIndex];
          gun->fireInterval = t.fireInterval * w.factor;
          const int32_t shots = RoundHalfEven(t.maxShots / w.factor);
          gun->maxShots = static_cast<int16_t>(std::clamp(shots, 0, 32767));
          w.applied = -1;
        }
      }
      break;
    case kKindGhost:
      s.ghost = w.applied = -1;
      break;
    case kKindPiercing:
      s.piercing = w.applied = -1;
      break;
    case kKindDamageBoost:
      s.damageBoost = w.applied = -1;
      break;
    default:  // health packs act when picked up, revenge when the carrier is destroyed
      break;
  }
}

void UndoItem(GameWindow& g, int16_t instance) {
  Weapon& w = g.players.weapons.weapons[instance];
  Player& s = g.players.players[w.owner];
  switch (w.kind) {
    case kKindThrustBooster:
      // Only a booster that took effect saved the thrust to go back to.
      if (w.applied) s.thrust = w.savedThrust;
      break;
    case kKindInvulnerable:
      s.invulnerable = 0;
      break;
    case kKindRapidFire:
      if (Weapon* gun = FireOneWeapon(g, s)) RestoreFireRate(g, *gun);
      break;
    case kKindGhost:
      s.ghost = 0;
      break;
    case kKindPiercing:
      s.piercing = 0;
      break;
    case kKindDamageBoost:
      s.damageBoost = 0;
      break;
    default:
      break;
  }
  w.applied = 0;
  if ((w.kind >= kKindThrustBooster && w.kind <= kKindDamageBoost) || w.kind == kKindRevenge)
    RemoveTextObject(g, g.gfx.slotHud[1][w.owner]);
}

float ThrustItemFactor(GameWindow& g, int p) {
  const int16_t i = g.players.players[p].weaponSlot[kSlotItem];
  if (i < 0 || i >= kMaxWeapons) return 1.0f;
  const Weapon& w = g.players.weapons.weapons[i];
  return w.inUse && w.kind == kKindThrustBooster ? w.factor : 1.0f;
}

// The revenge item of a ship being destroyed: without a killer it clears the
// field of junk and hits every enemy ship; with one it destroys the killer.
void TakeRevenge(GameWindow& g, int victim, int killer) {
  Player& s = g.players.players[victim];
  const int16_t i = s.weaponSlot[kSlotItem];
  if (i < 0 || i >= kMaxWeapons) return;
  const Weapon& w = g.players.weapons.weapons[i];
  if (!w.inUse || w.kind != kKindRevenge) return;
  ReleaseWeapon(g, i);
  // The victim is out before its revenge strikes, so that a killer's own
  // revenge item cannot destroy it a second time.
  s.alive = 0;
  int16_t slot = -1;
  if (killer < 0) {
    // Pass after pass, children included; a pass that breaks nothing ends it
    // (a piece tougher than the blow would otherwise keep it going for ever).
    for (bool broke = true; broke;) {
      broke = false;
      for (int j = 0; j < kMaxJunk; ++j) {
        if (!g.world.junk[j].active) continue;
        HitJunkPiece(g, j, victim, 10000);
        if (!g.world.junk[j].active) broke = true;
      }
    }
    for (int e = 0; e < kEnemySlots; ++e)
      if (EnemyContactOf(g, e).active) HitEnemy(g, e, victim, 100);
    CreateTextObject(g, slot, "Avenged!", true, s.x, true, s.y, 1.0f, 2000, s.colour, 0);
  } else {
    if (!g.players.players[killer].padDisconnected) DamageShip(g, killer, victim, 1000);  // a held ship is out of reach
    const Player& k = g.players.players[killer];
    CreateTextObject(g, slot, "Avenged!", true, k.x, true, k.y, 1.0f, 2000, s.colour, 0);
  }
}
