// Shots: creation, damage, flight (fixed step, attached, steered, accelerating), edges, drawing and their end.
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

constexpr float kPi = 3.1415927f;

// A 1024x768 play area, player 0 in play at the centre carrying a gun of type 0.
struct Range : TestWindow {
  int16_t gun = -1;
  Range() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    InitTextSlotNumbers(g);
    BuildRainbowPalette(g);
    g.gfx.shipRadius = 10;
    GameStyle& st = g.settings.style;
    st.raceMode = 0;
    st.useHitPoints = -1;
    st.damageScale = 1;
    st.gravityOn = 0;
    g.players.weapons.lastWeaponType = kMaxWeaponTypes - 1;
    Type(0);
    JoinPlayer(g, 0);
    ship().alive = -1;
    ship().colour = 0x00FF00;
    gun = CreateWeapon(g, 0, 0, 0, 0, 0);
    GiveWeapon(g, 0, gun, false);
  }
  Player& ship() { return g.players.players[0]; }
  Shot& shot(int s) { return g.players.weapons.shots[s]; }
  Weapon& weapon(int i) { return g.players.weapons.weapons[i]; }
  // Weapon type and shot type n: a short line flying up at 0.5 px/ms.
  ShotType& Type(int n) {
    WeaponType& w = g.players.weapons.weaponTypes[n];
    w = WeaponType{};
    w.defined = -1;
    w.typeIndex = static_cast<int16_t>(n);
    w.maxShots = 50;
    w.fireInterval = 10;
    ShotType& s = g.players.weapons.shotTypes[n];
    s = ShotType{};
    s.outline[0] = {0, -4};
    s.outline[1] = {0, 4};
    s.outline[2] = {0, -4};
    s.lastPoint = 2;
    s.speed = 0.5f;
    s.maxSpeed = 5;
    s.reach = 2;
    s.lifetime = 10000;
    s.damage = 40;
    s.colour = 0x0000FF;
    s.typeIndex = static_cast<int16_t>(n);
    return s;
  }
  // A shot of type n fired by the gun, counted against it as a volley would.
  int16_t Fire(int n, float angle, float x, float y) {
    const int16_t s = CreateShot(g, gun, static_cast<int16_t>(n), angle, x, y, ship().vx, ship().vy);
    if (s >= 0) weapon(gun).liveShots += 1;
    return s;
  }
  void Frame(float ms) {
    g.area.frameScale = ms;
    UpdateShots(g);
  }
};

TEST(Shots, CreationSetsVelocityOwnerAndDamage) {
  Range r;
  r.g.players.weapons.shotTypes[0].inheritVelocity = -1;
  r.ship().vx = 0.25f;
  const int16_t s = r.Fire(0, kPi / 2, 100, 200);  // to the right, plus the ship's velocity
  ASSERT_EQ(s, 0);
  EXPECT_FLOAT_EQ(r.shot(s).vx, 0.75f);
  EXPECT_NEAR(r.shot(s).vy, 0, 1e-6);
  EXPECT_EQ(r.shot(s).owner, 0);
  EXPECT_EQ(r.shot(s).ownerWeapon, r.gun);
  EXPECT_FLOAT_EQ(r.shot(s).prevX, 100);
  EXPECT_FLOAT_EQ(r.shot(s).damage, 40);
  // An enemy shot has no owner and never inherits a velocity.
  const int16_t e = CreateShot(r.g, -1, 0, kPi / 2, 100, 200, 0.25f, 0);
  EXPECT_EQ(r.shot(e).owner, -1);
  EXPECT_EQ(r.shot(e).ownerWeapon, -1);
  EXPECT_FLOAT_EQ(r.shot(e).vx, 0.5f);

  // Damage: the GameStyle's scale and the owner's damage boost.
  struct Case {
    bool hitPoints;
    float scale;
    bool boost;
    float expected;
  };
  const Case cases[] = {{true, 1, false, 40}, {true, 0.5f, false, 20}, {true, 0.5f, true, 60}, {false, 0.5f, true, 40}};
  for (const Case& c : cases) {
    Range t;
    t.g.settings.style.useHitPoints = c.hitPoints ? -1 : 0;
    t.g.settings.style.damageScale = c.scale;
    if (c.boost) {
      WeaponType& item = t.g.players.weapons.weaponTypes[1];
      t.Type(1);
      item.slot = kSlotItem;
      item.kind = kKindDamageBoost;
      item.factor = 3;
      GiveWeapon(t.g, 0, CreateWeapon(t.g, 1, 0, 0, 0, 0), false);
      t.g.area.frameScale = 10;
      UpdateWeapons(t.g);
    }
    EXPECT_FLOAT_EQ(t.shot(t.Fire(0, 0, 100, 100)).damage, c.expected) << c.scale << " " << c.boost;
  }
  // Random damage lies between half and one and a half times the damage, mostly near it.
  r.g.players.weapons.shotTypes[0].randomDamage = -1;
  float sum = 0, low = 1e9f, high = 0;
  for (int k = 0; k < 400; ++k) {
    const int16_t x = CreateShot(r.g, -1, 0, 0, 10, 10, 0, 0);
    const float d = r.shot(x).damage;
    sum += d, low = std::min(low, d), high = std::max(high, d);
    r.shot(x).active = 0;
  }
  EXPECT_GE(low, 20);
  EXPECT_LE(high, 60);
  EXPECT_NEAR(sum / 400, 40, 2);
  EXPECT_LT(high - low, 40);
  EXPECT_GT(high - low, 20);
}

TEST(Shots, AllSlotsTakenMeansNoShot) {
  Range r;
  for (int k = 0; k < kMaxShots; ++k) ASSERT_EQ(CreateShot(r.g, -1, 0, 0, 10, 10, 0, 0), k);
  EXPECT_EQ(CreateShot(r.g, -1, 0, 0, 10, 10, 0, 0), -1);
  // A slot whose outline is still on screen is not reused before it is erased.
  r.shot(7).active = 0;
  r.shot(7).drawn = -1;
  EXPECT_EQ(CreateShot(r.g, -1, 0, 0, 10, 10, 0, 0), -1);
  r.shot(7).drawn = 0;
  EXPECT_EQ(CreateShot(r.g, -1, -5, 0, 10, 10, 0, 0), -1);  // no such type
  EXPECT_EQ(CreateShot(r.g, -1, kMaxWeaponTypes, 0, 10, 10, 0, 0), -1);
  EXPECT_EQ(CreateShot(r.g, -1, 0, 0, 10, 10, 0, 0), 7);
}

TEST(Shots, AFixedStepShotMovesItsSpeedEveryFrame) {
  for (float ms : {5.0f, 16.0f, 100.0f}) {
    Range r;
    ShotType& t = r.Type(1);
    t.reach = 0;
    t.speed = 30;
    t.maxSpeed = 30;
    const float startX = r.g.area.playRight - 40;
    const int16_t s = r.Fire(1, kPi / 2, startX, 300);
    r.Frame(ms);
    EXPECT_NEAR(r.shot(s).x, startX + 30, 1e-3) << ms;
    EXPECT_NEAR(r.shot(s).y, 300, 1e-3) << ms;
    r.Frame(ms);  // past the right edge: no wrap, no bounce for a fixed-step shot
    EXPECT_NEAR(r.shot(s).x, startX + 60, 1e-3) << ms;
    EXPECT_FLOAT_EQ(r.shot(s).prevX, startX + 30);
  }
}

TEST(Shots, AttachedAndSteeredShotsFollowTheirShip) {
  Range r;
  ShotType& t = r.Type(1);
  t.attached = -1;
  t.steered = -1;
  const int16_t s = r.Fire(1, 0, r.ship().x, r.ship().y);
  r.ship().x += 50;
  r.ship().y -= 20;
  r.ship().prevHeading = 0;
  r.ship().heading = kPi / 2;  // turned right by a quarter
  r.Frame(10);
  EXPECT_FLOAT_EQ(r.shot(s).angle, kPi / 2);
  EXPECT_NEAR(r.shot(s).vx, 0.5f, 1e-6);  // the same speed, the new direction
  EXPECT_NEAR(r.shot(s).vy, 0, 1e-6);
  // It sits on the ship's centre and then moves one frame along.
  EXPECT_NEAR(r.shot(s).x, r.ship().x + 5, 1e-4);
  EXPECT_NEAR(r.shot(s).y, r.ship().y, 1e-4);
  EXPECT_FLOAT_EQ(r.shot(s).prevX, r.ship().x - 50);
}

TEST(Shots, AccelerationIsAddedOncePerFrameUpToTheSpeedLimit) {
  Range r;
  ShotType& t = r.Type(1);
  t.acceleration = 0.1f;
  t.speed = 0.2f;
  t.maxSpeed = 0.5f;
  const int16_t s = r.Fire(1, kPi, 500, 100);  // straight down
  const float expected[] = {0.3f, 0.4f, 0.5f, 0.5f};
  float ms = 4;
  for (float v : expected) {
    const float y = r.shot(s).y;
    r.Frame(ms);
    EXPECT_NEAR(r.shot(s).vy, v, 1e-5);
    EXPECT_NEAR(r.shot(s).y - y, v * ms, 1e-3);
    ms *= 2;  // longer frames add no more
  }
}

TEST(Shots, EdgesWrapWithTheHitSegmentOrBounceWithAFlash) {
  Range r;
  const PlayArea& a = r.g.area;
  r.g.settings.style.wrapEdges = -1;
  const int16_t s = r.Fire(0, kPi / 2, a.playRight - 2, 300);
  r.Frame(10);  // 5 px to the right: 3 px beyond the edge
  EXPECT_NEAR(r.shot(s).x, a.playLeft + 3, 1e-3);
  EXPECT_NEAR(r.shot(s).prevX, a.playLeft - 2, 1e-3);  // the segment starts just off the left edge

  struct Case {
    float angle, x, y;
    float* flash;
  };
  Range b;
  PlayArea& ba = b.g.area;
  b.g.settings.style.wrapEdges = 0;
  const Case cases[] = {{kPi / 2, ba.playRight - 2, 300, &ba.edgeFlashRight},
                        {3 * kPi / 2, ba.playLeft + 2, 300, &ba.edgeFlashLeft},
                        {kPi, 500, ba.playBottom - 2, &ba.edgeFlashBottom},
                        {0, 500, ba.playTop + 2, &ba.edgeFlashTop}};
  for (const Case& c : cases) {
    ba.edgeFlashLeft = ba.edgeFlashRight = ba.edgeFlashTop = ba.edgeFlashBottom = 0;
    const int16_t k = b.Fire(0, c.angle, c.x, c.y);
    const float vx = b.shot(k).vx, vy = b.shot(k).vy;
    b.Frame(10);
    EXPECT_FLOAT_EQ(*c.flash, 1) << c.angle;
    EXPECT_NEAR(b.shot(k).vx, vx == 0 ? 0 : -vx, 1e-6) << c.angle;
    EXPECT_NEAR(b.shot(k).vy, std::fabs(vx) > 0.1f ? vy : -vy, 1e-6) << c.angle;
    // Mirrored three pixels back inside (one from where it started), its outline turned the new way.
    EXPECT_NEAR(std::fabs(b.shot(k).x - c.x) + std::fabs(b.shot(k).y - c.y), 1, 1e-3) << c.angle;
    EXPECT_NEAR(std::sin(b.shot(k).angle), -std::sin(c.angle), 1e-5) << c.angle;
    EXPECT_NEAR(std::cos(b.shot(k).angle), -std::cos(c.angle), 1e-5) << c.angle;
    EndShot(b.g, k, false);
  }
}

TEST(Shots, OutlinesAreDrawnInTheirColourAndErasedOnceTheShotEnds) {
  struct Case {
    bool shipColour;
    bool enemy;
    uint32_t colour;
  };
  const Case cases[] = {{true, false, 0x00FF00}, {true, true, 0x0000FF}, {false, false, 0x0000FF}};
  for (const Case& c : cases) {
    Range r;
    r.g.settings.style.bulletsShipColor = c.shipColour ? -1 : 0;
    r.g.players.weapons.shotTypes[0].lifetime = 15;
    const int16_t s = c.enemy ? CreateShot(r.g, -1, 0, 0, 400, 300, 0, 0) : r.Fire(0, 0, 400, 300);
    r.Frame(10);  // drawn from (400, 291) down towards (400, 299), the closing line left out
    const Canvas& canvas = r.platform->canvas;
    EXPECT_EQ(GetCanvasPixel(canvas, 400, 292), c.colour);
    r.Frame(10);  // expires after drawing
    EXPECT_FALSE(r.shot(s).active);
    EXPECT_TRUE(r.shot(s).drawn);
    r.Frame(10);
    EXPECT_EQ(GetCanvasPixel(canvas, 400, 292), 0u);
    EXPECT_EQ(GetCanvasPixel(canvas, 400, 287), 0u);
    EXPECT_FALSE(r.shot(s).drawn);
  }
}

TEST(ShotEnds, ARingOfChildrenGoesOutInTheShotTypesOwnDirections) {
  Range r;
  r.g.players.weapons.shotTypes[0].childType = 3;
  for (int k = 0; k < 4; ++k) r.g.players.weapons.weaponTypes[0].shotAngles[k] = k * kPi / 2;
  r.Type(3);
  r.g.players.weapons.weaponTypes[3].lastShot = 3;
  const int16_t s = r.Fire(0, 1.0f, 300, 300);  // its own flight direction does not matter
  ASSERT_EQ(r.weapon(r.gun).liveShots, 1);
  EndShot(r.g, s, false);
  EXPECT_EQ(r.weapon(r.gun).liveShots, 0);
  EXPECT_TRUE(r.shot(s).isChild);  // never drawn, its slot went to the first child
  const float directions[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  int children = 0;
  for (int k = 0; k < kMaxShots; ++k) {
    const Shot& c = r.shot(k);
    if (!c.active) continue;
    ASSERT_LT(children, 4);
    EXPECT_TRUE(c.isChild);
    EXPECT_EQ(c.typeIndex, 3);
    EXPECT_EQ(c.owner, 0);
    EXPECT_FLOAT_EQ(c.x, 300);
    EXPECT_NEAR(c.vx, 0.5f * directions[children][0], 1e-6);
    EXPECT_NEAR(c.vy, 0.5f * directions[children][1], 1e-6);
    ++children;
  }
  EXPECT_EQ(children, 4);
  // Children are not counted against the gun and release no children of their own.
  r.g.players.weapons.shotTypes[3].childType = 3;
  r.weapon(r.gun).liveShots = 1;
  for (int k = 0; k < kMaxShots; ++k)
    if (r.shot(k).active) EndShot(r.g, k, true);
  int left = 0;
  for (const Shot& c : r.g.players.weapons.shots) left += c.active ? 1 : 0;
  EXPECT_EQ(left, 0);
  EXPECT_EQ(r.weapon(r.gun).liveShots, 1);
}

TEST(ShotEnds, ExplosionsOnAHitOrAtTheEndOfTheLifetime) {
  struct Case {
    bool onHit, onExpiry, hit, explodes;
  };
  const Case cases[] = {{true, false, true, true},   {true, false, false, false}, {false, true, false, true},
                        {false, true, true, false},  {true, true, true, true},    {false, false, true, false}};
  for (const Case& c : cases) {
    Range r;
    ShotType& t = r.g.players.weapons.shotTypes[0];
    t.explodeOnHit = c.onHit ? -1 : 0;
    t.explodeOnExpiry = c.onExpiry ? -1 : 0;
    t.explosionKind = 9;
    t.explosionSize = 0.5f;
    EndShot(r.g, r.Fire(0, 0, 300, 200), c.hit);
    int found = 0;
    for (const Explosion& e : r.g.world.explosions.explosions) {
      if (!e.active) continue;
      ++found;
      EXPECT_EQ(e.kind, 9);
      EXPECT_EQ(e.owner, 0);
      EXPECT_FLOAT_EQ(e.x, 300);
      EXPECT_FLOAT_EQ(e.scale, 0.5f);
    }
    EXPECT_EQ(found, c.explodes ? 1 : 0) << c.onHit << c.onExpiry << c.hit;
  }
}

TEST(ShotEnds, PiercingShotsFlyOnAndReleaseNoChildren) {
  Range r;
  r.g.players.weapons.shotTypes[0].childType = 0;
  r.ship().piercing = -1;
  const int16_t s = r.Fire(0, 0, 300, 300);
  EXPECT_TRUE(r.shot(s).piercing);
  EndShot(r.g, s, true);
  EXPECT_TRUE(r.shot(s).active);
  EXPECT_EQ(r.weapon(r.gun).liveShots, 1);
  // Its lifetime still ends it, without children.
  r.shot(s).timeLeft = 5;
  r.Frame(10);
  EXPECT_FALSE(r.shot(s).active);
  EXPECT_EQ(r.weapon(r.gun).liveShots, 0);
  for (const Shot& c : r.g.players.weapons.shots) EXPECT_FALSE(c.active);
  // The flag is the owner's at firing time.
  r.ship().piercing = 0;
  EXPECT_FALSE(r.shot(r.Fire(0, 0, 300, 300)).piercing);
}

TEST(ShotEnds, ShotsOfAReleasedWeaponNoLongerCountAgainstIt) {
  Range r;
  const int16_t s = r.Fire(0, 0, 300, 300);
  ReleaseWeapon(r.g, r.gun);
  EXPECT_TRUE(r.shot(s).detached);
  // The slot is reused by a new gun before the old shot ends.
  const int16_t again = CreateWeapon(r.g, 0, 0, 0, 0, 0);
  ASSERT_EQ(again, r.gun);
  GiveWeapon(r.g, 0, again, false);
  r.Fire(0, 0, 300, 300);
  EndShot(r.g, s, false);
  EXPECT_EQ(r.weapon(again).liveShots, 1);
  // Ending a shot twice, or one that is not there, changes nothing.
  EndShot(r.g, s, true);
  EndShot(r.g, -1, true);
  EndShot(r.g, kMaxShots, true);
  EXPECT_EQ(r.weapon(again).liveShots, 1);
}

TEST(ShotEnds, ChildrenOfAShotOutlivingItsWeaponBelongToItsFirer) {
  Range r;
  r.g.players.weapons.shotTypes[0].childType = 3;
  r.Type(3);
  r.g.players.weapons.weaponTypes[3].lastShot = 1;
  JoinPlayer(r.g, 1);
  r.g.players.players[1].alive = -1;
  r.g.players.players[1].piercing = -1;  // the new holder's flags are not the children's
  const int16_t s = r.Fire(0, 0, 300, 300);
  ReleaseWeapon(r.g, r.gun);
  ASSERT_EQ(CreateWeapon(r.g, 0, 0, 0, 0, 0), r.gun);
  GiveWeapon(r.g, 1, r.gun, false);
  EndShot(r.g, s, false);
  int children = 0;
  for (const Shot& c : r.g.players.weapons.shots) {
    if (!c.active) continue;
    ++children;
    EXPECT_TRUE(c.isChild);
    EXPECT_EQ(c.owner, 0);
    EXPECT_FALSE(c.piercing);
  }
  EXPECT_EQ(children, 2);
}

TEST(ShotEnds, AVolleyFiresEveryAngleAroundTheHeading) {
  Range r;
  WeaponType& t = r.g.players.weapons.weaponTypes[0];
  t.lastShot = 2;
  t.shotAngles[0] = -kPi / 2;
  t.shotAngles[1] = 0;
  t.shotAngles[2] = kPi / 2;
  ReleaseWeapon(r.g, r.gun);
  r.gun = CreateWeapon(r.g, 0, 0, 0, 0, 0);
  GiveWeapon(r.g, 0, r.gun, false);
  r.ship().heading = kPi / 2;
  FireVolley(r.g, r.gun, 0);
  EXPECT_EQ(r.weapon(r.gun).liveShots, 3);
  const float angles[3] = {0, kPi / 2, kPi};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.shot(k).angle, angles[k], 1e-6) << k;
  // A spread of 0.2 rad scatters each shot by up to that much either way.
  for (Shot& s : r.g.players.weapons.shots) s.active = 0;
  r.weapon(r.gun).spread = 0.2f;
  r.weapon(r.gun).lastShot = 0;
  r.weapon(r.gun).shotAngles[0] = 0;
  float low = 10, high = -10;
  for (int k = 0; k < 100; ++k) {
    FireVolley(r.g, r.gun, 0);
    for (Shot& s : r.g.players.weapons.shots) {
      if (!s.active || s.angle < 1) continue;
      low = std::min(low, s.angle - kPi / 2), high = std::max(high, s.angle - kPi / 2);
      s.active = 0;
    }
  }
  EXPECT_GE(low, -0.2f);
  EXPECT_LE(high, 0.2f);
  EXPECT_LT(low, -0.1f);
  EXPECT_GT(high, 0.1f);
}

}  // namespace
