// Race loaders the start-up calls before race mode is built.
#include "game/race/race.h"
#include "game/shell/shell.h"

void LoadTrackList(GameWindow&) {}
void PlaceOnStartGrid(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  s.x = g.area.playCentreX;
  s.y = g.area.playCentreY;
  s.heading = 0;
}
void ReturnFromRaceWarp(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  s.vx = s.vy = 0;
  s.alive = -1;
  s.wrapped = -1;
}
void RunRace(GameWindow& g) { RunStandardGame(g); }
