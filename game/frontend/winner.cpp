// The end-of-time verdict of a timed game: the leader wins, a tie goes to sudden death.
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"

constexpr int32_t kSuddenDeathSeconds = 20;
constexpr int32_t kWhite = 0xFFFFFF;

static void ShowVerdict(GameWindow& g, const std::string& text, int32_t lifetime, int32_t colour, int16_t mode) {
  int16_t slot = -1;
  CreateTextObject(g, slot, text, false, -1, false, -1, 3.0f, lifetime, colour, mode);
}

// Every player in play but the winner (-1: none) is destroyed; then all are taken out.
static void EndForAllBut(GameWindow& g, int winner) {
  for (int p = 0; p < kMaxPlayers; ++p)
    if (g.players.players[p].joined && p != winner) DamageShip(g, p, -1, 1000);
  for (int p = 0; p < kMaxPlayers; ++p)
    if (g.players.players[p].joined) RemovePlayer(g, p);
}

// Only the players who took part in this game count; a score left from an
// earlier game neither wins nor ties. Sudden death needs a leader who can still
// play: a tie that nobody in play can break ends the game with no winner.
void AnnounceWinner(GameWindow& g) {
  Player* players = g.players.players;
  int32_t best = 0;
  for (int p = 0; p < kMaxPlayers; ++p)
    if (g.front.tookPart[p] && players[p].score > best) best = players[p].score;
  int winner = -1, leaders = 0;
  bool leaderInPlay = false;
  for (int p = 0; p < kMaxPlayers; ++p) {
    const Player& s = players[p];
    if (!g.front.tookPart[p] || s.score != best) continue;
    if (winner < 0) winner = p;
    ++leaders;
    if (s.joined && s.lives >= 0) leaderInPlay = true;
  }

  if (leaders > 1 && leaderInPlay) {
    ShowVerdict(g, "Sudden Death!", 3000, kWhite, 2);
    g.shell.gameClock = kSuddenDeathSeconds;
    const int16_t clock = g.gfx.slotClock;
    g.gfx.textObjects[clock].colourMode = 0;
    SetTextObjectText(g, clock, FormatClock(kSuddenDeathSeconds));
    for (int p = 0; p < kMaxPlayers; ++p) {
      const Player& s = players[p];
      if (s.joined && !(g.front.tookPart[p] && s.score == best)) {
        DamageShip(g, p, -1, 1000);
        RemovePlayer(g, p);
      }
    }
    g.shell.gameOverCountdown = -1;
    return;
  }

  if (leaders == 1) {
    ShowVerdict(g, "Player " + std::to_string(winner + 1) + " wins!", 5000, players[winner].colour, 0);
    EndForAllBut(g, winner);
  } else {
    ShowVerdict(g, "nobody won!", 5000, kWhite, 1);
    EndForAllBut(g, -1);
  }
  g.shell.gameOverCountdown = 5000;
}
