// Points, bonus ships, ship damage and death, and the scoring side of destroyed junk.
#include <algorithm>
#include <cstdint>

#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/world/world.h"

static void ShowAtShip(GameWindow& g, const Player& s, const char* text, int32_t lifetime, int32_t colour) {
  int16_t slot = -1;
  CreateTextObject(g, slot, text, true, s.x, true, s.y, 1.0f, lifetime, colour, 0);
}

// Adds in 64 bits, then clamps to the int32 range: a = INT32_MAX with b = 10 gives INT32_MAX, not
// a negative wrap.
static int32_t SaturatedSum(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

void AwardPoints(GameWindow& g, int p, int32_t points) {
  Player& s = g.players.players[p];
  // Points come from data files (junk, kill scores): the sums saturate instead of wrapping.
  s.score = SaturatedSum(s.score, points);
  // Negating in 64 bits keeps INT32_MIN points from overflowing. One award gains at most one ship:
  // from 100, an award of 250 leaves -150, and adding bonusShipEvery of 1000 gives 850.
  s.pointsToBonus = SaturatedSum(s.pointsToBonus, -static_cast<int64_t>(points));
  if (s.pointsToBonus > 0) return;
  s.pointsToBonus += g.settings.style.bonusShipEvery;
  PlaySound(g, 3, g.area.playCentreX);
  // A ship at the limit still gets the sound and a reset countdown, but only the message.
  if (s.lives >= g.settings.style.maxLives) {
    ShowAtShip(g, s, "Ships Maxed!", 1500, s.colour);
  } else {
    s.lives += 1;
    ShowAtShip(g, s, "Bonus Ship!", 1500, s.colour);
  }
}

void DamageShip(GameWindow& g, int victim, int killer, float damage) {
  Player& s = g.players.players[victim];
  const GameStyle& st = g.settings.style;
  // An invulnerable or dead ship takes nothing; without hit points any hit is fatal, whatever the
  // damage.
  if (s.invulnerable || !s.alive) return;
  if (st.useHitPoints) {
    s.health -= damage;
    if (s.health > 0) return;
  }
  if (killer >= 0) {
    const Player& k = g.players.players[killer];
    // Killing a teammate, or itself, since a ship shares its own team, costs the score a kill
    // would earn.
    AwardPoints(g, killer, k.team == s.team ? -st.playerKillScore : st.playerKillScore);
  }
  // Called while the victim's slots still hold its items; they are released below.
  TakeRevenge(g, victim, killer);
  s.alive = 0;
  // A racer that has finished keeps its lives.
  if (!(st.raceMode && s.finishPlace > 0)) s.lives -= 1;
  SpawnExplosion(g, 0, s.x, s.y, 0, victim);
  SpawnExplosion(g, 1, s.x, s.y, 0, victim);
  for (int16_t& slot : s.weaponSlot) {
    ReleaseWeapon(g, slot);
    slot = -1;
  }
  s.thrusting = 0;
  SetThrustLoop(g, false);
  s.turningLeft = s.turningRight = 0;
  // The life is already taken off, so AllPlayersOut sees this ship's last loss.
  if (AllPlayersOut(g) || (st.gameTimeLimit > 0 && g.shell.gameClock <= 0)) g.shell.gameOverCountdown = 5000;
  s.respawnDelay = 3000;
  // Floors health at 0 for the health bar, whose length comes from health.
  if (s.health < 0) s.health = 0;
}

// Sprees: junk destroyed since the last respawn.
struct SpreeStep {
  int32_t kills;
  float size;
  int sound;
};
constexpr SpreeStep kSprees[kSpreeLevels] = {{50, 3.0f, 0}, {100, 4.0f, 1}, {200, 6.0f, 2}};
constexpr int32_t kSpreeCountLimit = 201;
constexpr int kSpreeSound = 10;
constexpr int kFirstBreakSound = 15;
constexpr int kBreakSounds = 11;
constexpr int kFirstJunkExplosion = 40;

static void CountJunkKill(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  s.junkKills += 1;
  for (int level = 0; level < kSpreeLevels; ++level) {
    if (s.junkKills != kSprees[level].kills) continue;
    int16_t slot = -1;
    CreateTextObject(g, slot, g.settings.spreeMessages[level], false, -1, false, -1, kSprees[level].size, 1500,
                     s.colour, 0);
    PlaySound(g, kSpreeSound, g.area.playCentreX);
    PlaySound(g, kSprees[level].sound, g.area.playCentreX);
  }
  // Levels fire on an exact count, so capping at 201 lets the 200 level fire only once and keeps
  // the count bounded.
  if (s.junkKills > kSpreeCountLimit) s.junkKills = kSpreeCountLimit;
}

void HitJunkPiece(GameWindow& g, int slot, int attacker, float damage) {
  JunkPiece& j = g.world.junk[slot];
  const GameStyle& st = g.settings.style;
  // A piece already broken this frame must not split a second time.
  if (!j.active) return;
  if (st.useHitPoints) {
    j.hitPoints -= damage;
    if (j.hitPoints > 0) return;
  }
  int joined = 0;
  for (const Player& p : g.players.players)
    if (p.joined) ++joined;
  // The drop chance grows with joined players: pickupChance 0.05 with three joined gives 0.15.
  if (st.junkPickups && Rnd(g) < st.pickupChance * static_cast<float>(joined))
    CreateWeapon(g, ChooseRandomWeapon(g), j.x, j.y, j.vx, j.vy);
  if (attacker >= 0) {
    const auto& types = g.world.junkTypes;
    // A type index outside the junk type table scores 0 points.
    const int32_t points = j.type >= 0 && j.type < static_cast<int>(types.size()) ? types[j.type].points : 0;
    AwardPoints(g, attacker, points);
    CountJunkKill(g, attacker);
  }
  // Picks one of 11 kinds from kFirstJunkExplosion, for Rnd values below 1.
  const int kind = kFirstJunkExplosion + static_cast<int>(Rnd(g) * 11);
  SpawnExplosion(g, kind, j.x, j.y, 0, attacker);
  PlaySound(g, kFirstBreakSound + static_cast<int>(Rnd(g) * kBreakSounds), j.x);
  SplitJunkPiece(g, slot);
  // Cleared after the split, so a later hit in the same frame stops at the active check.
  j.active = 0;
}
