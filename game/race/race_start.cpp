// Start of a race: the track choice, the copy of the chosen track, the start
// grid and the start signal; the race places of a respawn and a warp return.
#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

namespace {

constexpr int kKeyEnter = 13, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyF4 = 115;
constexpr int32_t kWhite = 0xFFFFFF;

void ShowTrackChoice(GameWindow& g, int index, int16_t titleSlot, int16_t& nameSlot) {
  // Each step of the choice loads the track into the race tables, including PreparePath. The
  // cleared canvas leaves every text object needing a redraw.
  LoadTrack(g, index);
  ClearCanvas(g.platform->canvas);
  for (TextObject& t : g.gfx.textObjects) t.drawn = 0;  // the clear took them off the screen
  DrawTrack(g);
  CreateTextObject(g, nameSlot, g.race.trackName, false, -1, false, -1, 2.0f, 0, kWhite, 1);
  PlaceTextBelow(g, titleSlot, nameSlot);
}

}  // namespace

void LoadTrack(GameWindow& g, int index) {
  RaceState& r = g.race;
  const Track& t = r.tracks[index];
  // Checkpoints and nodes are zeroed first, so entries past the new track's counts hold no earlier
  // track's values. Fences are not cleared; only lastFence bounds them.
  std::fill(std::begin(r.checkpoints), std::end(r.checkpoints), TrackLine{});
  std::copy(t.checkpoints.begin(), t.checkpoints.end(), r.checkpoints);
  r.checkpointCount = t.checkpointCount;
  std::copy(t.fences.begin(), t.fences.end(), r.fences);
  r.lastFence = t.lastFence;
  std::fill(std::begin(r.pathNodes), std::end(r.pathNodes), PathNode{});
  std::copy(t.pathNodes.begin(), t.pathNodes.end(), r.pathNodes);
  r.lastNode = t.lastNode;
  // These are the track's laps before the multiplier that PrepareRace applies.
  r.lapsToRace = t.laps;
  r.trackName = t.trackName;
  r.trackWraps = t.trackWraps;
  PreparePath(g);
}

void ChooseTrack(GameWindow& g) {
  RaceState& r = g.race;
  r.choosingTrack = -1;
  int16_t titleSlot = -1, nameSlot = -1;
  CreateTextObject(g, titleSlot, "Choose Track", false, -1, false, -1, 2.0f, 0, kWhite, 0);
  // The last choice is kept between races and clamped to the current list.
  int index = std::clamp<int>(r.trackIndex, 0, r.lastTrack);
  ShowTrackChoice(g, index, titleSlot, nameSlot);
  FrameTimer t;
  StartFrameTimer(g, t);
  // Every press counts, however short or quick after the one before; a held
  // key moves on every 500 ms.
  // Online the host's track is raced on every machine: no choice to wait for.
  if (g.online.playing) index = std::clamp<int>(g.online.settings.trackIndex, 0, r.lastTrack);
  KeyPresses keys;
  keys.keys = {kKeyUp, kKeyRight, kKeyDown, kKeyLeft, kKeyEnter};
  keys.firstRepeatMs = keys.repeatMs = 500;
  StartKeyPresses(g, keys);
  // Online, chosen starts true, so the loop and its key handling are skipped.
  for (bool chosen = g.online.playing; !chosen;) {
    t.now = g.platform->Milliseconds();  // real time: the time scale does not apply here
    // frameScale is real elapsed time capped at frameTimeLimit, so text effects keep running at
    // their normal pace while the choice waits.
    g.area.frameScale = std::min(static_cast<float>(t.now - t.last), g.settings.style.frameTimeLimit);
    UpdateTextObjects(g);
    DoEvents(g);
    if (g.shell.abortGame || !g.shell.gameRunning) break;
    for (const KeyEvent& k : TakeKeyPresses(g, keys)) {
      if (k.key == kKeyF4) {
        EndKeyPresses(g, keys);
        g.race.choosingTrack = 0;
        ShutDown(g);
      }
      if (k.key == kKeyEnter) {
        chosen = true;
        // Enter ignores any later presses from the same frame.
        break;
      }
      const int step = k.key == kKeyUp || k.key == kKeyRight ? 1 : -1;
      // The index wraps in both directions. For example, with lastTrack 2, index 0 going down
      // gives (0 - 1 + 3) % 3 = 2, and index 2 going up gives 0.
      index = (index + step + r.lastTrack + 1) % (r.lastTrack + 1);
      ShowTrackChoice(g, index, titleSlot, nameSlot);
    }
    EndFrame(t);
  }
  EndKeyPresses(g, keys);
  RemoveTextObject(g, titleSlot);
  RemoveTextObject(g, nameSlot);
  r.trackIndex = static_cast<int16_t>(index);
  // Edge wrapping follows the chosen track.
  g.settings.style.wrapEdges = r.trackWraps;
  r.choosingTrack = 0;
}

void MakeStartGrid(GameWindow& g) {
  RaceState& r = g.race;
  const TrackLine& c0 = r.checkpoints[0];
  const TrackLine& c1 = r.checkpoints[1];
  // The start heading points from checkpoint 0's second end to checkpoint 1's second end.
  r.startHeading = TurnHeading(c1.x2 - c0.x2, c1.y2 - c0.y2);
  const float back = 5;
  for (int i = 0; i < kRacePlayers; ++i) {
    // The four spots lie at 1/5 to 4/5 along checkpoint 0, from its second end to its first. For
    // example, from (100,200) to (100,100) they are y = 180, 160, 140, 120. Each is then moved 5
    // pixels back against the heading.
    const int32_t x = RoundHalfEven(c0.x2 + (i + 1) * (c0.x1 - c0.x2) / 5);
    const int32_t y = RoundHalfEven(c0.y2 + (i + 1) * (c0.y1 - c0.y2) / 5);
    r.startGridX[i] = RoundHalfEven(x - back * std::sin(r.startHeading));
    r.startGridY[i] = RoundHalfEven(y + back * std::cos(r.startHeading));
  }
}

void PrepareRace(GameWindow& g, int index) {
  RaceState& r = g.race;
  r.finishers = 0;
  for (Racer& racer : r.racers) racer = Racer{};
  for (CheckpointMarker& m : r.markers) m = CheckpointMarker{};
  LoadTrack(g, index);
  g.settings.style.wrapEdges = r.trackWraps;
  // The cast drops the fraction. For example, 3 laps times 1.5 gives 4.
  r.lapsToRace = static_cast<int16_t>(r.lapsToRace * g.settings.style.lapMultiplier);
  MakeStartGrid(g);
  // -5000 ms gives the five-second countdown.
  r.raceClock = -5000;
  CheckRaceOver(g, true);
}

void RunRaceGame(GameWindow& g) {
  ChooseTrack(g);
  PrepareRace(g, g.race.trackIndex);
  RaceLoop(g);
}

void StartRace(GameWindow& g) {
  RaceState& r = g.race;
  for (int p = 0; p < kMaxPlayers; ++p) {
    Player& s = g.players.players[p];
    // Every place not yet joined, up to kMaxPlayers, becomes a computer racer.
    if (s.joined) continue;
    s.controlType = kControlRacer;
    s.joined = s.alive = -1;
    JoinPlayer(g, p);
    r.racers[p].isComputer = -1;
    // With fewer than two nodes in the loop node 1 is never a target.
    r.racers[p].nextNode = static_cast<int16_t>(r.lastNode > 1 ? 1 : 0);
  }
}

void PlaceOnStartGrid(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  s.x = static_cast<float>(g.race.startGridX[p]);
  s.y = static_cast<float>(g.race.startGridY[p]);
  s.heading = g.race.startHeading;
}

void ReturnFromRaceWarp(GameWindow& g, int p) {
  RaceState& r = g.race;
  Player& s = g.players.players[p];
  int last = s.nextCheckpoint - 1;
  // nextCheckpoint 0 returns the ship to the last checkpoint. The max keeps the index at 0 when a
  // track has no checkpoints.
  if (last < 0) last = r.checkpointCount - 1;
  const TrackLine& c = r.checkpoints[std::max(last, 0)];
  s.x = (c.x1 + c.x2) / 2;
  s.y = (c.y1 + c.y2) / 2;
  s.wrapped = -1;
  s.vx = s.vy = 0;
  s.alive = -1;
  SpawnExplosion(g, 8, s.x, s.y, -s.shipRadius / ExplosionShapeFirstY(g, 8), p);
  // The search covers nodes 0..lastNode-1 and starts from width + height, which is never less than
  // the play area's diagonal. With lastNode 0 or less, nextNode is left unchanged.
  float best = g.area.playWidth + g.area.playHeight;
  int nearest = -1;
  for (int e = 0; e < r.lastNode; ++e) {
    const float d = std::hypot(r.pathNodes[e].tx - s.x, r.pathNodes[e].ty - s.y);
    if (d < best) best = d, nearest = e;
  }
  if (nearest < 0) return;
  int next = nearest + 1;
  // The node after the nearest is targeted, wrapping at lastNode. For example, with lastNode 5,
  // nearest 4 gives 0.
  r.racers[p].nextNode = static_cast<int16_t>(next >= r.lastNode ? 0 : next);
}
