// Points, bonus ships, ship damage and death.
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/world/world.h"

static void ShowAtShip(GameWindow& g, const Player& s, const char* text, int32_t lifetime, int32_t colour) {
  int16_t slot = -1;
  CreateTextObject(g, slot, text, true, s.x, true, s.y, 1.0f, lifetime, colour, 0);
}

void AwardPoints(GameWindow& g, int p, int32_t points) {
  Player& s = g.players.players[p];
  s.score += points;
  s.pointsToBonus -= points;
  if (s.pointsToBonus > 0) return;
  s.pointsToBonus += g.settings.style.bonusShipEvery;
  PlaySound(g, 3, g.area.playCentreX);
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
  if (s.invulnerable || !s.alive) return;
  if (st.useHitPoints) {
    s.health -= damage;
    if (s.health > 0) return;
  }
  if (killer >= 0) {
    const Player& k = g.players.players[killer];
    AwardPoints(g, killer, k.team == s.team ? -st.playerKillScore : st.playerKillScore);
  }
  s.alive = 0;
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
  bool anyLeft = false;
  for (const Player& o : g.players.players)
    if (o.joined && o.lives >= 0) anyLeft = true;
  if (!anyLeft || (st.gameTimeLimit > 0 && g.shell.gameClock <= 0)) g.shell.gameOverCountdown = 5000;
  s.respawnDelay = 3000;
  if (s.health < 0) s.health = 0;
}
