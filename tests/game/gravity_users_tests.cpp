// Gravity as its users feel it: each mover's own bounds test, and a whole game
// under a gravity GameStyle bending ships and junk towards the well.
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// A 1024x768 window whose gravity table pulls every cell 0.001 px/ms² to the
// right; player 0 in play at the centre with a gun of type 0.
struct PullWindow : TestWindow {
  int16_t gun = -1;
  PullWindow() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    InitTextSlotNumbers(g);
    BuildRainbowPalette(g);
    g.gfx.shipRadius = 10;
    g.gfx.junkSpeedCap = 0.4f;
    GameStyle& st = g.settings.style;
    st.gravityOn = -1;
    st.raceMode = 0;
    st.wrapEdges = 0;
    st.maxShipSpeed = 0.5f;
    st.startingJunk = 4;
    st.pickupStayTime = 1;
    SizeGravityTable(g.world.gravity, 1024, 768);
    std::fill(g.world.gravity.gx.begin(), g.world.gravity.gx.end(), 0.001f);
    std::fill(g.world.gravity.gy.begin(), g.world.gravity.gy.end(), 0.0f);
    g.players.weapons.lastWeaponType = kMaxWeaponTypes - 1;
    WeaponType& w = g.players.weapons.weaponTypes[0];
    w.defined = -1;
    w.maxShots = 50;
    w.pickupLife = 10000;
    w.pickupRadius = 10;
    w.lastPoint = 0;
    ShotType& s = g.players.weapons.shotTypes[0];
    s.speed = 0.5f;
    s.maxSpeed = 5;
    s.reach = 2;
    s.lifetime = 10000;
    s.lastPoint = 1;
    JoinPlayer(g, 0);
    ship().alive = -1;
    ship().warpTimer = -500;
    gun = CreateWeapon(g, 0, 0, 0, 0, 0);
    GiveWeapon(g, 0, gun, false);
    g.area.frameScale = 10;
  }
  Player& ship() { return g.players.players[0]; }
};

// How far right one 10 ms frame pushed each mover placed at (x, 384).
float JunkPull(float x) {
  PullWindow w;
  JunkPiece& j = w.g.world.junk[0];
  j.active = -1;
  j.x = x, j.y = 384, j.radius = 5;
  MoveJunk(w.g);
  return std::fabs(j.vx);
}

float ShotPull(float x) {
  PullWindow w;
  const int16_t s = CreateShot(w.g, w.gun, 0, 0, x, 384, 0, 0);  // flying straight up
  EXPECT_GE(s, 0);
  UpdateShots(w.g);
  return std::fabs(w.g.players.weapons.shots[s].vx);
}

float PickupPull(float x) {
  PullWindow w;
  const int16_t p = CreateWeapon(w.g, 0, x, 384, 0, 0);
  EXPECT_GE(p, 0);
  UpdatePickup(w.g, p);
  return std::fabs(w.g.players.weapons.weapons[p].vx);
}

float ShipPull(float x) {
  PullWindow w;
  w.ship().x = x, w.ship().y = 384, w.ship().vx = w.ship().vy = 0;
  UpdateShips(w.g);
  return std::fabs(w.ship().vx);
}

// Junk and pickups never pull on column 0 (junk tests the rounded position,
// pickups the position itself); shots do, down to -0.5.
TEST(GravityUsers, EachMoverKeepsToItsOwnBounds) {
  const struct {
    const char* user;
    float (*pull)(float);
    float x;
    bool pulled;
  } cases[] = {
      {"junk", JunkPull, 0, false},          {"junk", JunkPull, 0.4f, false},    {"junk", JunkPull, 0.6f, true},
      {"junk", JunkPull, 1024, true},        {"junk", JunkPull, 1024.6f, false}, {"shot", ShotPull, 0, true},
      {"shot", ShotPull, -0.5f, true},       {"shot", ShotPull, -0.6f, false},   {"shot", ShotPull, 1024.4f, true},
      {"shot", ShotPull, 1024.6f, false},    {"pickup", PickupPull, 0, false},   {"pickup", PickupPull, 0.3f, true},
      {"pickup", PickupPull, 1024, true},    {"pickup", PickupPull, 1024.3f, false},
      {"ship", ShipPull, 512, true},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.pull(c.x), c.pulled ? 0.01f : 0, 1e-6) << c.user << " at x = " << c.x;
}

// Records, at every event pass of a whole run, where the junk and player 1 are
// and how fast they go.
struct MotionRecorder : HeadlessPlatform {
  GameWindow* g = nullptr;
  struct Mover {
    bool active = false, thrusting = false;
    float x = 0, y = 0, vx = 0, vy = 0;
  };
  std::vector<std::vector<Mover>> frames;  // movers 0..128 junk, 129 the ship
  bool PumpEvents() override {
    std::vector<Mover> now;
    for (const JunkPiece& j : g->world.junk) now.push_back({j.active != 0, false, j.x, j.y, j.vx, j.vy});
    const Player& p = g->players.players[0];
    now.push_back({p.alive != 0 && p.joined != 0, p.thrusting != 0, p.x, p.y, p.vx, p.vy});
    frames.push_back(now);
    return HeadlessPlatform::PumpEvents();
  }
};

struct Bending {
  int towardsWell = 0, elsewhere = 0;  // frames whose change of velocity points at the well, or not
};

// Compares each mover's change of velocity between passes with the direction to
// the well at the window centre, leaving out edge bounces and speed cuts.
Bending Bends(const MotionRecorder& rec, int first, int last, float speedCap) {
  Bending b;
  for (size_t f = 1; f < rec.frames.size(); ++f)
    for (int m = first; m <= last; ++m) {
      const MotionRecorder::Mover &was = rec.frames[f - 1][m], &is = rec.frames[f][m];
      if (!was.active || !is.active || was.thrusting || is.thrusting) continue;
      const float dvx = is.vx - was.vx, dvy = is.vy - was.vy, change = std::hypot(dvx, dvy);
      if (change == 0 || change > 0.05f || std::hypot(is.vx, is.vy) > speedCap * 0.999f) continue;
      const float tx = 960 - was.x, ty = 540 - was.y;
      const float cosine = (dvx * tx + dvy * ty) / (change * std::hypot(tx, ty));
      (cosine > 0.99f ? b.towardsWell : b.elsewhere) += 1;
    }
  return b;
}

// HeavyGravity as shipped: a game started from the title, player 1 thrusting
// away from the centre, then drifting. With gravity the paths of the junk and
// the ship bend towards the well; the same run without it bends nothing.
TEST(GravityUsers, AHeavyGravityGameBendsShipsAndJunkTowardsTheWell) {
  for (const bool gravity : {true, false}) {
    TestWindow t;
    t.folder.Write("zarvo.ini", "Default.Controls\r\nHeavyGravity.cfg\r\n1\r\n1\r\nFalse\r\nFalse\r\nFalse\r\n100\r\n0\r\n");
    if (!gravity) {
      std::string style = t.folder.Read("Configs/HeavyGravity.cfg");
      size_t at = 0;
      for (int line = 1; line < 94; ++line) at = style.find('\n', at) + 1;
      style.replace(at, style.find('\r', at) - at, "0");  // "Use Gravity"
      t.folder.Write("Configs/HeavyGravity.cfg", style);
    }
    MotionRecorder rec;
    std::string error;
    rec.Open(PlatformOptions{}, error);
    rec.g = &t.g;
    t.g.platform = &rec;
    ASSERT_TRUE(rec.ParseScript("30 press SPACE\n40 hold PERIOD 25\n50 hold X 8\n", error)) << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = 330;
    EXPECT_EQ(RunGameProgram(t.g), 0);
    ASSERT_EQ(t.g.settings.style.gravityOn != 0, gravity);
    ASSERT_EQ(t.g.world.gravity.gx.empty(), !gravity);
    const float cap = t.g.gfx.junkSpeedCap;
    const Bending junk = Bends(rec, 0, kMaxJunk - 1, cap), ship = Bends(rec, kMaxJunk, kMaxJunk, 1e9f);
    if (gravity) {
      EXPECT_GT(junk.towardsWell, 500);
      EXPECT_LT(junk.elsewhere, junk.towardsWell / 20);
      EXPECT_GT(ship.towardsWell, 100);
      EXPECT_LT(ship.elsewhere, ship.towardsWell / 20);
    } else {
      EXPECT_EQ(junk.towardsWell, 0);
      EXPECT_EQ(ship.towardsWell, 0);
    }
  }
}

}  // namespace

namespace {

// Every shipped gravity GameStyle builds its map without a box, pulls hard
// enough across the play area to bend paths, and plays differently from the others.
TEST(GravityContent, ShippedGravityStylesPullAcrossThePlayArea) {
  const char* styles[] = {"HeavyGravity.cfg", "TwinWells.cfg", "Downpull.cfg", "RingField.cfg"};
  std::vector<Gravity> maps;
  for (const char* name : styles) {
    TestWindow t(true, 1920, 1080);
    ComputePlayArea(t.g);
    for (Glyph& glyph : t.g.gfx.fontGlyphs) glyph = Glyph{4, {{0, 0}, {8, 0}, {8, 12}, {0, 12}, {0, 0}}, 10, 14};
    ListGameStyles(t.g, name);
    ReadGameStyle(t.g);
    SCOPED_TRACE(name);
    ASSERT_TRUE(t.g.settings.style.gravityOn);
    BuildGravityMap(t.g);
    EXPECT_TRUE(t.platform->messageBoxes.empty());
    const Gravity& m = t.g.world.gravity;
    double sum = 0, largest = 0;
    int cells = 0;
    for (int x = 100; x <= 1820; x += 20)
      for (int y = 100; y <= 980; y += 20, ++cells) {
        const size_t at = static_cast<size_t>(x) * (m.height + 1) + y;
        const double pull = std::hypot(double(m.gx[at]), double(m.gy[at]));
        sum += pull;
        largest = std::max(largest, pull);
      }
    EXPECT_GT(sum / cells, 2e-5);  // some 0.06 px/ms gained in 3 s: paths bend within a screen
    EXPECT_LT(largest, t.g.settings.style.thrustStrength);  // a ship can always climb out
    maps.push_back(m);
  }
  // Any two maps differ by more than 30 degrees or 30 % of strength over much of the field.
  for (size_t a = 0; a < maps.size(); ++a)
    for (size_t b = a + 1; b < maps.size(); ++b) {
      int differ = 0, cells = 0;
      for (int x = 100; x <= 1820; x += 20)
        for (int y = 100; y <= 980; y += 20, ++cells) {
          const size_t at = static_cast<size_t>(x) * 1081 + y;
          const double ax = maps[a].gx[at], ay = maps[a].gy[at], bx = maps[b].gx[at], by = maps[b].gy[at];
          const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
          const bool turned = la == 0 || lb == 0 || (ax * bx + ay * by) / (la * lb) < 0.866;
          differ += turned || std::fabs(la - lb) > 0.3 * std::max(la, lb);
        }
      EXPECT_GT(differ, cells / 5) << styles[a] << " and " << styles[b];
    }
}

}  // namespace
