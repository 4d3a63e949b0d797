// Ship flight: thrust, turning, speed limit, edges, warp jumps, spawn safety.
#include <cmath>

#include "game/players/players.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// A window with the play area of a 1024x768 screen and one ship in play at the centre.
struct FlightWindow : TestWindow {
  FlightWindow() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    g.gfx.shipRadius = 10;
    GameStyle& st = g.settings.style;
    st.raceMode = 0;
    st.thrustStrength = 0.001f;
    st.maxShipSpeed = 0.5f;
    st.turnRate = 0.0035f;
    JoinPlayer(g, 0);
    ship().alive = -1;
    ship().warpTimer = -500;
  }
  Player& ship() { return g.players.players[0]; }
  void Frames(int n, float ms) {
    for (int i = 0; i < n; ++i) {
      g.area.frameScale = ms;
      UpdateShips(g);
    }
  }
};

TEST(Flight, ThrustUsesTheHeadingBeforeTheTurn) {
  FlightWindow w;
  w.ship().heading = 0;
  w.ship().thrusting = -1;
  w.ship().turningRight = -1;
  w.Frames(1, 10);
  EXPECT_FLOAT_EQ(w.ship().vx, 0);                 // pushed straight up, heading 0
  EXPECT_FLOAT_EQ(w.ship().vy, -0.001f * 10);
  EXPECT_FLOAT_EQ(w.ship().heading, 0.0035f * 10);  // then turned
  EXPECT_FLOAT_EQ(w.ship().y, w.g.area.playCentreY - 0.1f);
}

TEST(Flight, RightWinsWhenBothTurnKeysAreHeld) {
  FlightWindow w;
  w.ship().heading = 1;
  w.ship().turningLeft = w.ship().turningRight = -1;
  w.Frames(1, 100);
  EXPECT_NEAR(w.ship().heading, 1.35f, 1e-6);
  // Turning left past 0 wraps into [0, 2pi).
  w.ship().turningRight = 0;
  w.ship().heading = 0.1f;
  w.Frames(1, 100);
  EXPECT_NEAR(w.ship().heading, 0.1f - 0.35f + 6.2831855f, 1e-5);
}

TEST(Flight, SpeedIsLimited) {
  FlightWindow w;
  w.ship().heading = 3.14159265f / 4;
  w.ship().thrusting = -1;
  w.Frames(100, 16);
  float speed = std::sqrt(w.ship().vx * w.ship().vx + w.ship().vy * w.ship().vy);
  EXPECT_NEAR(speed, 0.5f, 1e-5);
  w.Frames(0, 0);
  w.Frames(1, 0);  // a zero-length frame moves nothing
  EXPECT_NEAR(std::sqrt(w.ship().vx * w.ship().vx + w.ship().vy * w.ship().vy), 0.5f, 1e-5);
}

TEST(Flight, EdgesWrapOrBounceWithAFlash) {
  {
    FlightWindow w;
    w.g.settings.style.wrapEdges = 0;
    w.ship().x = w.g.area.playRight - 1;
    w.ship().vx = 0.5f;
    w.Frames(1, 10);  // 4 pixels past the edge
    EXPECT_FLOAT_EQ(w.ship().x, w.g.area.playRight - 4);
    EXPECT_FLOAT_EQ(w.ship().vx, -0.5f);
    EXPECT_FLOAT_EQ(w.g.area.edgeFlashRight, 1);
    EXPECT_EQ(w.ship().wrapped, 0);
  }
  {
    FlightWindow w;
    w.g.settings.style.wrapEdges = -1;
    w.ship().y = w.g.area.playBottom - 1;
    w.ship().vy = 0.5f;
    w.Frames(1, 10);
    EXPECT_FLOAT_EQ(w.ship().y, w.g.area.playTop + 4);
    EXPECT_EQ(w.ship().wrapped, -1);
    EXPECT_FLOAT_EQ(w.g.area.edgeFlashBottom, 0);
    w.Frames(1, 10);
    EXPECT_EQ(w.ship().wrapped, 0);  // only for the frame of the jump
  }
}

TEST(Flight, WarpTiming) {
  FlightWindow w;
  w.ship().warpTimer = -499;
  WarpOut(w.g, 0);
  EXPECT_TRUE(w.ship().alive);  // only at exactly -500
  w.ship().warpTimer = -500;
  WarpOut(w.g, 0);
  EXPECT_FALSE(w.ship().alive);
  EXPECT_EQ(w.ship().warpTimer, 500);
  int frames = 0;
  while (!w.ship().alive && frames < 1000) {
    w.Frames(1, 16);
    ++frames;
  }
  EXPECT_EQ(frames, 32);  // 500 game ms in 16 ms frames
  // Away for 500 ms, then 500 ms of play before the next jump: 1000 ms apart.
  if (w.ship().alive) {
    EXPECT_EQ(w.ship().warpTimer, 0);
    w.Frames(31, 16);
    EXPECT_GT(w.ship().warpTimer, -500);
    w.Frames(1, 16);
    EXPECT_EQ(w.ship().warpTimer, -500);
  }
  // A very long frame ends a warp at once.
  FlightWindow v;
  WarpOut(v.g, 0);
  v.Frames(1, 600);
  EXPECT_EQ(v.ship().warpTimer, 0);
}

TEST(Flight, AboutOneWarpReturnInSevenEndsInDestruction) {
  FlightWindow w;
  w.g.settings.style.useHitPoints = 0;
  w.g.rng.fixedSeed = true;
  SeedRandom(w.g.rng, 12345);
  int destroyed = 0;
  const int warps = 2000;
  for (int i = 0; i < warps; ++i) {
    Player& s = w.ship();
    s.alive = -1;
    s.lives = 5;
    s.warpTimer = -500;
    WarpOut(w.g, 0);
    w.Frames(1, 500);
    if (!s.alive) ++destroyed;
  }
  EXPECT_NEAR(static_cast<double>(destroyed) / warps, 0.15, 0.025);
}

TEST(Flight, JunkHeadingForTheCentreDelaysTheRespawn) {
  FlightWindow w;
  Player& s = w.ship();
  s.alive = 0;
  s.lives = 3;
  s.respawnDelay = 0;
  s.warpTimer = 0;
  // A piece left of the centre drifting right straight at it.
  JunkPiece& j = w.g.world.junk[0];
  j.active = -1;
  j.radius = 20;
  j.x = w.g.area.playCentreX - 300;
  j.y = w.g.area.playCentreY;
  j.vx = 0.2f;
  j.vy = 0;
  j.boxLeft = j.x - 20, j.boxRight = j.x + 20, j.boxTop = j.y - 20, j.boxBottom = j.y + 20;
  w.Frames(1, 16);
  EXPECT_FALSE(s.alive);
  EXPECT_LT(s.respawnDelay, 0);
  // The same piece moving away does not block.
  j.vx = -0.2f;
  w.Frames(1, 16);
  EXPECT_TRUE(s.alive);
  EXPECT_FLOAT_EQ(s.x, w.g.area.playCentreX);
  // Blocked for good: placed anyway once 5000 ms have passed.
  FlightWindow v;
  Player& t = v.ship();
  t.alive = 0;
  t.lives = 3;
  v.g.world.junk[0] = j;
  v.g.world.junk[0].vx = 0.2f;
  int frames = 0;
  while (!t.alive && frames < 1000) {
    // Keep the piece where it is: it stays a threat.
    v.Frames(1, 100);
    ++frames;
  }
  EXPECT_EQ(frames, 51);  // the delay has to fall below -5000
}

TEST(Flight, LosingTheLastShipStartsTheGameOverCountdown) {
  FlightWindow w;
  w.g.settings.style.useHitPoints = 0;
  w.g.shell.gameOverCountdown = -1;
  w.ship().lives = 0;
  DamageShip(w.g, 0, -1, 10);
  EXPECT_EQ(w.ship().lives, -1);
  EXPECT_EQ(w.g.shell.gameOverCountdown, 5000);
  w.g.area.frameScale = 16;
  w.g.shell.gameOverCountdown = -1;
  UpdateShips(w.g);  // the out-of-lives ship is taken out
  EXPECT_FALSE(w.ship().joined);
  EXPECT_EQ(w.ship().lives, -2);
  EXPECT_EQ(w.g.shell.gameOverCountdown, 5000);
}

TEST(Flight, TogglePlayerLeavesAndJoinsAgain) {
  FlightWindow w;
  w.g.players.playersMask = 1;
  w.ship().score = 1234;
  TogglePlayer(w.g, 0);
  EXPECT_FALSE(w.ship().joined);
  EXPECT_EQ(w.g.players.playersMask, 0);
  TogglePlayer(w.g, 0);
  EXPECT_TRUE(w.ship().joined);
  EXPECT_EQ(w.ship().score, 0);
  EXPECT_EQ(w.ship().lives, w.g.settings.style.startLives);
  EXPECT_EQ(w.g.players.playersMask, 1);
}

TEST(Flight, LeavingDuringAWarpAndJoiningAgainIsAFreshStart) {
  FlightWindow w;
  JoinPlayer(w.g, 1);  // stays in the game, so leaving does not end it
  w.g.players.playersMask = 3;
  WarpOut(w.g, 0);
  TogglePlayer(w.g, 0);
  TogglePlayer(w.g, 0);
  w.Frames(1, 16);
  // Placed at the centre like any new ship, not brought back from the old warp.
  EXPECT_TRUE(w.ship().alive);
  EXPECT_EQ(w.ship().x, w.g.area.playCentreX);
  EXPECT_EQ(w.ship().y, w.g.area.playCentreY);
  EXPECT_LE(w.ship().warpTimer, 0);
  EXPECT_EQ(w.ship().lives, w.g.settings.style.startLives);
}

}  // namespace
