// Collisions: the geometry helpers, ship rams on junk, ship bumps, and shot hits.
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

constexpr float kQuarterTurn = 3.14159265f / 2;

// Ships with the triangle (0,-10) (8,8) (-8,8), one junk type: a square of half 20.
struct CollisionWindow : TestWindow {
  CollisionWindow() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    g.gfx.shipRadius = 10;
    g.gfx.shipBBox.points = {{0, -10}, {8, 8}, {-8, 8}, {0, -10}};
    g.gfx.shipBBox.last = 3;
    g.gfx.junkSpeedCap = 0.2f;
    GameStyle& st = g.settings.style;
    st.raceMode = 0;
    st.maxShipSpeed = 0.5f;
    st.useHitPoints = -1;
    st.simpleCollisions = 0;
    st.junkPickups = 0;
    st.maxJunk = kMaxJunk;
    JunkType t;
    const CanvasPoint square[5] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}};
    std::copy(square, square + 5, t.vertices);
    t.closeIndex = 4;
    t.radius = 20 * std::sqrt(2.0f) + 2;
    t.points = 25;
    t.hitPoints = 2;
    g.world.junkTypes.push_back(t);
    g.world.lastJunkType = 0;
  }
  Player& Ship(int p, float x, float y, float heading = 0) {
    JoinPlayer(g, p);
    Player& s = g.players.players[p];
    s.alive = -1;
    s.x = x, s.y = y, s.heading = heading;
    s.boxLeft = x - 10, s.boxRight = x + 10, s.boxTop = y - 10, s.boxBottom = y + 10;
    s.hullReady = 0;
    return s;
  }
  // A shot that moved from (fromX, fromY) to (toX, toY) this frame, fired by the
  // weapon instance `weapon` (carried by player `owner`), or an enemy shot when weapon is -1.
  Shot& MakeShot(int i, int weapon, int owner, float fromX, float fromY, float toX, float toY, float damage = 20) {
    Weapons& ws = g.players.weapons;
    if (weapon >= 0) {
      ws.weapons[weapon].inUse = -1;
      ws.weapons[weapon].owner = static_cast<int16_t>(owner);
    }
    Shot& s = ws.shots[i];
    s = Shot{};
    s.active = -1;
    s.ownerWeapon = static_cast<int16_t>(weapon);
    s.owner = static_cast<int16_t>(weapon >= 0 ? owner : -1);
    s.prevX = fromX, s.prevY = fromY, s.x = toX, s.y = toY;
    s.vx = (toX - fromX) / 16, s.vy = (toY - fromY) / 16;
    s.angle = std::atan2(toX - fromX, fromY - toY);
    s.damage = damage;
    s.timeLeft = 1000;
    return s;
  }
  JunkPiece& Piece(int slot, float x, float y) {
    JunkPiece& j = g.world.junk[slot];
    const JunkType& t = g.world.junkTypes[0];
    j = JunkPiece{};
    j.active = -1;
    j.closeIndex = t.closeIndex;
    std::copy(t.vertices, t.vertices + 5, j.modelPoints);
    j.radius = t.radius;
    j.hitPoints = t.hitPoints;
    j.x = x, j.y = y;
    SetJunkBox(j);
    PlaceJunkOutline(j);
    return j;
  }
};

}  // namespace

TEST(CollisionHelpers, SegmentMayTouchBoxRejectsOnlyOneSidedSegments) {
  const CollisionBox box{0, 10, 0, 10};
  const struct {
    float ax, ay, bx, by;
    bool expected;
    const char* what;
  } cases[] = {
      {5, 5, 50, 50, true, "an end inside"},
      {5, 0, 50, -50, true, "an end on the top edge counts as inside"},
      {-5, 0, 0, 20, false, "both left (x <= left)"},
      {10, -5, 30, 20, false, "both right (x >= right)"},
      {-5, -1, 20, -3, false, "both above"},
      {-5, 11, 20, 30, false, "both below"},
      {-10, 5, 20, 5, true, "straight through"},
      {-10, 5, 5, -10, true, "past the corner: not rejected by the quick test"},
      {std::nanf(""), 5, 50, 50, true, "an end that is not a number is beyond no side"},
  };
  for (const auto& c : cases) EXPECT_EQ(SegmentMayTouchBox(c.ax, c.ay, c.bx, c.by, box), c.expected) << c.what;
}

TEST(CollisionHelpers, HullTurnsWithTheHeadingAndOnlyCrossingEdgesCollide) {
  CollisionWindow t;
  Player& s = t.Ship(0, 100, 100, kQuarterTurn);
  ComputeHull(t.g, 0);
  EXPECT_TRUE(s.hullReady);
  EXPECT_NEAR(s.hullPoints[0].x, 110, 1e-4);  // the nose points right
  EXPECT_NEAR(s.hullPoints[0].y, 100, 1e-4);
  EXPECT_NEAR(s.hullPoints[1].x, 92, 1e-4);
  EXPECT_NEAR(s.hullPoints[1].y, 108, 1e-4);
  // A square around the whole triangle: no edge crosses, so no collision.
  const CanvasPoint around[5] = {{80, 80}, {120, 80}, {120, 120}, {80, 120}, {80, 80}};
  EXPECT_FALSE(OutlineCrossesHull(around, 4, s));
  const CanvasPoint through[5] = {{105, 80}, {130, 80}, {130, 120}, {105, 120}, {105, 80}};
  EXPECT_TRUE(OutlineCrossesHull(through, 4, s));
  // Hulls: one ship inside another's triangle does not cross; overlapping ones do.
  Player& o = t.Ship(1, 100, 100, kQuarterTurn);
  ComputeHull(t.g, 1);
  EXPECT_FALSE(HullsCross(s, o));  // identical: edges only meet at corners or overlap
  o.x = 104;
  ComputeHull(t.g, 1);
  EXPECT_TRUE(HullsCross(s, o));
}

TEST(CollideShips, RamDamagesBothAndThrowsThemApart) {
  for (bool race : {false, true}) {
    CollisionWindow t;
    t.g.settings.style.raceMode = race ? -1 : 0;
    Player& s = t.Ship(0, 305, 300);
    s.vx = 0.3f;
    JunkPiece& j = t.Piece(5, 320, 300);
    j.vx = -0.1f;
    CollideShips(t.g);
    // rs = |0.3 - -0.1| / 0.5 = 0.8. Piece damage 100 x 0.8 = 80 breaks the 2-hit-point piece.
    EXPECT_FALSE(j.active);
    EXPECT_EQ(s.score, 25);  // the rammer scores the piece
    // Ship damage (10..20) x 2 x 0.8: raised to 50 in a normal game, divided by 5 in a race.
    if (race) {
      EXPECT_GE(s.health, 100 - 6.4f);
      EXPECT_LE(s.health, 100 - 3.2f);
    } else {
      EXPECT_FLOAT_EQ(s.health, 50);
    }
    EXPECT_TRUE(s.alive);
    // Along the line between the centres: the ship takes the piece's speed, the
    // piece is thrown back with hitPoints x shipSpeed / 20.
    EXPECT_NEAR(s.vx, -0.1f, 1e-6);
    EXPECT_NEAR(s.vy, 0, 1e-6);
    EXPECT_NEAR(j.vx, 2 * 0.3f / 20, 1e-6);
  }
}

TEST(CollideShips, WithoutHitPointsARamDestroysTheShip) {
  CollisionWindow t;
  t.g.settings.style.useHitPoints = 0;
  Player& s = t.Ship(0, 305, 300);
  s.lives = 3;
  t.Piece(0, 320, 300);
  CollideShips(t.g);
  EXPECT_FALSE(s.alive);
  EXPECT_EQ(s.lives, 2);
  EXPECT_FALSE(t.g.world.junk[0].active);
}

TEST(CollideShips, OneRamPerFrameAndNoneForGhosts) {
  CollisionWindow t;
  Player& a = t.Ship(0, 305, 300);
  Player& b = t.Ship(1, 605, 300);
  a.vx = b.vx = 0.3f;  // fast enough to break the pieces
  t.Piece(0, 320, 300);
  t.Piece(1, 620, 300);
  CollideShips(t.g);
  EXPECT_FALSE(t.g.world.junk[0].active);
  EXPECT_TRUE(t.g.world.junk[1].active);  // next frame
  EXPECT_FLOAT_EQ(b.health, 100);
  CollideShips(t.g);
  EXPECT_FALSE(t.g.world.junk[1].active);
  EXPECT_FLOAT_EQ(a.health, 50);
  EXPECT_FLOAT_EQ(b.health, 50);

  CollisionWindow u;
  Player& ghost = u.Ship(0, 305, 300);
  ghost.ghost = -1;
  ghost.vx = 0.3f;
  u.Piece(0, 320, 300);
  CollideShips(u.g);
  EXPECT_TRUE(u.g.world.junk[0].active);
  EXPECT_FLOAT_EQ(ghost.health, 100);
}

// A ship held while its pad is out is out of reach: junk, another ship, a
// shot and a blast all pass it by; the same ship back in play is hit by each.
TEST(CollideShips, AHeldShipIsOutOfReach) {
  for (bool held : {true, false}) {
    CollisionWindow t;
    t.g.settings.style.bulletsDamagePlayers = -1;
    Player& s = t.Ship(0, 305, 300);
    s.padDisconnected = held ? -1 : 0;
    s.vx = 0.3f;  // fast enough to break the piece
    t.Piece(0, 320, 300);
    CollideShips(t.g);
    EXPECT_EQ(t.g.world.junk[0].active != 0, held);
    EXPECT_EQ(s.health < 100, !held);

    CollisionWindow u;
    Player& a = u.Ship(0, 300, 300);
    a.padDisconnected = held ? -1 : 0;
    Player& b = u.Ship(1, 304, 300);
    b.vx = 0.3f;
    CollideShips(u.g);
    EXPECT_EQ(a.vx == 0, held) << "bumped";
    EXPECT_EQ(b.vx == 0.3f, held);

    CollisionWindow v;
    v.Ship(0, 100, 100);
    Player& target = v.Ship(1, 500, 300);
    target.padDisconnected = held ? -1 : 0;
    v.MakeShot(0, -1, -1, 450, 300, 560, 300, 30);
    EXPECT_EQ(ShotHitTest(v.g, 0), !held);
    EXPECT_EQ(target.health < 100, !held);

    CollisionWindow w;
    Player& near = w.Ship(0, 300, 300);
    near.padDisconnected = held ? -1 : 0;
    Explosion& e = w.g.world.explosions.explosions[0];
    e.active = -1;
    e.x = 310, e.y = 300, e.radius = 50, e.scale = 1, e.frameDamage = 40;
    ExplosionBlast(w.g, 0);
    EXPECT_EQ(near.health < 100, !held);
  }
}

TEST(CollideShips, SimpleCollisionsRamOnOverlappingBoxes) {
  for (bool simple : {false, true}) {
    CollisionWindow t;
    t.g.settings.style.simpleCollisions = simple ? -1 : 0;
    Player& s = t.Ship(0, 300, 300);
    t.Piece(0, 300 + 30, 300 - 30);  // boxes overlap at the corner; the outlines do not meet
    CollideShips(t.g);
    EXPECT_EQ(s.health == 50, simple);
  }
}

TEST(CollideShips, BumpExchangesVelocitiesAndSeparatesTheHulls) {
  CollisionWindow t;
  Player& a = t.Ship(0, 300, 300);
  Player& b = t.Ship(1, 306, 300);
  a.vx = 0.2f;
  b.vx = -0.1f, b.vy = 0.05f;
  CollideShips(t.g);
  EXPECT_FLOAT_EQ(b.vx, 0.2f * 0.99f);
  EXPECT_FLOAT_EQ(a.vx, -0.1f * 0.99f);
  EXPECT_FLOAT_EQ(a.vy, 0.05f * 0.99f);
  EXPECT_FALSE(HullsCross(a, b));
  EXPECT_LT(a.x, 300);  // pushed apart along the line between them
  EXPECT_GT(b.x, 306);
  EXPECT_FLOAT_EQ(a.y, 300);

  // The same spot always bumps, even though identical hulls do not cross; the
  // ships part in a random direction between down and right.
  CollisionWindow u;
  Player& c = u.Ship(0, 300.2f, 300.7f);
  Player& d = u.Ship(1, 300.2f, 300.7f);
  CollideShips(u.g);
  EXPECT_FALSE(HullsCross(c, d));
  EXPECT_GT(d.x, c.x);
  EXPECT_GT(d.y, c.y);

  // Ghosts and ships not in the game never bump.
  CollisionWindow v;
  Player& e = v.Ship(0, 300, 300);
  Player& f = v.Ship(1, 306, 300);
  f.ghost = -1;
  CollideShips(v.g);
  EXPECT_FLOAT_EQ(e.x, 300);
  f.ghost = 0;
  f.joined = 0;
  CollideShips(v.g);
  EXPECT_FLOAT_EQ(e.x, 300);
}

TEST(CollideShots, TheNearestCentreAmongCrossedPiecesIsHit) {
  for (bool rightwards : {true, false}) {
    CollisionWindow t;
    t.Ship(0, 100, 600);
    t.Piece(0, 300, 300);
    t.Piece(1, 360, 300);
    // Crosses both squares; the piece nearer the shot's current position is hit.
    if (rightwards)
      t.MakeShot(0, 0, 0, 250, 300, 400, 300, 50);
    else
      t.MakeShot(0, 0, 0, 400, 300, 250, 300, 50);
    CollideShots(t.g);
    EXPECT_EQ(t.g.world.junk[0].active == 0, !rightwards);
    EXPECT_EQ(t.g.world.junk[1].active == 0, rightwards);
    EXPECT_EQ(t.g.players.players[0].score, 25);
    EXPECT_FALSE(t.g.players.weapons.shots[0].active);
    EXPECT_TRUE(t.g.players.weapons.shots[0].hitTested);
  }
  // A segment that only passes near a piece hits nothing, and the shooter's own ship is never hit.
  CollisionWindow t;
  t.Ship(0, 300, 300);
  t.Piece(0, 300, 400);
  t.MakeShot(0, 0, 0, 250, 300, 350, 300);
  EXPECT_FALSE(ShotHitTest(t.g, 0));
  CollideShots(t.g);
  EXPECT_TRUE(t.g.players.weapons.shots[0].active);
  EXPECT_FLOAT_EQ(t.g.players.players[0].health, 100);
}

TEST(CollideShots, ShipHitsFollowTheDamageAndTeammateRules) {
  const struct {
    bool damagePlayers, hitTeammates, sameTeam, enemyShot;
    bool stopped;
    float health;
    const char* what;
  } cases[] = {
      {true, true, true, false, true, 70, "teammates may be hit"},
      {true, false, true, false, false, 100, "a teammate's shot flies through"},
      {true, false, false, false, true, 70, "an opponent is hit"},
      {false, true, false, false, true, 100, "no damage to players, but the shot stops"},
      {false, true, false, true, true, 70, "enemy shots always damage"},
  };
  for (const auto& c : cases) {
    CollisionWindow t;
    GameStyle& st = t.g.settings.style;
    st.bulletsDamagePlayers = c.damagePlayers ? -1 : 0;
    st.bulletsHitTeammates = c.hitTeammates ? -1 : 0;
    t.Ship(0, 100, 100).team = 0;
    Player& target = t.Ship(1, 500, 300);
    target.team = c.sameTeam ? 0 : 1;
    t.MakeShot(0, c.enemyShot ? -1 : 3, 0, 450, 300, 560, 300, 30);
    EXPECT_EQ(ShotHitTest(t.g, 0), c.stopped) << c.what;
    EXPECT_FLOAT_EQ(target.health, c.health) << c.what;
    EXPECT_GT(target.vx, 0) << c.what << ": pushed in every case";
  }
  // A ghost is not there for shots.
  CollisionWindow t;
  t.Ship(1, 500, 300).ghost = -1;
  t.MakeShot(0, -1, -1, 450, 300, 560, 300);
  EXPECT_FALSE(ShotHitTest(t.g, 0));
}

TEST(CollideShots, AnOffCentreHitTurnsAndPushesTheShip) {
  CollisionWindow t;
  Player& s = t.Ship(1, 500, 300);
  t.MakeShot(0, -1, -1, 450, 304, 560, 304, 20);  // 4 pixels below the centre, moving right
  EXPECT_TRUE(ShotHitTest(t.g, 0));
  // The line enters the 10-pixel circle h = sqrt(100 - 16) before the chord through the centre.
  const float h = std::sqrt(84.0f);
  EXPECT_NEAR(s.heading, std::atan(4 / h), 1e-5);
  const float push = 0.5f * 20 / 100;
  const float len = std::sqrt(h * h + 16);
  EXPECT_NEAR(s.vx, h / len * push, 1e-5);
  EXPECT_NEAR(s.vy, -4 / len * push, 1e-5);
  EXPECT_FLOAT_EQ(s.health, 80);
}

TEST(CollideShots, AnAttachedShotShovesJunkInsteadOfHittingIt) {
  CollisionWindow t;
  Player& s = t.Ship(0, 300, 300);
  s.vx = 0.1f;
  JunkPiece& j = t.Piece(0, 340, 300);
  j.vx = 0.05f;
  Shot& shot = t.MakeShot(0, 0, 0, 310, 300, 330, 300);
  shot.attached = -1;
  shot.vx = 0.3f;
  CollideShots(t.g);
  EXPECT_TRUE(j.active);
  EXPECT_TRUE(shot.active);
  EXPECT_NEAR(s.vx, 0.05f, 1e-6);
  EXPECT_NEAR(j.vx, t.g.gfx.junkSpeedCap, 1e-6);  // 0.35 cut to the cap
  EXPECT_FLOAT_EQ(s.health, 100);
}

TEST(CollideShots, ShotsThatHitShotsEndThem) {
  CollisionWindow t;
  Shot& a = t.MakeShot(0, 0, 0, 250, 300, 350, 300);
  Shot& b = t.MakeShot(1, -1, -1, 300, 320, 300, 280);
  EXPECT_FALSE(ShotHitTest(t.g, 0));  // not a shot-hitting type
  a.hitsShots = -1;
  CollideShots(t.g);
  EXPECT_FALSE(a.active);
  EXPECT_FALSE(b.active);
}

// The firer's weapon instance is released while its shot is in flight, and the
// slot is taken again (a floating pickup, or a gun in another player's hands)
// before the shot hits. The shot still belongs to the player who fired it.
TEST(CollideShots, AShotOutlivingItsWeaponStillBelongsToItsFirer) {
  enum class Aim { Junk, NewHolder, Firer };
  const struct {
    int nextHolder;  // -1: the slot becomes a floating pickup
    Aim aim;
    bool hit;
    int firerScore, holderScore;
    const char* what;
  } cases[] = {
      {-1, Aim::Junk, true, 25, 0, "the junk piece scores for the firer, not for nobody"},
      {1, Aim::Junk, true, 25, 0, "the junk piece scores for the firer, not for the new holder"},
      {1, Aim::NewHolder, true, 500, 0, "the new holder of the slot is not spared; the kill is the firer's"},
      {1, Aim::Firer, false, 0, 0, "the firer is still spared by its own shot"},
  };
  for (const auto& c : cases) {
    CollisionWindow t;
    InitTextSlotNumbers(t.g);
    GameStyle& st = t.g.settings.style;
    st.useHitPoints = 0;
    st.bulletsDamagePlayers = -1;
    st.playerKillScore = 500;
    Weapons& ws = t.g.players.weapons;
    ws.lastWeaponType = 0;
    ws.weaponTypes[0].defined = -1;
    Player& firer = t.Ship(0, 700, 600);
    firer.team = 0;
    Player& holder = t.Ship(1, 500, 200);
    holder.team = 1;
    const int16_t gun = CreateWeapon(t.g, 0, 0, 0, 0, 0);
    GiveWeapon(t.g, 0, gun, false);
    const int16_t s = CreateShot(t.g, gun, 0, 0, 0, 0, 0, 0);
    ASSERT_GE(s, 0);
    ReleaseWeapon(t.g, gun);
    ASSERT_EQ(CreateWeapon(t.g, 0, 0, 0, 0, 0), gun) << c.what;
    if (c.nextHolder >= 0) GiveWeapon(t.g, c.nextHolder, gun, false);

    float y = 300;
    if (c.aim == Aim::Junk) t.Piece(0, 300, 300);
    float x = 300;
    if (c.aim == Aim::NewHolder) x = holder.x, y = holder.y;
    if (c.aim == Aim::Firer) x = firer.x, y = firer.y;
    Shot& shot = ws.shots[s];
    shot.prevX = x - 50, shot.prevY = y, shot.x = x + 60, shot.y = y;
    shot.vx = 110.0f / 16, shot.vy = 0;
    shot.angle = kQuarterTurn;
    EXPECT_EQ(ShotHitTest(t.g, s), c.hit) << c.what;
    EXPECT_EQ(firer.score, c.firerScore) << c.what;
    EXPECT_EQ(holder.score, c.holderScore) << c.what;
    EXPECT_EQ(firer.junkKills, c.aim == Aim::Junk ? 1 : 0) << c.what;
    EXPECT_TRUE(firer.alive) << c.what;
    EXPECT_EQ(holder.alive != 0, c.aim != Aim::NewHolder) << c.what;
  }
}
