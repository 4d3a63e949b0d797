// Ship flight: thrust, turn, speed limit, edges, warp jumps, death and respawn.
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/world/world.h"

constexpr float kTwoPi = 6.2831855f;

static int32_t Nearest(float v) { return RoundHalfEven(v); }

// Weapons run outside race mode, and in race mode only with raceWeapons set.
bool WeaponsInUse(const GameWindow& g) {
  return !g.settings.style.raceMode || g.settings.style.raceWeapons;
}

// A square of side twice the radius around the centre, used by IsSpawnSafe.
static void SetShipBox(Player& s) {
  s.boxLeft = s.x - s.shipRadius;
  s.boxRight = s.x + s.shipRadius;
  s.boxTop = s.y - s.shipRadius;
  s.boxBottom = s.y + s.shipRadius;
}

// Edges in a fixed order, each once: wrap to the other side or bounce with a flash.
static void KeepShipInside(GameWindow& g, Player& s) {
  PlayArea& a = g.area;
  const bool wrap = g.settings.style.wrapEdges != 0;
  // Mirrors about the edge: with playRight 800 and x 810, the ship goes to 790 and vx flips.
  if (s.x > a.playRight) {
    if (wrap) {
      s.x -= a.playWidth, s.wrapped = -1;
    } else {
      s.x = a.playRight - (s.x - a.playRight), s.vx = -s.vx, a.edgeFlashRight = 1;
    }
  }
  if (s.x < a.playLeft) {
    if (wrap) {
      s.x += a.playWidth, s.wrapped = -1;
    } else {
      s.x = a.playLeft + (a.playLeft - s.x), s.vx = -s.vx, a.edgeFlashLeft = 1;
    }
  }
  if (s.y > a.playBottom) {
    if (wrap) {
      s.y -= a.playHeight, s.wrapped = -1;
    } else {
      s.y = a.playBottom - (s.y - a.playBottom), s.vy = -s.vy, a.edgeFlashBottom = 1;
    }
  }
  if (s.y < a.playTop) {
    if (wrap) {
      s.y += a.playHeight, s.wrapped = -1;
    } else {
      s.y = a.playTop + (a.playTop - s.y), s.vy = -s.vy, a.edgeFlashTop = 1;
    }
  }
}

void UpdateShips(GameWindow& g) {
  const GameStyle& st = g.settings.style;
  const float fs = g.area.frameScale;
  for (int p = 0; p < kMaxPlayers; ++p) {
    Player& s = g.players.players[p];
    if (!s.joined) continue;
    if (!s.alive) {
      UpdateShipOutOfPlay(g, p);
      continue;
    }
    s.hullReady = 0;
    // In play the timer counts down and stops at -500; WarpOut needs exactly -500, so after a
    // return at 0 about 500 game ms must pass, 30 frames at a frameScale of 16.67.
    s.warpTimer = Nearest(static_cast<float>(s.warpTimer) - fs);
    if (s.warpTimer < -500) s.warpTimer = -500;
    s.prevX = s.x;
    s.prevY = s.y;
    // prevHeading is saved here only for keyboard ships not headed by input and for gamepad-mode
    // joysticks; steered shots turn by heading minus prevHeading.
    if ((s.controlType == kControlKeyboard && !s.headingFromInput) ||
        (s.controlType == kControlJoystick && s.gamepadMode))
      s.prevHeading = s.heading;
    if (s.thrusting) {
      s.vx += s.thrust * std::sin(s.heading) * fs;
      s.vy -= s.thrust * std::cos(s.heading) * fs;
    }
    if (s.turningRight) {
      s.heading += st.turnRate * fs;
      // One correction keeps the heading within 0..2π as long as a frame's turn stays under 2π.
      if (s.heading > kTwoPi) s.heading -= kTwoPi;
    } else if (s.turningLeft) {
      s.heading -= st.turnRate * fs;
      if (s.heading < 0) s.heading += kTwoPi;
    }
    if (st.gravityOn) {
      float gx, gy;
      GravityAt(g, static_cast<float>(Nearest(s.x)), static_cast<float>(Nearest(s.y)), gx, gy);
      s.vx += gx * fs;
      s.vy += gy * fs;
    }
    // The vector is scaled down to the cap: vx 3, vy 4 with maxShipSpeed 2.5 becomes 1.5, 2.
    float speed = std::sqrt(s.vx * s.vx + s.vy * s.vy);
    if (speed > st.maxShipSpeed) {
      s.vx = s.vx / speed * st.maxShipSpeed;
      s.vy = s.vy / speed * st.maxShipSpeed;
    }
    s.x += s.vx * fs;
    s.y += s.vy * fs;
    // Cleared just before the edge test, so wrapped marks only this frame's jump.
    s.wrapped = 0;
    KeepShipInside(g, s);
    SetShipBox(s);
    // A ship without a fire-1 weapon is offered the start weapon every frame until CreateWeapon
    // returns an instance.
    if (WeaponsInUse(g) && s.weaponSlot[0] == -1) {
      int16_t w = CreateWeapon(g, st.startWeapon, 0, 0, 0, 0);
      if (w >= 0) GiveWeapon(g, p, w, true);
    }
  }
}

void WarpOut(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  // Only a live ship whose timer has reached -500 can warp; the 500 set below marks it warped out
  // for UpdateShipOutOfPlay.
  if (!s.alive || s.warpTimer != -500) return;
  s.alive = 0;
  SpawnExplosion(g, 7, s.x, s.y, -(s.shipRadius * 5) / ExplosionShapeFirstY(g, 7), p);
  s.warpTimer = 500;
}

static void ReturnFlash(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  SpawnExplosion(g, 8, s.x, s.y, -s.shipRadius / ExplosionShapeFirstY(g, 8), p);
}

static void Respawn(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  const GameStyle& st = g.settings.style;
  s.respawnDelay = 0;
  s.alive = -1;
  ReturnFlash(g, p);
  s.junkKills = 0;
  for (int16_t& slot : s.weaponSlot) {
    ReleaseWeapon(g, slot);
    slot = -1;
  }
  const bool weapons = WeaponsInUse(g);
  if (weapons) {
    const int16_t types[3] = {st.startWeapon, st.startSecondary, st.startItem};
    for (int k = 0; k < 3; ++k) {
      int16_t w = CreateWeapon(g, types[k], 0, 0, 0, 0);
      if (w < 0) continue;
      GiveWeapon(g, p, w, false);
      // Index 2 is the item, limited to 4000 ms.
      if (k == 2) SetWeaponTimeLeft(g, w, 4000);
    }
  }
  ShowHudWeaponLines(g, p, weapons);
}

void UpdateShipOutOfPlay(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  const float fs = g.area.frameScale;
  if (s.warpTimer > 0) {
    // A frame of 500 ms or more ends the warp at once; only a timer of 0 brings the ship back.
    if (fs >= 500)
      s.warpTimer = 0;
    else
      s.warpTimer = Nearest(static_cast<float>(s.warpTimer) - fs);
    if (s.warpTimer < 0) s.warpTimer = 0;
    if (s.warpTimer != 0) return;
    if (g.settings.style.raceMode) {
      ReturnFromRaceWarp(g, p);
      return;
    }
    s.x = Rnd(g) * g.area.playWidth + g.area.playLeft;
    s.y = Rnd(g) * g.area.playHeight + g.area.playTop;
    s.vx = s.vy = 0;
    s.alive = -1;
    ReturnFlash(g, p);
    Randomize(g);
    // A 15% chance that the return destroys the ship with no killer; alive is set first so
    // DamageShip does not return early.
    if (Rnd(g) < 0.15f) DamageShip(g, p, -1, 1000);
    return;
  }
  if (!s.joined) return;
  // A ship that lost its last life is removed on its next out-of-play frame.
  if (s.lives < 0) {
    RemovePlayer(g, p);
    return;
  }
  // No respawn while the game-over countdown runs.
  if (g.shell.gameOverCountdown >= 0) return;
  s.respawnDelay -= fs;
  if (s.respawnDelay > 0) return;
  ResetShipForSpawn(g, p);
  // The ship is placed every frame it waits; if the spawn stays unsafe, it comes in anyway once
  // respawnDelay falls below -5000.
  if (IsSpawnSafe(g, p) || s.respawnDelay < -5000) Respawn(g, p);
}

void ResetShipForSpawn(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  s.junkKills = 0;
  s.shipRadius = g.gfx.shipRadius;
  if (g.settings.style.raceMode) {
    PlaceOnStartGrid(g, p);
  } else {
    s.x = g.area.playCentreX;
    s.y = g.area.playCentreY;
    s.heading = 0;
  }
  s.prevX = s.x;
  s.prevY = s.y;
  s.prevHeading = s.heading;
  s.vx = s.vy = 0;
  SetShipBox(s);
  // Placed but still out of play; Respawn sets alive.
  s.alive = 0;
  s.thrust = g.settings.style.thrustStrength;
  s.thrusting = s.turningLeft = s.turningRight = 0;
  s.health = 100;
}

// Sweeps the four corners of every piece's box along its path and tests the
// sweeps against a vertical and a horizontal bar through the spawn point.
bool IsSpawnSafe(GameWindow& g, int p) {
  // Race ships go to the start grid and skip the test.
  if (g.settings.style.raceMode) return true;
  const Player& s = g.players.players[p];
  const float cx = g.area.playCentreX, cy = g.area.playCentreY, fs = g.area.frameScale;
  for (const JunkPiece& j : g.world.junk) {
    if (!j.active) continue;
    const float r = j.radius;
    const float corners[4][2] = {{j.boxLeft, j.boxTop}, {j.boxRight, j.boxTop}, {j.boxRight, j.boxBottom},
                                 {j.boxLeft, j.boxBottom}};
    for (const auto& c : corners) {
      // Each corner's path runs from one frame back to 2000 ms ahead at the piece's current
      // velocity.
      float ax = c[0] - j.vx * fs, ay = c[1] - j.vy * fs;
      float bx = c[0] + j.vx * 2000, by = c[1] + j.vy * 2000;
      // The bars through the spawn centre reach one piece radius beyond the ship's box; any
      // crossing makes the spawn unsafe.
      if (SegmentsCrossTest(ax, ay, bx, by, cx, s.boxTop - r, cx, s.boxBottom + r)) return false;
      if (SegmentsCrossTest(ax, ay, bx, by, s.boxLeft - r, cy, s.boxRight + r, cy)) return false;
    }
  }
  return true;
}
