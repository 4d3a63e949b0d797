// Computer racers: the legs of the path, the braking table, passing gates and steering.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/players/players.h"
#include "game/race/race.h"
#include "game/shell/random.h"
#include "game/world/world.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kStuckLimit = 5000;  // game ms without passing a gate

// On a track that wraps, the short way round the play area.
float WrapDelta(float d, float size, bool wraps) {
  if (!wraps || size <= 0) return d;
  if (d > size / 2) return d - size;
  if (d < -size / 2) return d + size;
  return d;
}

int FirstNode(const RaceState& r) { return r.lastNode > 1 ? 1 : 0; }

}  // namespace

float TurnHeading(float dx, float dy) {
  float h;
  if (dy < 0)
    h = static_cast<float>(-std::atan(static_cast<double>(dx) / dy));
  else if (dy > 0)
    h = static_cast<float>(kPi - std::atan(static_cast<double>(dx) / dy));
  else
    h = dx > 0 ? kPi / 2 : 3 * kPi / 2;
  if (h < 0) h += kTwoPi;
  return h;
}

int FollowingNode(const GameWindow& g, int e) { return e + 1 < g.race.lastNode ? e + 1 : 0; }

void PreparePath(GameWindow& g) {
  RaceState& r = g.race;
  const bool wraps = r.trackWraps != 0;
  for (int e = 0; e <= r.lastNode; ++e) {
    PathNode& n = r.pathNodes[e];
    const PathNode& f = r.pathNodes[FollowingNode(g, e)];
    n.legX = WrapDelta(n.tx - f.tx, g.area.playWidth, wraps);
    n.legY = WrapDelta(n.ty - f.ty, g.area.playHeight, wraps);
    n.legLength = std::sqrt(n.legX * n.legX + n.legY * n.legY);
    n.legDirX = n.legLength > 0 ? 2 * n.legX / n.legLength : 0;
    n.legDirY = n.legLength > 0 ? 2 * n.legY / n.legLength : 0;
  }
  const float thrust = g.settings.style.thrustStrength;
  for (int b = 0; b < kBrakeSteps; ++b)
    r.brakeDistance[b] = BrakeDistance(b / 100.0f * g.settings.style.maxShipSpeed, thrust);
}

float BrakeDistance(float speed, float thrust) {
  // Without thrust nothing slows the ship down: no distance is counted.
  if (!(thrust > 0) || !(speed > 0)) return 0;
  // Step by step while the steps are few (the table of every shipped GameStyle
  // comes out exactly as it always has); beyond, and where adding the thrust no
  // longer changes the float speed, the sum of the same series in closed form:
  // n steps of thrust, thrust + 2 thrust + ... + n thrust.
  constexpr double kMostSteps = 100000;
  const double steps = std::ceil(static_cast<double>(speed) / thrust);
  if (steps <= kMostSteps) {
    float u = 0, total = 0;
    for (int n = 0; speed > u && n < 2 * static_cast<int>(kMostSteps); ++n) {
      u += thrust;
      total += u;
    }
    return total;
  }
  const double total = static_cast<double>(thrust) * steps * (steps + 1) / 2;
  return static_cast<float>(std::min(total, static_cast<double>(std::numeric_limits<float>::max())));
}

void PassNode(GameWindow& g, int p) {
  RaceState& r = g.race;
  Player& s = g.players.players[p];
  Racer& racer = r.racers[p];
  if (!s.alive || s.wrapped) return;
  const TrackLine& gate = r.pathNodes[std::clamp<int>(racer.nextNode, 0, kMaxNodeIndex)].gate;
  if (SegmentsCrossTest(s.prevX, s.prevY, s.x, s.y, gate.x1, gate.y1, gate.x2, gate.y2)) {
    racer.nextNode += 1;
    if (racer.nextNode >= r.lastNode) racer.nextNode = 0;
    r.stuckTimer[p] = 0;
    if (g.shell.aiDebug && p == 1) ClearCanvas(g.platform->canvas);
    return;
  }
  r.stuckTimer[p] += g.area.frameScale;
  if (r.stuckTimer[p] <= kStuckLimit) return;
  r.stuckTimer[p] = 0;
  s.alive = 0;
  SpawnExplosion(g, 7, s.x, s.y, -(s.shipRadius * 5) / ExplosionShapeFirstY(g, 7), p);
  s.warpTimer = 50;
}

void DriveComputerRacer(GameWindow& g, int p) {
  RaceState& r = g.race;
  const GameStyle& st = g.settings.style;
  Player& s = g.players.players[p];
  Racer& racer = r.racers[p];
  if (!s.alive) {
    racer.nextNode = static_cast<int16_t>(FirstNode(r));
    return;
  }
  PassNode(g, p);
  if (!s.alive) return;
  const bool wraps = r.trackWraps != 0;
  const float speed = std::sqrt(s.vx * s.vx + s.vy * s.vy);
  int index = st.maxShipSpeed > 0 ? static_cast<int>(std::floor(speed / st.maxShipSpeed * 100)) : 0;
  index = std::clamp(index, 0, kBrakeSteps - 1);
  const PathNode& target = r.pathNodes[std::clamp<int>(racer.nextNode, 0, kMaxNodeIndex)];
  const float d = std::hypot(WrapDelta(target.tx - s.x, g.area.playWidth, wraps),
                             WrapDelta(target.ty - s.y, g.area.playHeight, wraps));
  int e = racer.nextNode - 1;
  if (e < 0) e = r.lastNode - 1;
  if (e < 0) e = 0;
  // One lap of legs at most: a path whose legs all have length 0 ends the search too.
  float ahead = r.brakeDistance[index] - d;
  for (int legs = 0; ahead > 0 && legs < std::max<int>(r.lastNode, 1); ++legs) {
    ahead -= r.pathNodes[e].legLength;
    e = FollowingNode(g, e);
  }
  const PathNode& leg = r.pathNodes[e];
  const float ux = speed > 0 ? s.vx / speed : 0, uy = speed > 0 ? s.vy / speed : 0;
  const float want = TurnHeading(-(leg.legDirX + ux), -(leg.legDirY + uy));
  if (g.shell.aiDebug && p == 1) {
    const int32_t colour = static_cast<int32_t>(Rnd(g) * 0xFFFFFF);
    Canvas& c = g.platform->canvas;
    SetPenColour(c, static_cast<uint32_t>(colour));
    MoveTo(c, static_cast<int32_t>(leg.tx), static_cast<int32_t>(leg.ty));
    LineTo(c, static_cast<int32_t>(leg.tx + leg.legX), static_cast<int32_t>(leg.ty + leg.legY));
  }
  float m = s.heading - want;
  if (std::fabs(m) > kPi) m = want - s.heading;
  s.turningLeft = s.turningRight = 0;
  if (m > st.turnRate)
    s.turningLeft = -1;
  else if (m < -st.turnRate)
    s.turningRight = -1;
  s.thrusting = -1;
}
