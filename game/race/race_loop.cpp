// The race frame loop: the countdown, then every racing step in its order.
#include <cmath>

#include "common/rounding.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "game/online/online.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

// Online, ApplyFrameInputs supplies the human players' controls and no device is read. Computer
// racers are steered by DriveComputerRacer in both cases, and a player's own device is read only
// offline.
void ReadRaceInput(GameWindow& g) {
  if (g.online.playing)
    ApplyFrameInputs(g);  // the players' input came from their machines
  else
    ReadKeyboardState(g);
  for (int p = 0; p < kMaxPlayers; ++p) {
    const Player& s = g.players.players[p];
    if (!s.joined) continue;
    if (s.controlType == kControlRacer && g.race.racers[p].isComputer)
      DriveComputerRacer(g, p);
    else if (!g.online.playing)
      ReadPlayerDevice(g, p);
  }
}

// Each player's lap and place line sits in its column: in the weapon line's
// place when races have no weapons, else under the health bars.
void CreateRaceHud(GameWindow& g) {
  RaceState& r = g.race;
  for (int p = 0; p < kRacePlayers; ++p) {
    // Row 3 of slotHud is the line above when weapons are in use, row 2 otherwise. Only the
    // no-weapon case takes y from it, 2 pixels under its bottom edge; x always comes from row 0 of
    // the same column.
    const TextObject& above = g.gfx.textObjects[g.gfx.slotHud[WeaponsInUse(g) ? 3 : 2][p]];
    const float y = WeaponsInUse(g) ? static_cast<float>(g.hud.statusLineY + 4)
                                    : static_cast<float>(above.y + above.height + 2);
    CreateTextObject(g, r.hudSlots[p], " ", true, static_cast<float>(g.gfx.textObjects[g.gfx.slotHud[0][p]].x),
                     true, y, 0.75f, 0, g.players.players[p].colour, 0);
    // A new line starts hidden and UpdateRaceHud shows it once the player has text; a slot left
    // negative is skipped there as well.
    if (r.hudSlots[p] >= 0) g.gfx.textObjects[r.hudSlots[p]].visible = 0;
  }
}

void RemoveRaceHud(GameWindow& g) {
  // Each slot goes back to -1, which UpdateRaceHud takes to mean there is no line.
  for (int16_t& slot : g.race.hudSlots) {
    RemoveTextObject(g, slot);
    slot = -1;
  }
}

}  // namespace

void RaceCountdownFrame(GameWindow& g) {
  RaceState& r = g.race;
  r.raceClock += g.area.frameScale;
  // The digit is floor(clock / -1000) + 1, after this frame's time is added. For example, -4984
  // gives 4 + 1 = 5, -1200 gives 2, and -300 gives 0 + 1 = 1.
  const int second = static_cast<int>(std::floor(r.raceClock / -1000)) + 1;
  if (r.countdownSlot >= 0 && r.raceClock < 0) SetTextObjectText(g, r.countdownSlot, std::to_string(second));
  DrawShips(g);
  if (!g.settings.style.wrapEdges) DrawBorder(g);
  UpdateHud(g);
  UpdateRaceHud(g);
  UpdateTextObjects(g);
  DrawTrack(g);
  // The clock is not set back to 0, so the first racing frame begins with the overshoot, e.g. 12
  // ms. The countdown text goes away on the same frame that StartRace fills the empty places with
  // computer racers.
  if (r.raceClock >= 0) {
    RemoveTextObject(g, r.countdownSlot);
    r.countdownSlot = -1;
    StartRace(g);
  }
}

// CheckRaceProgress reads each ship's move from prevX/prevY to x/y, so it runs after UpdateShips
// in the same frame. It also runs before CheckRaceOver, so a finish on this frame can end the race
// on this frame.
void RaceFrame(GameWindow& g) {
  const GameStyle& st = g.settings.style;
  ReadRaceInput(g);
  TwinkleStars(g);
  DrawGravitySources(g);
  UpdateShips(g);
  UpdateWeapons(g);
  UpdateShots(g);
  MoveJunk(g);
  DrawCheckpointMarkers(g);
  DrawShips(g);
  DrawJunk(g);
  UpdateExplosions(g);
  if (!st.wrapEdges) DrawBorder(g);
  UpdateHud(g);
  UpdateRaceHud(g);
  UpdateTextObjects(g);
  DrawTrack(g);
  CheckRaceProgress(g);
  CollideShips(g);
  CollideShots(g);
  CheckRaceOver(g, false);
  // The clock advances last, so a finishTime recorded by PassCheckpoint this frame leaves out this
  // frame's own time.
  g.race.raceClock += g.area.frameScale;
}

void RaceLoop(GameWindow& g) {
  ShellState& s = g.shell;
  RaceState& r = g.race;
  const GameStyle& st = g.settings.style;
  // The countdown text starts at "5" before the first frame; RaceCountdownFrame then rewrites it
  // each frame.
  CreateTextObject(g, r.countdownSlot, "5", false, -1, false, -1, 5.0f, 0, kWhite, 1);
  CreateRaceHud(g);
  FrameTimer t;
  StartFrameTimer(g, t);
  // The accumulator only grows once the clock is non-negative, so game-clock ticks count from the
  // start signal and not from the countdown.
  r.secondAccumulator = 0;
  FrameRateDisplay rate;
  for (;;) {
    ExchangeFrameInputs(g);
    if (g.online.playing && !IsOnline(g)) break;  // the session ended
    TickFrameTimer(g, t, st.frameTimeLimit);
    if (r.raceClock < 0) {
      RaceCountdownFrame(g);
    } else {
      r.secondAccumulator += g.area.frameScale;
      // Subtracting 1000 keeps the remainder. For example, 990 + 20 = 1010 makes one tick and
      // carries 10.
      if (r.secondAccumulator >= 1000) {
        r.secondAccumulator -= 1000;
        TickGameClock(g);  // the blink and the clock, as in the standard game
      }
      if (st.showFramerate) ShowFrameRate(g, rate);
      RaceFrame(g);
    }
    DoFrameEvents(g, t);
    // An abort leaves before the game-over countdown and the online step of this frame.
    if (s.abortGame) break;
    TickGameOverCountdown(g);
    AfterOnlineFrame(g);
    if (!s.gameRunning) break;
    EndFrame(t);
  }
  RemoveTextObject(g, r.countdownSlot);
  r.countdownSlot = -1;
  RemoveTextObject(g, rate.timeSlot);
  RemoveTextObject(g, rate.fpsSlot);
  RemoveRaceHud(g);
  // Every place is removed, including the computer racers that StartRace joined.
  for (int p = 0; p < kMaxPlayers; ++p) RemovePlayer(g, p);
  s.gameRunning = 0;
}
