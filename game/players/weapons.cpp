// Weapon instances: creation, handing over, release, the per-frame update, volleys and free pickups.
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"

constexpr int kPickupSound = 4;
constexpr int kItemSound = 5;
constexpr int kRandomChoiceTries = 201;
constexpr int32_t kCooldownGrey = 160 | 160 << 8 | 160 << 16;

static bool ValidInstance(int i) { return i >= 0 && i < kMaxWeapons; }

static float RandomSign(GameWindow& g) { return Rnd(g) > 0.5f ? -1.0f : 1.0f; }

int16_t CreateWeapon(GameWindow& g, int16_t type, float x, float y, float vx, float vy) {
  Weapons& ws = g.players.weapons;
  // An empty list entry gives nothing: an instance that is not in use would
  // leave a free slot in a player's hands.
  if (type < 0 || type > ws.lastWeaponType || !ws.weaponTypes[type].defined) return -1;
  int16_t i = -1;
  for (int k = 0; k < kMaxWeapons && i < 0; ++k)
    if (!ws.weapons[k].inUse) i = static_cast<int16_t>(k);
  if (i < 0) return -1;
  const WeaponType& t = ws.weaponTypes[type];
  Weapon& w = ws.weapons[i];
  w.typeIndex = type;
  w.slot = t.slot;
  w.fireInterval = t.fireInterval;
  w.kind = t.kind;
  w.factor = t.factor;
  w.maxShots = t.maxShots;
  w.ammo = t.ammo;
  w.ammoLeft = t.ammo;
  w.burst = t.burst;
  w.burstInterval = t.burstInterval;
  w.burstCount = t.burstCount;
  for (int k = 0; k < kMaxShotAngles; ++k) w.shotAngles[k] = t.shotAngles[k];
  w.lastShot = t.lastShot;
  w.spread = t.spread;
  w.pickupRadius = t.pickupRadius;
  w.duration = t.duration;
  w.timeLeft = t.duration;
  for (int k = 0; k < kMaxOutlinePoints; ++k) w.icon[k] = t.icon[k];
  w.lastPoint = t.lastPoint;
  w.fireSoundFile = t.fireSoundFile;
  w.emptySoundFile = t.emptySoundFile;
  w.name = t.name;
  w.fireSound = t.fireSound;
  w.emptySound = t.emptySound;
  w.cooldown = t.fireInterval * 1.5f;
  w.trigger = w.applied = w.usedUp = w.inBurst = 0;
  w.liveShots = 0;
  w.burstTimer = 0;
  w.burstLeft = 0;
  w.savedThrust = 0;
  w.floating = -1;
  w.owner = -1;
  w.lifeLeft = t.pickupLife * g.settings.style.pickupStayTime;
  w.inUse = t.defined;
  if (x == -1) {
    const PlayArea& a = g.area;
    const float maxSpeed = g.settings.style.maxShipSpeed;
    w.x = Rnd(g) * a.playWidth + a.playLeft;
    w.y = Rnd(g) * a.playHeight + a.playTop;
    w.vx = Rnd(g) * maxSpeed;
    w.vx *= RandomSign(g);
    w.vy = Rnd(g) * maxSpeed;
    w.vy *= RandomSign(g);
  } else {
    w.x = x, w.y = y, w.vx = vx, w.vy = vy;
  }
  return i;
}

void GiveWeapon(GameWindow& g, int p, int16_t instance, bool asPickup) {
  if (!ValidInstance(instance) || p < 0 || p >= kMaxPlayers) return;
  Weapons& ws = g.players.weapons;
  Weapon& w = ws.weapons[instance];
  Player& s = g.players.players[p];
  if (asPickup) {
    PlaySound(g, w.kind < 1 ? kPickupSound : kItemSound, s.x);
    if (w.kind == kKindHealthPack) {
      s.health += w.factor;
      if (s.health > 100) s.health = 100;
      ReleaseWeapon(g, instance);
      return;
    }
  }
  for (int k = 0; k < kMaxWeapons; ++k) {
    const Weapon& o = ws.weapons[k];
    if (k != instance && o.inUse && !o.floating && o.owner == p && o.slot == w.slot)
      ReleaseWeapon(g, static_cast<int16_t>(k));
  }
  const int16_t old = s.weaponSlot[w.slot];
  if (old >= 0 && old != instance && ws.weapons[old].owner == p && !ws.weapons[old].floating)
    ReleaseWeapon(g, old);
  s.weaponSlot[w.slot] = instance;
  w.floating = 0;
  w.owner = static_cast<int16_t>(p);
  const int16_t item = s.weaponSlot[kSlotItem];
  if (ValidInstance(item) && ws.weapons[item].inUse && ws.weapons[item].kind == kKindRapidFire)
    ws.weapons[item].applied = 0;
}

void ReleaseWeapon(GameWindow& g, int16_t instance) {
  if (!ValidInstance(instance)) return;
  Weapons& ws = g.players.weapons;
  Weapon& w = ws.weapons[instance];
  // Already ended: its effects are gone; only its outline may still be on screen.
  if (!w.inUse) {
    w.floating = -1;
    if (w.drawn) EraseOutline(g, w.screenPoints, w.lastPoint);
    w.drawn = 0;
    return;
  }
  w.inUse = 0;
  w.floating = -1;
  const int p = w.owner;
  if (p < 0 || p >= kMaxPlayers) return;
  for (Shot& s : ws.shots)
    if (s.active && s.ownerWeapon == instance) s.detached = -1;
  RemoveTextObject(g, g.gfx.slotHud[4][p]);
  UndoItem(g, instance);
  Player& s = g.players.players[p];
  if (s.weaponSlot[w.slot] == instance) s.weaponSlot[w.slot] = -1;
  if (w.drawn) EraseOutline(g, w.screenPoints, w.lastPoint);
  w.drawn = 0;
}

void SetWeaponTimeLeft(GameWindow& g, int16_t instance, float ms) {
  if (ValidInstance(instance)) g.players.weapons.weapons[instance].timeLeft = ms;
}

void RequestFire(GameWindow& g, int p, int slot) {
  const int16_t w = g.players.players[p].weaponSlot[slot];
  if (ValidInstance(w)) g.players.weapons.weapons[w].trigger = -1;
}

void FireVolley(GameWindow& g, int16_t instance, int p) {
  Weapon& w = g.players.weapons.weapons[instance];
  const Player& s = g.players.players[p];
  w.cooldown = w.fireInterval;
  w.trigger = 0;
  if (!w.inBurst) {
    PlaySound(g, w.fireSound, s.x);
    if (w.ammo > 0) {
      const int16_t before = w.ammoLeft;
      w.ammoLeft -= 1;
      if (before <= 1) {
        PlaySound(g, w.emptySound, s.x);
        w.usedUp = -1;
      }
    }
    if (w.burst) {
      w.inBurst = -1;
      w.burstLeft = w.burstCount;
      w.burstTimer = w.burstInterval;
    }
  }
  for (int k = 0; k <= w.lastShot && k < kMaxShotAngles; ++k) {
    const float sign = Rnd(g) <= 0.5f ? -1.0f : 1.0f;
    const float angle = s.heading + sign * Rnd(g) * w.spread + w.shotAngles[k];
    if (CreateShot(g, instance, w.typeIndex, angle, s.x, s.y, s.vx, s.vy) >= 0) w.liveShots += 1;
  }
}

constexpr int kMostVolleysPerFrame = 64;

// Volleys of a held trigger, then the rest of a running burst. A long frame
// fires as many volleys as fit into it.
static void UpdateGun(GameWindow& g, int16_t instance, int p) {
  Weapon& w = g.players.weapons.weapons[instance];
  const float fs = g.area.frameScale;
  if (w.trigger && w.liveShots < w.maxShots && w.cooldown <= 0 && !w.inBurst) {
    float t = fs;
    for (int volleys = 1;; ++volleys) {
      FireVolley(g, instance, p);
      if (w.usedUp) break;
      // One volley per frame without an interval, and a bounded number when a
      // tiny interval or a huge frame time would take too many (or, once the
      // float no longer changes, for ever); the rest waits for the next frame.
      if (w.fireInterval <= 0 || volleys >= kMostVolleysPerFrame) {
        w.cooldown = 0;
        break;
      }
      t -= w.fireInterval;
      if (t <= 0) {
        w.cooldown = std::fabs(t) + fs;
        break;
      }
    }
  }
  w.trigger = 0;
  if (w.inBurst) {
    w.burstTimer -= fs;
    if (w.burstTimer > 0) return;
    float t = fs;
    for (;;) {
      FireVolley(g, instance, p);
      w.burstLeft -= 1;
      if (w.burstLeft < 1) {
        w.inBurst = 0;
        break;
      }
      t -= w.burstInterval;
      if (t <= 0) {
        w.burstTimer = std::fabs(t) + fs;
        break;
      }
    }
  } else if (w.usedUp) {
    ReleaseWeapon(g, instance);
  }
}

// Line 5 of the head-up display counts the last five seconds above the ship.
static void ShowCountdown(GameWindow& g, const Weapon& w, int p) {
  const Player& s = g.players.players[p];
  const int16_t slot = g.gfx.slotHud[4][p];
  const std::string text = std::to_string(static_cast<int>(w.timeLeft / 1000) + 1);
  TextGlyph glyphs[kMaxTextLength];
  int32_t width = 0, height = 0;
  LayoutText(g, text, 1.0f, glyphs, width, height);
  LayoutTextObject(g, slot, text, true, true, s.x, true, s.y - (s.shipRadius + static_cast<float>(height)), 1.0f);
  g.gfx.textObjects[slot].visible = -1;
}

// Lines 3 and 4: the weapon's name and ammunition, grey while it cools down.
static void ShowWeaponLine(GameWindow& g, Weapon& w, int p) {
  const int16_t slot = g.gfx.slotHud[w.slot == kSlotFire1 ? 2 : 3][p];
  std::string text = w.name;
  if (w.ammo > 0) text += " " + std::to_string(w.ammoLeft);
  SetTextObjectText(g, slot, text);
  if (w.cooldown >= 0) {
    g.gfx.textObjects[slot].colour = kCooldownGrey;
  } else {
    w.cooldown = 0;
    g.gfx.textObjects[slot].colour = g.players.players[p].colour;
  }
}

// Returns false when a timed instance ran out: the rest of the table waits
// for the next frame.
static bool UpdateCarried(GameWindow& g, int16_t instance) {
  Weapon& w = g.players.weapons.weapons[instance];
  const int p = w.owner;
  if (w.drawn) {
    EraseOutline(g, w.screenPoints, w.lastPoint);
    w.drawn = 0;
  }
  if (p < 0 || p >= kMaxPlayers) return true;
  if (w.duration > 0) {
    w.timeLeft -= g.area.frameScale;
    if (w.timeLeft < 1) {
      ReleaseWeapon(g, instance);
      return false;
    }
    if (w.timeLeft < 5000) ShowCountdown(g, w, p);
  }
  if (w.kind == kKindGun)
    UpdateGun(g, instance, p);
  else
    ApplyItem(g, instance);
  if (!w.inUse) return true;  // used up and released
  w.cooldown -= g.area.frameScale;
  if (w.slot == kSlotFire1 || w.slot == kSlotFire2) ShowWeaponLine(g, w, p);
  return true;
}

void UpdateWeapons(GameWindow& g) {
  Weapons& ws = g.players.weapons;
  int32_t cycle = RoundHalfEven(ws.pickupCycle + g.area.frameScale);
  if (cycle >= kPaletteSize) cycle %= kPaletteSize;  // a huge frame time in one step
  if (cycle < 0) cycle = 0;
  ws.pickupCycle = static_cast<int16_t>(cycle);
  for (int16_t i = 0; i < kMaxWeapons; ++i) {
    Weapon& w = ws.weapons[i];
    if (!w.inUse) {
      if (w.drawn) EraseOutline(g, w.screenPoints, w.lastPoint);
      w.drawn = 0;
      continue;
    }
    if (w.floating) {
      UpdatePickup(g, i);
    } else if (!UpdateCarried(g, i)) {
      return;
    }
  }
}

int16_t ChooseRandomWeapon(GameWindow& g) {
  const Weapons& ws = g.players.weapons;
  auto chooseOnce = [&g, &ws]() -> int16_t {
    const int wantedSlot = static_cast<int>(Rnd(g) * 3);
    for (int tries = 0; tries < kRandomChoiceTries; ++tries) {
      const int t = static_cast<int>(Rnd(g) * static_cast<float>(ws.lastWeaponType + 1));
      if (t < 0 || t >= kMaxWeaponTypes) continue;
      const WeaponType& type = ws.weaponTypes[t];
      if (Rnd(g) <= type.weight && type.slot == wantedSlot) return static_cast<int16_t>(t);
    }
    return 0;
  };
  int16_t t = chooseOnce();
  int joined = 0;
  for (const Player& s : g.players.players)
    if (s.joined) ++joined;
  // With several players a revenge item would only be a weapon against the others.
  if (joined > 1) {
    for (int tries = 0; ws.weaponTypes[t].kind == kKindRevenge; ++tries) {
      if (tries >= kRandomChoiceTries) return 0;
      t = chooseOnce();
    }
  }
  return t;
}

void SpawnFreePickup(GameWindow& g) {
  const int16_t type = ChooseRandomWeapon(g);
  const float half = g.gfx.junkSpeedCap / 2;
  float vx = Rnd(g) * half;
  vx *= RandomSign(g);
  float vy = Rnd(g) * half;
  vy *= RandomSign(g);
  const PlayArea& a = g.area;
  const float x = Rnd(g) * a.playWidth + a.playLeft;
  const float y = Rnd(g) * a.playHeight + a.playTop;
  CreateWeapon(g, type, x, y, vx, vy);
}

// A new game starts without pickups or shots. Shots are taken off without the
// explosions, children and hits of a normal end: none of those belong to the new game.
void ClearPickupsAndShots(GameWindow& g) {
  Weapons& ws = g.players.weapons;
  for (int16_t i = 0; i < kMaxWeapons; ++i) {
    ReleaseWeapon(g, i);
    ws.weapons[i].liveShots = 0;
    ws.weapons[i].owner = -1;
  }
  for (Shot& s : ws.shots) s.active = 0;
}
