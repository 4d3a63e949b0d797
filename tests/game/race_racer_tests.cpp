// Computer racers: legs, braking, steering, passing gates and getting stuck;
// and every shipped track raced to the end by four computer racers.
#include <cmath>

#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

constexpr float kPi = 3.1415927f;

std::string RallyIni() {
  return "Default.Controls\r\nRally.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n 0 \r\n";
}

// A window with a hand-made path: nodes on a square, a ship at rest.
struct PathWindow : TestWindow {
  PathWindow() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    GameStyle& st = g.settings.style;
    st.raceMode = -1;
    st.raceWeapons = 0;
    st.thrustStrength = 0.001f;
    st.maxShipSpeed = 0.5f;
    st.turnRate = 0.0035f;
    g.area.frameScale = 16;
  }
  // Node e: target (x, y); its gate a vertical line through it.
  void SetNodes(std::initializer_list<std::pair<float, float>> targets) {
    RaceState& r = g.race;
    int e = 0;
    for (auto [x, y] : targets) {
      PathNode& n = r.pathNodes[e++];
      n.tx = x, n.ty = y;
      n.gate = {x, y - 20, x, y + 20};
    }
    r.lastNode = static_cast<int16_t>(e - 1);
    PreparePath(g);
  }
  Player& Ship(float x, float y) {
    Player& s = g.players.players[1];
    s.joined = s.alive = -1;
    s.controlType = kControlRacer;
    s.x = s.prevX = x, s.y = s.prevY = y;
    s.vx = s.vy = 0;
    s.wrapped = 0;
    g.race.racers[1].isComputer = -1;
    return s;
  }
};

TEST(Racers, LegsPointBackAlongThePathAndTheLastNodeIsNeverATarget) {
  PathWindow w;
  w.SetNodes({{100, 100}, {300, 100}, {300, 400}, {999, 999}});
  const RaceState& r = w.g.race;
  EXPECT_EQ(FollowingNode(w.g, 2), 0);  // node 3 is read but skipped
  EXPECT_FLOAT_EQ(r.pathNodes[0].legX, -200);
  EXPECT_FLOAT_EQ(r.pathNodes[0].legLength, 200);
  EXPECT_FLOAT_EQ(r.pathNodes[0].legDirX, -2);
  EXPECT_FLOAT_EQ(r.pathNodes[1].legDirY, -2);
  EXPECT_FLOAT_EQ(r.pathNodes[2].legX, 200);  // back to node 0
  EXPECT_FLOAT_EQ(r.pathNodes[2].legY, 300);
}

TEST(Racers, BrakingTableCountsTheStepsToStop) {
  PathWindow w;
  w.g.settings.style.thrustStrength = 0.1f;
  w.g.settings.style.maxShipSpeed = 1.0f;
  w.SetNodes({{100, 100}, {300, 100}, {300, 400}});
  const float* b = w.g.race.brakeDistance;
  EXPECT_FLOAT_EQ(b[0], 0);
  EXPECT_NEAR(b[10], 0.1f, 1e-6f);        // one step
  EXPECT_NEAR(b[25], 0.1f + 0.2f + 0.3f, 1e-5f);
  EXPECT_NEAR(b[100], 5.5f, 1e-3f);       // 0.1 + ... + 1.0
}

// The braking table ends whatever the thrust and top speed (a GameStyle's
// Thrust Strength of 1e-9, a Max Ship Speed of 1e12, the console's "thrust"):
// step by step it would never end once adding the thrust no longer changes the
// float speed. Few steps come out exactly as step by step; many, as the sum of
// the series in closed form.
TEST(Racers, BrakingTableEndsForAnyThrustAndSpeed) {
  const auto stepByStep = [](float c, float thrust) {
    float u = 0, total = 0;
    while (c > u) u += thrust, total += u;
    return total;
  };
  struct Case {
    float thrust, speed;
    bool exact;  // few steps: the same float as step by step
  } cases[] = {
      {0.00025f, 0.6666667f, true},  // the shipped GameStyles, scaled or not
      {0.000125f, 0.33333334f, true},
      {0.1f, 1.0f, true},
      {1e-9f, 0.6666667f, false},
      {0.00025f, 1e12f, false},
      {1e-9f, 1e12f, false},
      {1e-45f, 3.4e38f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.thrust) + " " + std::to_string(c.speed));
    const float d = BrakeDistance(c.speed, c.thrust);
    if (c.exact) {
      EXPECT_EQ(d, stepByStep(c.speed, c.thrust));
    } else {
      const double want = std::min(static_cast<double>(c.speed) * c.speed / (2.0 * c.thrust), 3.4028234e38);
      EXPECT_NEAR(d / want, 1.0, 1e-3);
    }
  }
  PathWindow w;
  w.g.settings.style.thrustStrength = 1e-9f;
  w.g.settings.style.maxShipSpeed = 1e12f;
  w.SetNodes({{100, 100}, {300, 100}, {300, 400}});
  EXPECT_GT(w.g.race.brakeDistance[100], w.g.race.brakeDistance[50]);
}

TEST(Racers, NoThrustAndLegsOfLengthZeroEndTheSearches) {
  PathWindow w;
  w.g.settings.style.thrustStrength = 0;
  w.SetNodes({{200, 200}, {200, 200}, {200, 200}, {200, 200}});
  for (float b : w.g.race.brakeDistance) EXPECT_EQ(b, 0);
  // A moving racer with a look-ahead and only empty legs still decides.
  w.g.race.brakeDistance[100] = 1e6f;
  Player& s = w.Ship(100, 100);
  s.vx = 0.5f;
  w.g.race.racers[1].nextNode = 1;
  DriveComputerRacer(w.g, 1);
  EXPECT_TRUE(s.thrusting);
}

TEST(Racers, ShortPathsStayInsideTheNodeTable) {
  for (int nodes : {1, 2}) {
    PathWindow w;
    if (nodes == 1)
      w.SetNodes({{200, 200}});
    else
      w.SetNodes({{200, 200}, {400, 200}});
    EXPECT_EQ(FollowingNode(w.g, 0), 0);
    Player& s = w.Ship(100, 200);
    StartRace(w.g);  // the other three places
    for (int p = 0; p < 4; ++p) EXPECT_EQ(w.g.race.racers[p].nextNode, 0) << nodes;
    s.x = 300;  // through node 0's gate
    PassNode(w.g, 1);
    EXPECT_EQ(w.g.race.racers[1].nextNode, 0);
    DriveComputerRacer(w.g, 1);
    EXPECT_TRUE(s.thrusting);
  }
}

TEST(Racers, GatesArePassedInTurnAndTheLoopSkipsTheLastNode) {
  PathWindow w;
  w.SetNodes({{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}, {900, 900}});  // lastNode 5
  Player& s = w.Ship(50, 100);
  w.g.race.racers[1].nextNode = 0;
  std::vector<int> seen;
  for (int lap = 0; lap < 6; ++lap) {
    const int node = w.g.race.racers[1].nextNode;
    const PathNode& n = w.g.race.pathNodes[node];
    s.prevX = n.tx - 5, s.x = n.tx + 5, s.prevY = s.y = n.ty;
    PassNode(w.g, 1);
    seen.push_back(w.g.race.racers[1].nextNode);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  EXPECT_EQ(w.g.race.stuckTimer[1], 0);
}

TEST(Racers, AtRestTheRacerSteersByTheLegIntoItsNextNode) {
  PathWindow w;
  // Leg 1 -> 2 points down the screen (heading pi); the ship faces up.
  w.SetNodes({{100, 100}, {300, 100}, {300, 400}, {0, 0}});
  Player& s = w.Ship(300, 200);
  s.heading = 0;
  w.g.race.racers[1].nextNode = 2;
  DriveComputerRacer(w.g, 1);
  EXPECT_TRUE(s.thrusting);
  EXPECT_NE(s.turningLeft || s.turningRight, 0);
  // Facing down already: no turn.
  s.heading = kPi;
  DriveComputerRacer(w.g, 1);
  EXPECT_EQ(w.g.race.racers[1].nextNode, 2);
  EXPECT_FALSE(s.turningLeft);
  EXPECT_FALSE(s.turningRight);
}

TEST(Racers, ASmallHeadingErrorGivesNoTurn) {
  PathWindow w;
  w.SetNodes({{100, 100}, {300, 100}, {300, 400}});  // leg 0 -> 1 points right: heading pi/2
  Player& s = w.Ship(150, 100);
  w.g.race.racers[1].nextNode = 1;
  const float rate = w.g.settings.style.turnRate;
  struct Case {
    float offset;
    bool left, right;
  } cases[] = {{0.9f * rate, false, false}, {-0.9f * rate, false, false}, {1.5f * rate, true, false},
               {-1.5f * rate, false, true}};
  for (const Case& c : cases) {
    s.heading = kPi / 2 + c.offset;
    DriveComputerRacer(w.g, 1);
    EXPECT_EQ(s.turningLeft != 0, c.left) << c.offset;
    EXPECT_EQ(s.turningRight != 0, c.right) << c.offset;
  }
}

TEST(Racers, AFastRacerLooksAheadToALaterLeg) {
  PathWindow w;
  w.SetNodes({{100, 100}, {300, 100}, {300, 400}, {0, 0}});
  Player& s = w.Ship(280, 100);
  w.g.race.racers[1].nextNode = 1;
  s.heading = kPi / 2;
  s.vx = 0.5f;  // top speed: the braking distance reaches past node 1
  w.g.race.brakeDistance[100] = 150;
  DriveComputerRacer(w.g, 1);
  EXPECT_TRUE(s.turningRight);  // already turning down towards node 2
}

TEST(Racers, AStuckRacerFlashesAwayAndIsBackAtItsLastCheckpoint) {
  TestWindow t;
  t.folder.Write("zarvo.ini", RallyIni());
  t.g.options.commandLine = "notest";
  ASSERT_TRUE(Form_Load(t.g));
  InitOnFirstResize(t.g);
  GameWindow& g = t.g;
  ASSERT_GE(g.race.lastTrack, 0);
  PrepareRace(g, 0);
  StartRace(g);
  g.area.frameScale = 20;
  UpdateShips(g);  // places the four on the grid
  Player& s = g.players.players[1];
  ASSERT_TRUE(s.alive);
  s.nextCheckpoint = 2;
  s.wrapped = 0;
  for (int i = 0; i < 300 && s.alive; ++i) PassNode(g, 1);  // never moves: 20 ms a frame
  EXPECT_FALSE(s.alive);
  EXPECT_EQ(s.warpTimer, 50);
  UpdateShips(g);  // 20 ms
  UpdateShips(g);
  UpdateShips(g);
  ASSERT_TRUE(s.alive);
  const TrackLine& c = g.race.checkpoints[1];
  EXPECT_FLOAT_EQ(s.x, (c.x1 + c.x2) / 2);
  EXPECT_FLOAT_EQ(s.y, (c.y1 + c.y2) / 2);
  EXPECT_TRUE(s.wrapped);
}

// Four computer racers on every shipped track, 16 ms frames: every racer
// finishes within 4 minutes of game time.
TEST(Racers, EveryShippedTrackIsFinishedByFourComputerRacers) {
  TestWindow t;
  t.folder.Write("zarvo.ini", RallyIni());
  t.g.options.commandLine = "notest";
  ASSERT_TRUE(Form_Load(t.g));
  InitOnFirstResize(t.g);
  GameWindow& g = t.g;
  ASSERT_GE(g.race.lastTrack, 3);
  constexpr float kLimitMs = 4 * 60 * 1000;
  for (int track = 0; track <= g.race.lastTrack; ++track) {
    for (Player& p : g.players.players) {
      p.lapsDone = 0, p.nextCheckpoint = 0, p.finishPlace = -1, p.warpTimer = -1;
    }
    LayoutHud(g, true);
    g.shell.gameRunning = -1;
    g.shell.gameOverCountdown = -1;
    PrepareRace(g, track);
    StartRace(g);
    g.race.raceClock = 0;
    g.area.frameScale = 16;
    while (g.race.raceClock < kLimitMs && !g.race.raceOver) RaceFrame(g);
    int places = 0;
    for (const Player& p : g.players.players) places += p.finishPlace;
    EXPECT_TRUE(g.race.raceOver) << g.race.trackName;
    EXPECT_EQ(places, 1 + 2 + 3 + 4) << g.race.trackName;
    std::printf("%s: last racer in after %.1f s\n", g.race.trackName.c_str(), g.race.raceClock / 1000);
    for (int p = 0; p < 4; ++p) RemovePlayer(g, p);
  }
}

}  // namespace
