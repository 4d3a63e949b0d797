// Players joining and leaving a game: game start, F1 to F4, running out of ships.
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/world/world.h"

void JoinPlayer(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  ResetShipForSpawn(g, p);
  s.thrusting = s.turningLeft = s.turningRight = 0;
  s.alive = 0;
  // A player who left while warped out must not come back from that old warp:
  // not counting, as at game start, so the ship is placed like any new one.
  s.warpTimer = -1;
  s.joined = -1;
  g.front.tookPart[p] = -1;
  s.lives = g.settings.style.startLives;
  s.score = 0;
  s.pointsToBonus = g.settings.style.bonusShipEvery;
  SetHudColour(g, p, s.colour);
  // Everyone was out and the game was about to end: a player with ships in
  // play again keeps it going. A timed game whose clock has run out still ends.
  const GameStyle& st = g.settings.style;
  const bool timeUp = st.gameTimeLimit > 0 && g.shell.gameClock <= 0;
  if (g.shell.gameOverCountdown >= 0 && !timeUp && !AllPlayersOut(g)) g.shell.gameOverCountdown = -1;
}

void RemovePlayer(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  ClearCanvas(g.platform->canvas);  // takes the last drawn outline with it
  s.shipDrawn = 0;
  for (int16_t& slot : s.weaponSlot) {
    ReleaseWeapon(g, slot);
    slot = -1;
  }
  s.padDisconnected = 0;  // a player who leaves takes the "disconnected" with them
  FreeHudColumn(g, p);
  s.joined = s.alive = 0;
  s.lives = -2;
  s.thrusting = 0;
  SetThrustLoop(g, false);
  // The thrust sound ends here: a player who joins again must not start with
  // the thrust-off sound of the ship that left.
  s.thrustSounding = 0;
  if (AllPlayersOut(g)) g.shell.gameOverCountdown = 5000;
}

bool AllPlayersOut(const GameWindow& g) {
  for (const Player& o : g.players.players)
    if (o.joined && o.lives >= 0) return false;
  return true;
}

void TogglePlayer(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  g.players.playersMask ^= static_cast<int16_t>(1 << p);
  if (s.joined) {
    SpawnExplosion(g, 7, s.x, s.y, -(s.shipRadius * 10) / ExplosionShapeFirstY(g, 7), p);
    RemovePlayer(g, p);
  } else {
    g.players.playersMask |= static_cast<int16_t>(1 << p);
    JoinPlayer(g, p);
  }
}
