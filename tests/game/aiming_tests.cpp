// Enemy aiming: the heading helpers, the segment crossing, the leading search
// and what an enemy chooses to shoot at.
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

constexpr float kPi = 3.1415927f;

// Closest approach of a shot flying straight from E along heading h at speed s
// and a target starting at T with velocity V, over the first `ms` game ms.
float ClosestApproach(float h, float s, float ex, float ey, float tx, float ty, float vx, float vy, float ms) {
  float best = 1e9f;
  for (float t = 0; t <= ms; t += 0.25f) {
    const float dx = (ex + s * std::sin(h) * t) - (tx + vx * t), dy = (ey - s * std::cos(h) * t) - (ty + vy * t);
    best = std::min(best, std::hypot(dx, dy));
  }
  return best;
}

// An enemy ship in slot 0 with shot type 0 flying at `shotSpeed`, straight
// and without acceleration.
struct AimWindow : TestWindow {
  explicit AimWindow(float shotSpeed) : TestWindow(false, 1920, 1080) {
    ComputePlayArea(g);
    g.settings.style.wrapEdges = -1;
    Weapons& ws = g.players.weapons;
    ws.lastWeaponType = 0;
    ShotType& s = ws.shotTypes[0];
    s.speed = shotSpeed;
    s.maxSpeed = shotSpeed;
    s.lifetime = 5000;
    s.reach = 1;
    s.damage = 10;
    s.lastPoint = 1;
    s.childType = -1;
    EnemyShip& e = g.world.enemies.enemies[0];
    e.active = -1;
    e.weapon = 0;
    e.x = 400, e.y = 700;
  }
  EnemyShip& Enemy() { return g.world.enemies.enemies[0]; }
  // Every slot holds a piece at the same place, so a junk draw always finds one.
  void FillJunk(float x, float y, float vx, float vy) {
    for (int k = 0; k < kMaxJunk; ++k) AddJunk(k, x, y, vx, vy);
  }
  JunkPiece& AddJunk(int slot, float x, float y, float vx, float vy) {
    JunkPiece& j = g.world.junk[slot];
    j.active = -1;
    j.x = x, j.y = y, j.vx = vx, j.vy = vy;
    j.radius = 20;
    return j;
  }
  int ActiveShots() const {
    int n = 0;
    for (const Shot& s : g.players.weapons.shots) n += s.active ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(Aiming, HeadingsAndCrossings) {
  struct Heading {
    float dx, dy, expected;
  } headings[] = {{0, -1, 0}, {1, 0, kPi / 2}, {0, 1, kPi}, {-1, 0, 3 * kPi / 2}, {-1, -1, 7 * kPi / 4}, {0, 0, kPi / 2}};
  for (const Heading& h : headings) EXPECT_NEAR(HeadingOf0to2pi(h.dx, h.dy), h.expected, 1e-6) << h.dx << "," << h.dy;

  float px = -1, py = -1;
  EXPECT_TRUE(SegmentsCross(0, 0, 10, 10, 0, 10, 10, 0, px, py));
  EXPECT_FLOAT_EQ(px, 5);
  EXPECT_FLOAT_EQ(py, 5);
  EXPECT_FALSE(SegmentsCross(0, 0, 10, 0, 0, 5, 10, 5, px, py));   // parallel
  EXPECT_FALSE(SegmentsCross(0, 0, 10, 0, 10, 0, 10, 10, px, py));  // touching at an end
  EXPECT_FALSE(SegmentsCross(0, 0, 4, 4, 0, 10, 10, 0, px, py));    // would cross further on
}

// A leading shot meets a target that keeps its velocity (the search looks for
// meetings within the target's next 1000 ms).
TEST(Aiming, ALeadingShotMeetsATargetMovingInAStraightLine) {
  struct Case {
    float tx, ty, vx, vy, speed;
  } cases[] = {
      {900, 300, 0.2f, 0.1f, 0.8f},  {900, 300, 0.1f, 0.3f, 0.8f}, {100, 200, 0.4f, 0, 1.0f},
      {700, 900, 0, -0.45f, 0.7f},   {300, 100, 0.15f, 0.3f, 1.5f},  {1200, 650, -0.5f, -0.1f, 0.9f},
  };
  for (const Case& c : cases) {
    AimWindow w(c.speed);
    const float ex = 400, ey = 700;
    const float h = LeadAim(w.g, c.tx, c.ty, c.vx, c.vy, ex, ey, c.speed);
    SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty << " v " << c.vx << "," << c.vy << " heading " << h);
    // The search settles within about 0.01 radians: well inside a ship or a piece.
    EXPECT_LT(ClosestApproach(h, c.speed, ex, ey, c.tx, c.ty, c.vx, c.vy, 1500), 8.0f);
    // Aimed at where the target is now, the same shot misses.
    EXPECT_GT(ClosestApproach(HeadingOf0to2pi(c.tx - ex, c.ty - ey), c.speed, ex, ey, c.tx, c.ty, c.vx, c.vy, 1500),
              30.0f);
  }
}

TEST(Aiming, LeadingEdgeCases) {
  AimWindow w(1);
  // Standing still: straight at it.
  EXPECT_FLOAT_EQ(LeadAim(w.g, 400, 200, 0, 0, 400, 700, 1), 0);
  // Running straight away at the shot's own speed: along its path.
  EXPECT_NEAR(LeadAim(w.g, 800, 700, 1, 0, 400, 700, 1), kPi / 2, 0.02);
  // A shot that does not move still gets a heading, straight at the target.
  const float h = LeadAim(w.g, 400, 200, 0.3f, 0, 400, 700, 0);
  EXPECT_TRUE(std::isfinite(h));
  EXPECT_FLOAT_EQ(h, 0);
}

TEST(Aiming, TheTargetChanceChoosesBetweenShipsAndJunk) {
  for (float chance : {0.0f, 1.0f}) {
    SCOPED_TRACE(chance);
    AimWindow w(200);  // fast enough to be aimed directly
    EnemyShip& e = w.Enemy();
    e.shipTargetChance = chance;
    e.aimSpread = 0;
    w.FillJunk(900, 300, 0.1f, 0);
    Player& p = w.g.players.players[2];
    p.alive = -1;
    p.x = 400, p.y = 100, p.vx = 0.2f;
    for (int k = 0; k < 20; ++k) {
      EnemyFire(w.g, 0);
      if (chance == 0) {
        EXPECT_FLOAT_EQ(e.aimX, 900);
        EXPECT_FLOAT_EQ(e.aimVX, 0.1f);
        EXPECT_FLOAT_EQ(e.fireAngle, HeadingOf0to2pi(500, -400));  // at where it is now
      } else {
        EXPECT_FLOAT_EQ(e.aimX, 400);
        EXPECT_FLOAT_EQ(e.aimVX, 0.2f);
        EXPECT_FLOAT_EQ(e.fireAngle, 0);
      }
    }
    EXPECT_EQ(w.ActiveShots(), 20);
    const Shot& s = w.g.players.weapons.shots[0];
    EXPECT_EQ(s.owner, -1);
    EXPECT_EQ(s.ownerWeapon, -1);
    EXPECT_FLOAT_EQ(s.x, 400);
    EXPECT_FLOAT_EQ(s.y, 700);
  }
}

TEST(Aiming, WithNothingToShootAtTheShotGoesSomewhere) {
  AimWindow w(1);
  EnemyShip& e = w.Enemy();
  e.aimSpread = 0;
  e.aimX = -5;
  for (float chance : {0.0f, 1.0f}) {
    e.shipTargetChance = chance;
    EnemyFire(w.g, 0);
    EXPECT_EQ(e.aimX, -5);  // nothing was chosen
    EXPECT_GE(e.fireAngle, 0);
    EXPECT_LT(e.fireAngle, 2 * kPi);
  }
  EXPECT_EQ(w.ActiveShots(), 2);
}

TEST(Aiming, TheSpreadStaysWithinItsLimit) {
  AimWindow w(200);
  EnemyShip& e = w.Enemy();
  e.shipTargetChance = 0;
  e.aimSpread = 0.1f;
  w.FillJunk(400, 300, 0, 0);  // straight up
  float lo = 1, hi = -1;
  for (int k = 0; k < 200; ++k) {
    EnemyFire(w.g, 0);
    const float a = e.fireAngle > kPi ? e.fireAngle - 2 * kPi : e.fireAngle;
    lo = std::min(lo, a), hi = std::max(hi, a);
    w.g.players.weapons.shots[0].active = w.g.players.weapons.shots[0].drawn = 0;
  }
  EXPECT_GE(lo, -0.1f);
  EXPECT_LE(hi, 0.1f);
  EXPECT_LT(lo, -0.05f);  // both sides are used
  EXPECT_GT(hi, 0.05f);
}

// The whole road: an enemy fires its slow shot at a drifting piece, the shot
// and the piece fly frame by frame, and the shot reaches the piece.
TEST(Aiming, AnEnemyShotLeadsADriftingPieceAndMeetsIt) {
  AimWindow w(0.6f);
  GameWindow& g = w.g;
  g.settings.style.startingJunk = 1;
  g.gfx.junkSpeedCap = 1;
  EnemyShip& e = w.Enemy();
  e.shipTargetChance = 0;
  e.aimSpread = 0;
  JunkPiece& j = w.AddJunk(5, 900, 250, -0.15f, 0.2f);
  EnemyFire(g, 0);
  const Shot& s = g.players.weapons.shots[0];
  ASSERT_TRUE(s.active);
  float closest = 1e9f;
  g.area.frameScale = 4;
  for (int f = 0; f < 500 && s.active; ++f) {
    UpdateShots(g);
    MoveJunk(g);
    closest = std::min(closest, std::hypot(s.x - j.x, s.y - j.y));
  }
  EXPECT_LT(closest, 4.0f);
}
