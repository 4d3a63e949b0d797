// Race progress each frame: checkpoints, laps and finishing places, fences,
// the end of the race, and the lap and place line of each player's column.
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/world/world.h"

namespace {

constexpr int kCheckpointSound = 4, kLapSound = 10, kFenceSound = 14;
constexpr int kFencesBeforeRescue = 5;  // frames a computer racer may push against a fence

// The text is made in a local slot that is dropped at once; nothing refers to it again.
void ShowAtShip(GameWindow& g, const Player& s, const std::string& text) {
  int16_t slot = -1;
  CreateTextObject(g, slot, text, true, s.x, true, s.y, 0.75f, 1000, s.colour, 0);
}

// Every place outside 1 to 3 takes "th". Since RacePlace gives 1..4, that suffix is used for 4th.
std::string PlaceText(int place) {
  switch (place) {
    case 1: return "1st place!";
    case 2: return "2nd place";
    case 3: return "3rd place";
    default: return std::to_string(place) + "th place";
  }
}

// Checkpoint 0 is the lap line. With lapsToRace 3, the crossings that bring lapsDone to 1, 2 and 3
// show "Lap n", and the crossing that makes it 4 records the place and time.
void PassCheckpoint(GameWindow& g, int p) {
  RaceState& r = g.race;
  Player& s = g.players.players[p];
  if (s.nextCheckpoint != 0) {
    ShowAtShip(g, s, "Checkpoint");
    PlaySound(g, kCheckpointSound, g.area.playCentreX);
  } else {
    s.lapsDone += 1;
    if (s.lapsDone > r.lapsToRace) {
      r.finishers += 1;
      s.finishPlace = r.finishers;
      s.finishTime = r.raceClock;
      ShowAtShip(g, s, PlaceText(s.finishPlace));
      // The finished player is removed, but nextCheckpoint still advances below.
      RemovePlayer(g, p);
    } else {
      ShowAtShip(g, s, "Lap " + std::to_string(s.lapsDone));
    }
    PlaySound(g, kLapSound, g.area.playCentreX);
  }
  s.nextCheckpoint += 1;
  // The index wraps after the last checkpoint. For example, with 5 checkpoints it runs 0..4 and
  // then back to 0.
  if (s.nextCheckpoint >= r.checkpointCount) s.nextCheckpoint = 0;
}

// Returns true when the move crossed any fence segment.
bool CheckFences(GameWindow& g, int p, float ax, float ay, float bx, float by) {
  RaceState& r = g.race;
  Player& s = g.players.players[p];
  Racer& racer = r.racers[p];
  bool touched = false;
  // Each segment is tested against the move as passed in, not the bounced one. Every crossed
  // segment bounces the ship again and adds another count to fenceFrames. With lastFence -1 no
  // fence is tested.
  for (int f = 0; f <= r.lastFence; ++f) {
    const Fence& fence = r.fences[f];
    for (int k = 0; k < fence.lastPoint; ++k) {
      const TrackPoint& a = fence.points[k];
      const TrackPoint& b = fence.points[k + 1];
      if (!SegmentsCrossTest(ax, ay, bx, by, a.x, a.y, b.x, b.y)) continue;
      touched = true;
      if (racer.isComputer) {
        racer.inFence = -1;
        racer.fenceFrames += 1;
        // fenceFrames resets in CheckRaceProgress on any frame with no crossing. Only a run of
        // more than 5 counted crossings destroys a computer racer, and that happens once, because
        // alive is then 0.
        if (racer.fenceFrames > kFencesBeforeRescue && s.alive) {
          s.alive = 0;
          SpawnExplosion(g, 7, s.x, s.y, -(s.shipRadius * 5) / ExplosionShapeFirstY(g, 7), p);
          s.warpTimer = 500;
        }
      }
      PlaySound(g, kFenceSound, g.area.playCentreX);
      BounceOffFence(s, a.x, a.y, b.x, b.y);
    }
  }
  return touched;
}

// Checkpoints crossed so far, for the places of players still racing.
int CheckpointsPassed(const GameWindow& g, const Player& s) {
  const int n = g.race.checkpointCount;
  // Example with n = 4: lapsDone 2 and nextCheckpoint 3 give 1 * 4 + 3 = 7; lapsDone 2 and
  // nextCheckpoint 0 give 8. A player who has not yet crossed the lap line counts 0.
  if (s.lapsDone < 1) return 0;
  if (s.nextCheckpoint == 0) return s.lapsDone * n;
  return (s.lapsDone - 1) * n + s.nextCheckpoint;
}

float DistanceToNext(const GameWindow& g, const Player& s) {
  const TrackLine& l = g.race.checkpoints[s.nextCheckpoint];
  // The straight distance to the middle of the next checkpoint breaks ties between players with
  // equal counts.
  return std::hypot((l.x1 + l.x2) / 2 - s.x, (l.y1 + l.y2) / 2 - s.y);
}

}  // namespace

void BounceOffFence(Player& s, float ax, float ay, float bx, float by) {
  // h1 is the heading of the segment's normal (ay - by, bx - ax), and h2 is the heading of the
  // reversed velocity. 2*h1 - h2 mirrors h2 about the normal. For example, a = (0,0), b = (10,0)
  // and v = (0,4) give h1 = pi and h2 = 0, so the new v is (0,-3).
  const float h1 = TurnHeading(ay - by, bx - ax);
  const float h2 = TurnHeading(-s.vx, -s.vy);
  const float speed = std::sqrt(s.vx * s.vx + s.vy * s.vy);
  const float direction = 2 * h1 - h2;
  s.vx = 0.75f * speed * std::sin(direction);
  s.vy = -0.75f * speed * std::cos(direction);
  // The position is rebuilt from the frame's start, and prev is set to equal it, so a move read
  // from prev to x afterwards is empty.
  s.x = s.prevX + s.vx;
  s.y = s.prevY + s.vy;
  s.prevX = s.x;
  s.prevY = s.y;
}

void CheckRaceProgress(GameWindow& g) {
  RaceState& r = g.race;
  for (int p = 0; p < kRacePlayers; ++p) {
    Player& s = g.players.players[p];
    Racer& racer = r.racers[p];
    bool touched = false;
    // ReturnFromRaceWarp sets wrapped, so the jump onto a checkpoint is not taken as a crossing.
    // The checkpoint is tested first, and fences only if the ship is still alive after it.
    if (s.alive && !s.wrapped) {
      // The frame's move as it was before any bounce.
      const float ax = s.prevX, ay = s.prevY, bx = s.x, by = s.y;
      const TrackLine& c = r.checkpoints[s.nextCheckpoint];
      if (SegmentsCrossTest(ax, ay, bx, by, c.x1, c.y1, c.x2, c.y2)) PassCheckpoint(g, p);
      if (s.alive) touched = CheckFences(g, p, ax, ay, bx, by);
    }
    // Dead or wrapped frames also reset the counters, since nothing is touched on them.
    if (!touched) racer.inFence = racer.fenceFrames = 0;
  }
}

// A computer racer that wins is named as one: no player won that race.
std::string WinnerText(const GameWindow& g, int p) {
  return (g.race.racers[p].isComputer ? "Computer " : "Player ") + std::to_string(p + 1) + " wins!";
}

void CheckRaceOver(GameWindow& g, bool reset) {
  RaceState& r = g.race;
  // The reset before the countdown only clears the flag: a race with no human
  // player must not be over before its computer racers join at the start signal.
  if (reset) {
    r.raceOver = 0;
    return;
  }
  if (r.raceOver) return;
  for (const Player& s : g.players.players)
    if (s.joined && s.finishPlace < 1) return;
  int winner = -1;
  for (int p = 0; p < kRacePlayers && winner < 0; ++p)
    if (g.players.players[p].finishPlace == 1) winner = p;
  int16_t slot = -1;
  if (winner >= 0)
    CreateTextObject(g, slot, WinnerText(g, winner), false, -1, false, -1, 4.0f, 5000,
                     g.players.players[winner].colour, 0);
  else
    CreateTextObject(g, slot, "nobody won!", false, -1, false, -1, 4.0f, 5000, 0xFFFFFF, 1);
  // All four ships are damaged and get lives -2, the shell counts 5000 ms to game over, and
  // raceOver stops this from running again.
  for (int p = 0; p < kRacePlayers; ++p) {
    DamageShip(g, p, -1, 1000);
    g.players.players[p].lives = -2;
  }
  g.shell.gameOverCountdown = 5000;
  r.raceOver = -1;
}

int RacePlace(const GameWindow& g, int p) {
  const Player& s = g.players.players[p];
  if (s.finishPlace > 0) return s.finishPlace;
  // A racing player starts just behind the finishers and drops one place for each other joined,
  // unfinished player ahead. For example, with 1 finisher and 2 players ahead the result is 4.
  int place = g.race.finishers + 1;
  const int mine = CheckpointsPassed(g, s);
  for (int q = 0; q < kRacePlayers; ++q) {
    const Player& o = g.players.players[q];
    if (q == p || !o.joined || o.finishPlace > 0) continue;
    const int theirs = CheckpointsPassed(g, o);
    // Equal counts and equal distances push neither player down, so two players can show the same
    // place.
    if (theirs > mine || (theirs == mine && DistanceToNext(g, o) < DistanceToNext(g, s))) ++place;
  }
  return place;
}

void UpdateRaceHud(GameWindow& g) {
  RaceState& r = g.race;
  for (int p = 0; p < kRacePlayers; ++p) {
    const Player& s = g.players.players[p];
    const int16_t slot = r.hudSlots[p];
    if (slot < 0) continue;
    TextObject& t = g.gfx.textObjects[slot];
    std::string text;
    if (s.finishPlace > 0)
      text = PlaceText(s.finishPlace);
    else if (s.joined)
      text = "Lap " + std::to_string(std::max<int>(s.lapsDone, 1)) + "/" + std::to_string(r.lapsToRace) +
             "  Place " + std::to_string(RacePlace(g, p));
    t.visible = text.empty() ? 0 : -1;
    t.colour = s.colour;
    if (!text.empty()) SetTextObjectText(g, slot, text);
  }
}
