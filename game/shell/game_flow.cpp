// A game from start to end: everything a start resets, and the standard frame loop.
#include <algorithm>

#include "common/rounding.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/online/online.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

constexpr int32_t kLightGrey = 192 | 192 << 8 | 192 << 16;

void StartGame(GameWindow& g) {
  ShellState& s = g.shell;
  Graphics& gfx = g.gfx;
  ClearCanvas(g.platform->canvas);
  while (!s.gameInitialised) DoEvents(g);
  if (!s.titleShown) {
    ShowMessageBox(g, "Bug: Game isn't initialized yet! Please wait a few seconds and try again...", "zarvo",
                      BoxButtons::Ok, BoxIcon::Exclamation);
    return;
  }
  RemoveHighScores(g);
  RemoveKeysPanel(g, g.front.keysPanel);
  RemoveTextObject(g, g.front.keysHintSlot);
  g.front.keysHintSlot = -1;
  RemoveTextObject(g, gfx.slotMotd);
  ReadControlSet(g);
  if (g.online.playing) UseSessionPlayers(g);
  for (int16_t& tookPart : g.front.tookPart) tookPart = 0;
  for (int p = 0; p < kMaxPlayers; ++p)
    if (g.players.playersMask & (1 << p)) JoinPlayer(g, p);
  for (Player& pl : g.players.players) {
    pl.warpTimer = -1;
    pl.bestLapTime = 1000000;
    pl.lapsDone = 0;
    pl.nextCheckpoint = 0;
    pl.lapTime = 0;
    pl.finishPlace = -1;
  }
  LayoutHud(g, true);
  s.gameRunning = -1;
  DoEvents(g);
  DoEvents(g);
  s.paused = 0;
  s.playerPaused = 0;
  s.hadFocus = g.platform->IsForeground() ? -1 : 0;
  ClearPickupsAndShots(g);
  ClearExplosions(g);
  ClearCanvas(g.platform->canvas);
  g.world.level = g.settings.style.startingLevel;
  ResetJunkField(g);
  ScatterStars(g);
  s.gameOverCountdown = -1;
  for (int16_t slot : {gfx.slotGameOver, gfx.slotClock, gfx.slotLogo, gfx.slotCredit})
    gfx.textObjects[slot].visible = 0;
  s.gameClock = std::max<int32_t>(g.settings.style.gameTimeLimit, 0);
  // A timed game shows its whole limit from the first frame, not 00:00:00.
  const bool timed = g.settings.style.gameTimeLimit >= 1;
  CreateTextObject(g, gfx.slotClock, timed ? ClockText(s.gameClock) : FormatClock(0), false, -1, true, 0, 1.0f, 0,
                   kLightGrey, timed && s.gameClock <= 10 ? 1 : 0);
  TextObject& clock = gfx.textObjects[gfx.slotClock];
  LayoutTextObject(g, gfx.slotClock, clock.text, true, false, -1, true,
                   static_cast<float>(g.platform->canvas.height - clock.height), 1.0f);
  g.platform->SetWindowOffset(0, 0);
  ClearEnemies(g);
  WaitWhile(g, s.loadingAssets);
  GameStyle& st = g.settings.style;
  g.area.timeScale = st.normalTimeScale;
  st.screenShake = st.savedScreenShake;
  st.slowmoTimeScale = st.savedSlowmoTimeScale;
  if (st.raceMode && g.race.lastTrack < 0) st.raceMode = 0;  // no track to race on
  if (st.raceMode)
    RunRaceGame(g);
  else
    RunStandardGame(g);
  if (s.saveRecording) s.saveRecording();  // a finished game is kept at once
}

// The clock's text: hh:mm:ss, the last ten seconds of a timed game as a bare count.
std::string ClockText(int32_t seconds) {
  if (seconds > 10) return FormatClock(seconds);
  return std::to_string(std::max<int32_t>(seconds, 0));
}

// Once per game second of a game or a race: the blink and the clock.
bool TickGameOverCountdown(GameWindow& g) {
  ShellState& s = g.shell;
  if (s.gameOverCountdown < 0) return false;
  s.gameOverCountdown = RoundHalfEven(static_cast<float>(s.gameOverCountdown) - g.area.frameScale);
  if (s.gameOverCountdown >= 1) return false;
  s.gameOverCountdown = 0;
  s.gameRunning = 0;
  return true;
}

void TickGameClock(GameWindow& g) {
  ShellState& s = g.shell;
  const GameStyle& st = g.settings.style;
  const int16_t clockSlot = g.gfx.slotClock;
  s.blinkPhase = static_cast<int16_t>(~s.blinkPhase);
  if (st.gameTimeLimit < 1) {
    ++s.gameClock;
    SetTextObjectText(g, clockSlot, FormatClock(s.gameClock));
    return;
  }
  --s.gameClock;
  SetTextObjectText(g, clockSlot, ClockText(s.gameClock));
  if (s.gameClock <= 10) g.gfx.textObjects[clockSlot].colourMode = 1;
  if (s.gameClock < 1 && s.gameOverCountdown < 0) AnnounceWinner(g);
}

// Once per game second of the standard game: free pickups, then the blink and the clock.
static void GameSecond(GameWindow& g, int16_t& freePickupCounter) {
  if (--freePickupCounter < 1) {
    freePickupCounter = g.settings.style.freePickupInterval;
    SpawnFreePickup(g);
  }
  TickGameClock(g);
}

// Frame time and frames per second in the middle of the play area.
void ShowFrameRate(GameWindow& g, FrameRateDisplay& d) {
  d.sum += g.area.frameScale;
  ++d.frames;
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(g.area.frameScale));
  const float x = g.area.playCentreX, y = g.area.playCentreY;
  CreateTextObject(g, d.timeSlot, text, true, x, true, y, 1.0f, 0, kLightGrey, 0);
  if (d.sum >= 1000 * g.area.timeScale) {
    CreateTextObject(g, d.fpsSlot, std::to_string(d.frames), true, x, true, y, 1.0f, 0, kLightGrey, 0);
    d.sum = 0;
    d.frames = 0;
  }
  if (d.fpsSlot >= 0) PlaceTextBelow(g, d.fpsSlot, d.timeSlot);
}

void ReadPlayerDevice(GameWindow& g, int p) {
  Player& pl = g.players.players[p];
  if (pl.padDisconnected) {
    // The ship stands where it was until its pad comes back or the player leaves.
    pl.thrusting = pl.turningLeft = pl.turningRight = 0;
    pl.vx = pl.vy = 0;
    return;
  }
  const int16_t type = pl.controlType;
  if (type == kControlKeyboard)
    ReadKeyboard(g, p);
  else if (type == kControlMouse)
    ReadMouse(g, p);
  else if (type == kControlJoystick)
    ReadJoystick(g, p);
}

static void ReadPlayerInput(GameWindow& g) {
  if (g.online.playing) return ApplyFrameInputs(g);
  ReadKeyboardState(g);
  for (int p = 0; p < kMaxPlayers; ++p)
    if (g.players.players[p].joined) ReadPlayerDevice(g, p);
}

// The world's part of a standard frame, after the input is read and before
// events run: enemies, stars, motion, drawing, explosions, border, texts, hits.
void RunGameSteps(GameWindow& g) {
  const GameStyle& st = g.settings.style;
  if (st.aiShipsOn) EnemySchedule(g);
  TwinkleStars(g);
  DrawGravitySources(g);
  UpdateShips(g);
  UpdateWeapons(g);
  UpdateShots(g);
  MoveJunk(g);
  UpdateEnemies(g);
  DrawShips(g);
  DrawJunk(g);
  DrawEnemies(g);
  UpdateExplosions(g);
  if (!st.wrapEdges) DrawBorder(g);
  UpdateHud(g);
  UpdateTextObjects(g);
  CollideShips(g);
  CollideShots(g);
  CollideEnemies(g);
}

void RunStandardGame(GameWindow& g) {
  ShellState& s = g.shell;
  const GameStyle& st = g.settings.style;
  FrameTimer t;
  StartFrameTimer(g, t);
  int32_t gameMs = 0;
  int16_t freePickupCounter = 0;
  FrameRateDisplay rate;
  g.front.scoresAtGameEnd = -1;
  for (;;) {
    ExchangeFrameInputs(g);
    if (g.online.playing && !IsOnline(g)) break;  // the session ended
    TickFrameTimer(g, t, st.frameTimeLimit);
    gameMs += RoundHalfEven(g.area.frameScale);
    if (gameMs > 1000) {
      gameMs -= 1000;
      GameSecond(g, freePickupCounter);
    }
    if (st.showFramerate) ShowFrameRate(g, rate);
    ReadPlayerInput(g);
    RunGameSteps(g);
    DoFrameEvents(g, t);
    if (s.abortGame) break;
    if (TickGameOverCountdown(g)) {
      UpdateHud(g);  // points scored in this frame's collisions show as saved
      UpdateHighScoresWithNames(g);
      g.front.scoresAtGameEnd = 0;
    }
    AfterOnlineFrame(g);
    if (!s.gameRunning) break;
    EndFrame(t);
  }
  g.front.scoresAtGameEnd = 0;
  for (int p = 0; p < kMaxPlayers; ++p) RemovePlayer(g, p);
  RemoveTextObject(g, rate.timeSlot);
  RemoveTextObject(g, rate.fpsSlot);
  s.gameRunning = 0;
}
