// The title screen and its attract loop.
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/online/online.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

constexpr int32_t kWhite = 0xFFFFFF;
const char* const kCreditLine = "\x1e 2026 THE ZARVO DEVELOPERS";

void CreateTitleTexts(GameWindow& g) {
  Graphics& gfx = g.gfx;
  CreateTextObject(g, gfx.slotGameOver, "GAME OVER", false, -1, false, -1, 4.0f, 0, kWhite, 0);
  CreateTextObject(g, gfx.slotClock, "press space to begin", false, -1, false, 0, 1.0f, 0, kWhite, 1);
  CreateTextObject(g, gfx.slotLogo, "zarvo", false, -1, false, 0.25f, 5.0f, 0, kWhite, 2);
  int32_t lineHeight = g.gfx.textObjects[gfx.slotClock].height;
  CreateTextObject(g, gfx.slotCredit, kCreditLine, false, -1, true,
                   static_cast<float>(g.platform->canvas.height - lineHeight), 0.75f, 0, kWhite, 1);
  FrontEnd& f = g.front;
  RemoveTextObject(g, f.keysHintSlot);
  f.keysHintSlot = -1;
  CreateTextObject(g, f.keysHintSlot, kKeysHint, false, -1, false, 0, 0.75f, 0, kWhite, 0);
  PlaceTextBelow(g, gfx.slotClock, f.keysHintSlot);
}

// H on the title: the keys panel comes up over the high scores, or goes.
void ToggleKeysPanel(GameWindow& g) {
  FrontEnd& f = g.front;
  if (f.keysPanel.shown) {
    RemoveKeysPanel(g, f.keysPanel);
    return;
  }
  RemoveHighScores(g);
  ShowKeysPanel(g, f.keysPanel);
}

void ShowTitleScreen(GameWindow& g) {
  ShellState& s = g.shell;
  Graphics& gfx = g.gfx;
  ClearCanvas(g.platform->canvas);
  while (!s.gameInitialised) DoEvents(g);
  s.titleShown = -1;
  RemoveTextObject(g, gfx.slotClock);
  CreateTitleTexts(g);
  RemoveTextObject(g, gfx.slotMotd);
  ShowMessageOfTheDay(g);
  PlaySound(g, 6, g.area.playCentreX);
  LayoutHud(g, false);
  Player& first = g.players.players[0];
  first.thrusting = first.turningLeft = first.turningRight = 0;
  first.alive = 0;
  s.gameRunning = 0;
  DoEvents(g);
  DoEvents(g);
  s.paused = 0;
  ResetJunkField(g);
  ScatterStars(g);
  s.gameOverCountdown = -1;
  ClearEnemies(g);
  g.platform->SetWindowOffset(0, 0);
  WaitWhile(g, s.loadingAssets);
  ClearEnemies(g);
  // The attract mode never shakes the screen and never slows down.
  GameStyle& st = g.settings.style;
  st.savedScreenShake = st.screenShake;
  st.savedSlowmoTimeScale = st.slowmoTimeScale;
  st.screenShake = 0;
  st.slowmoTimeScale = st.normalTimeScale;
  RunAttractLoop(g);
}

void RunAttractLoop(GameWindow& g) {
  ShellState& s = g.shell;
  g.world.enemyTimer = -1;
  FrameTimer t;
  StartFrameTimer(g, t);
  float sum = 0;
  int seconds = 0;
  bool scorePhase = false;
  // Once is enough: nothing on the title changes these, and a game is only
  // started after this loop has ended.
  for (int p = 0; p < kMaxPlayers; ++p) g.players.players[p].warpTimer = g.players.players[p].respawnDelay = 0;
  for (;;) {
    TickFrameTimer(g, t, 100.0f);
    sum += g.area.frameScale;
    if (sum > 1000) {
      s.blinkPhase = static_cast<int16_t>(~s.blinkPhase);
      ++seconds;
      sum -= 1000;
      if (seconds > 6) {
        seconds = 0;
        scorePhase = !scorePhase;
        if (g.front.keysPanel.shown)
          ;  // the panel stays until H is pressed again
        else if (scorePhase && !IsOnline(g))  // a waiting session's lines stand there
          ShowHighScores(g);
        else
          RemoveHighScores(g);
      }
    }
    TwinkleStars(g);
    EnemySchedule(g);
    UpdateShots(g);
    MoveJunk(g);
    UpdateEnemies(g);
    DrawJunk(g);
    DrawEnemies(g);
    UpdateExplosions(g);
    CollideShots(g);
    if (Rnd(g) < 0.005f) {
      int kind = static_cast<int>(15 * Rnd(g));
      SpawnExplosion(g, kind, g.area.playLeft + Rnd(g) * g.area.playWidth,
                     g.area.playTop + Rnd(g) * g.area.playHeight, 15.0f, -1);
    }
    if (!g.settings.style.wrapEdges) DrawBorder(g);
    g.gfx.textObjects[g.gfx.slotGameOver].visible =
        (!scorePhase && s.blinkPhase && !s.exitQuestionShown && !IsOnline(g)) ? -1 : 0;
    UpdateTextObjects(g);
    DoFrameEvents(g, t);
    PollOnlineLobby(g);
    ShowLobbyScreen(g);
    if (s.abortGame || s.quitting || s.startRequested) break;
    EndFrame(t);
  }
}

// The title and the games it starts, one after the other. The key handler only
// asks for a game; the attract loop ends and the game runs here, so playing
// many games does not nest loops ever deeper.
void RunTitleAndGames(GameWindow& g) {
  if (!OpenOnlineSession(g)) {
    g.online.exitCode = 2;
    ShutDown(g);
  }
  for (;;) {
    ShowTitleScreen(g);
    if (g.shell.quitting) return;
    g.shell.abortGame = 0;
    if (g.shell.startRequested) {
      g.shell.startRequested = 0;
      RemoveLobbyScreen(g);
      if (IsOnline(g)) BeginOnlineGame(g);
      if (IsOnline(g) || !g.online.playing) StartGame(g);
      EndOnlineGame(g);
      g.shell.abortGame = 0;
    }
  }
}
