// Enemy ships: the enemy list and files (shipped and broken), spawning, target
// choice, steering, edges, leaving, being hit, drawing and the level schedule.
#include <cmath>
#include <set>
#include <vector>

#include "common/data_error.h"
#include "common/paths.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// Single-precision pi, used for heading ranges and the quarter-turn cases below.
constexpr float kPi = 3.1415927f;

// The real data, the play area and explosion shapes; weapons and enemies read
// but not yet scaled.
struct EnemyWindow : TestWindow {
  // The play area is computed before explosion shapes and weapons load so spawning and edge checks
  // have bounds; enemy types are not read here, so a test can write its own list and files first.
  EnemyWindow() : TestWindow(true, 1920, 1080) {
    ComputePlayArea(g);
    g.settings.style.wrapEdges = 0;  // one explosion each, no copies across the edges
    LoadExplosionShapes(g);
    LoadWeapons(g);
  }
  // Kept separate so files written into the scratch folder are the ones read; a broken list or
  // enemy file makes this throw a DataError.
  void Load() { LoadEnemyTypes(g); }
  // A plain square ship of type 0 that only does what a test asks.
  EnemyShip& MakeQuietType() {
    Enemies& en = g.world.enemies;
    // Makes type 0 the only entry on the list: SpawnEnemy then accepts index 0 and ignores 1.
    en.lastEnemyType = 0;
    EnemyShip& t = en.enemyTypes[0];
    // Starting from a default EnemyShip keeps any field the test does not set from carrying over a
    // loaded type's value.
    t = EnemyShip{};
    // Five vertices where the fifth repeats the first close the square, which is why closeIndex is
    // 4.
    const CanvasPoint square[] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}};
    for (int j = 0; j < 5; ++j) t.vertices[j] = square[j];
    t.closeIndex = 4;
    t.radius = 16;
    // A huge lifetime and fire interval keep the ship from leaving or firing on its own during a
    // test.
    t.lifetime = 100000;
    t.fireInterval = 1e9f;
    t.retargetInterval = 1e9f;
    t.maxSpeed = 1;
    // 50 hit points: a 20 hit leaves it flying, a 50 hit destroys it.
    t.hitPoints = 50;
    t.points = 300;
    t.colour = 0x00FF00;
    // Destruction starts an explosion of kind 5, counted by ActiveExplosionsOf(5).
    t.explosionShape = 5;
    t.weapon = 0;
    t.turnRate = 0.001f;
    // A nonzero chance; a type whose chance is 0 is never chosen.
    t.appearChance = 1;
    return t;
  }
  // Returns a reference into the live slot, so changes made by later updates are seen through it.
  EnemyShip& Spawned(int slot = 0) { return g.world.enemies.enemies[slot]; }
  // Counts active explosions of one kind: 8 is the return flash on spawning, 7 the puff on
  // leaving, 5 this quiet type's destruction.
  int ActiveExplosionsOf(int kind) const {
    int n = 0;
    for (const Explosion& e : g.world.explosions.explosions) n += e.active && e.kind == kind ? 1 : 0;
    return n;
  }
};

// Field values of a small valid enemy file, in file order after the outline.
std::vector<std::string> TestEnemyFields() {
  // Index 5 is the explosion shape, 7 the turn rate and 17 the weapon file; the broken-file cases
  // replace exactly those.
  return {"\"test\"", "2.5", "0.5", "\"Sounds\\EnemyFire.wav\"", "1000", "5",    "60",
          "0.003",    "1.5", "0.7", "800",                        "450",  "2",    "20000",
          "10, 20, 30", "0.001", "9", "Blaster.Weapon"};
}

// Every field gets a CRLF after it; the outline text must already end in one.
std::string EnemyFileText(const std::string& outline, const std::vector<std::string>& fields) {
  std::string text = outline;
  for (const std::string& f : fields) text += f + "\r\n";
  return text;
}

// N = 2 gives three points (indices 0 to N); the loader adds a copy of point 0, so closeIndex
// becomes 3.
const char* const kTriangle = "2\r\n0, -10\r\n6, 5\r\n-7, 5\r\n";

// Three quoted lines come first, then the last type index, then one name per type; a "-" leaves
// that type empty.
std::string ListText(const std::string& last, const std::vector<std::string>& names) {
  std::string text = "\"a\"\r\n\"b\"\r\n\"c\"\r\n" + last + "\r\n";
  for (const std::string& n : names) text += n + "\r\n";
  return text;
}

}  // namespace

TEST(EnemyTypes, TheShippedKindsLoadWithTheirOwnWeaponEntries) {
  EnemyWindow w;
  w.Load();
  const Enemies& en = w.g.world.enemies;
  const Weapons& ws = w.g.players.weapons;
  // At least five shipped kinds, indices 0 to 4.
  ASSERT_GE(en.lastEnemyType, 4);
  std::set<int32_t> colours;
  std::set<float> levels;
  for (int k = 0; k <= en.lastEnemyType; ++k) {
    const EnemyShip& t = en.enemyTypes[k];
    SCOPED_TRACE(k);
    EXPECT_GE(t.closeIndex, 3);
    EXPECT_EQ(t.vertices[t.closeIndex].x, t.vertices[0].x);
    EXPECT_EQ(t.vertices[t.closeIndex].y, t.vertices[0].y);
    EXPECT_GT(t.radius, 2);
    EXPECT_GT(t.appearChance, 0);
    EXPECT_GT(t.lifetime, 0);
    EXPECT_GT(t.fireInterval, 0);
    ASSERT_GE(t.weapon, 0);
    // Enemy weapons are appended after all others in list order, so with lastEnemyType 4, type 2
    // owns lastWeaponType minus 2.
    EXPECT_EQ(t.weapon, ws.lastWeaponType - (en.lastEnemyType - k));  // appended in list order
    EXPECT_FALSE(ws.weaponTypes[t.weapon].defined);  // never a pickup,
    EXPECT_EQ(ws.weaponTypes[t.weapon].weight, 0);   // nor drawn as one (that draw would give none)
    EXPECT_GT(ws.shotTypes[t.weapon].damage, 0);
    EXPECT_TRUE(FileExists(ResolvePath(w.g.programFolder, t.soundFile))) << t.soundFile;
    colours.insert(t.colour);
    levels.insert(t.minLevel);
  }
  // Each shipped kind has a colour of its own.
  EXPECT_EQ(colours.size(), static_cast<size_t>(en.lastEnemyType + 1));
  EXPECT_EQ(*levels.begin(), 0);  // something comes from the first level
  EXPECT_GE(levels.size(), 4u);   // the rest come in later
}

TEST(EnemyTypes, AFileIsReadFieldByFieldAndScaled) {
  EnemyWindow w;
  // Last index 2 with types 1 and 2 read from the same file.
  w.folder.Write("Enemies/EnemyShipList.txt", ListText("2", {"-", "Test.Enemy", "Test.Enemy"}));
  w.folder.Write("Enemies/Test.Enemy", EnemyFileText(kTriangle, TestEnemyFields()));
  // Read before loading because the file's speed is a multiple of the ship speed.
  const float shipSpeed = w.g.settings.style.maxShipSpeed;
  w.Load();
  const Enemies& en = w.g.world.enemies;
  EXPECT_EQ(en.lastEnemyType, 2);
  EXPECT_EQ(en.enemyTypes[0].appearChance, 0);  // "-" leaves type 0 empty
  EXPECT_EQ(en.enemyTypes[0].closeIndex, 0);
  const EnemyShip& t = en.enemyTypes[1];
  EXPECT_EQ(t.closeIndex, 3);
  // Scale 2.5, halves to even: (-7, 5) -> (-18, 12); (0, -10) -> (0, -25) is the
  // farthest vertex, so the radius is 25 + 2.
  EXPECT_EQ(t.vertices[0].y, -25);
  EXPECT_EQ(t.vertices[2].x, -18);
  EXPECT_EQ(t.vertices[2].y, 12);
  EXPECT_EQ(t.vertices[3].y, -25);
  EXPECT_FLOAT_EQ(t.radius, 27);
  EXPECT_FLOAT_EQ(t.shipTargetChance, 0.5f);
  EXPECT_EQ(t.soundFile, "Sounds\\EnemyFire.wav");
  EXPECT_FLOAT_EQ(t.retargetInterval, 1000);
  EXPECT_EQ(t.explosionShape, 5);
  EXPECT_FLOAT_EQ(t.hitPoints, 60);
  EXPECT_FLOAT_EQ(t.turnRate, 0.003f);
  EXPECT_FLOAT_EQ(t.maxSpeed, 1.5f * shipSpeed);
  EXPECT_FLOAT_EQ(t.appearChance, 0.7f);
  EXPECT_FLOAT_EQ(t.fireInterval, 800);
  EXPECT_EQ(t.points, 450);
  EXPECT_FLOAT_EQ(t.minLevel, 2);
  EXPECT_FLOAT_EQ(t.lifetime, 20000);
  // Red, green and blue pack into one integer: 10 + 5120 + 1966080 = 1971210.
  EXPECT_EQ(t.colour, 10 + 256 * 20 + 65536 * 30);
  EXPECT_FLOAT_EQ(t.thrust, 0.001f);
  // The spread is given in degrees: 9 becomes about 0.157 radians.
  EXPECT_FLOAT_EQ(t.aimSpread, 9 * 3.1415927f / 180);
  EXPECT_EQ(t.typeIndex, 1);
  // Each type gets a weapon entry of its own, even for the same file.
  EXPECT_EQ(en.enemyTypes[2].weapon, t.weapon + 1);

  // ScaleEnemyTypes multiplies vertices (rounded to whole pixels), top speed and radius by this
  // one factor.
  const float factor = w.g.area.pixelScale * w.g.settings.style.globalGameScale;
  ScaleEnemyTypes(w.g);
  EXPECT_EQ(t.vertices[2].x, static_cast<int>(std::lround(-18 * factor)));
  EXPECT_FLOAT_EQ(t.maxSpeed, 1.5f * shipSpeed * factor);
  EXPECT_FLOAT_EQ(t.radius, 27 * factor);
}

// Broken lists and enemy files end the load with an error naming the file.
TEST(EnemyTypes, BrokenFilesAreRejectedNamingTheFile) {
  // Copies the valid fields and swaps one, so each case breaks a single thing.
  auto with = [](int field, const std::string& value) {
    std::vector<std::string> f = TestEnemyFields();
    f[field] = value;
    return f;
  };
  std::vector<std::string> shortFile = TestEnemyFields();
  // Keeps fields 0 to 7, so the file ends just before the top speed and reading runs past its end.
  shortFile.resize(8);
  // N = 63 declares 64 points, one past the 62 the loader takes.
  std::string tooManyVertices = "63\r\n";
  for (int i = 0; i <= 63; ++i) tooManyVertices += std::to_string(i) + ", 1\r\n";
  // Index 32 is one above the 31 a list may fill.
  std::vector<std::string> thirtyThree(33, "-");
  thirtyThree[32] = "Test.Enemy";
  struct Case {
    const char* what;
    std::string list, enemy, named;
    int number;
  } cases[] = {
      {"short enemy file", ListText("0", {"Test.Enemy"}), EnemyFileText(kTriangle, shortFile), "Test.Enemy",
       kErrorPastEndOfFile},
      {"not a number", ListText("0", {"Test.Enemy"}), EnemyFileText(kTriangle, with(7, "fast")), "Test.Enemy",
       kErrorTypeMismatch},
      {"outline N above 62", ListText("0", {"Test.Enemy"}), EnemyFileText(tooManyVertices, TestEnemyFields()),
       "Test.Enemy", kErrorOverflow},
      {"explosion shape above 50", ListText("0", {"Test.Enemy"}), EnemyFileText(kTriangle, with(5, "51")),
       "Test.Enemy", kErrorOverflow},
      {"missing weapon file", ListText("0", {"Test.Enemy"}),
       EnemyFileText(kTriangle, with(17, "NoSuchGun.Weapon")), "NoSuchGun.Weapon", kErrorFileNotFound},
      {"missing enemy file", ListText("0", {"Gone.Enemy"}), "", "Gone.Enemy", kErrorFileNotFound},
      {"short list", ListText("3", {"Test.Enemy", "Test.Enemy"}), EnemyFileText(kTriangle, TestEnemyFields()),
       "EnemyShipList.txt", kErrorPastEndOfFile},
      {"list index not a number", ListText("four", {"Test.Enemy"}), EnemyFileText(kTriangle, TestEnemyFields()),
       "EnemyShipList.txt", kErrorTypeMismatch},
      {"list index above 31", ListText("32", thirtyThree), EnemyFileText(kTriangle, TestEnemyFields()),
       "EnemyShipList.txt", kErrorOverflow},
  };
  // Each case gets a fresh window and folder so one case's files cannot leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyWindow w;
    w.folder.Write("Enemies/EnemyShipList.txt", c.list);
    // An empty text writes no enemy file, so the named file is missing.
    if (!c.enemy.empty()) w.folder.Write("Enemies/Test.Enemy", c.enemy);
    try {
      w.Load();
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.number, c.number) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      if (c.named == "NoSuchGun.Weapon") {  // the enemy file that names it is told too
        EXPECT_NE(std::string(e.what()).find("Test.Enemy, field"), std::string::npos) << e.what();
      }
    }
  }
}

// Entries 32 to 39 are all "-", so the load goes through even though the list is longer than 32.
TEST(EnemyTypes, AListLongerThanThirtyTwoLoadsWhenTheRestIsEmpty) {
  EnemyWindow w;
  std::vector<std::string> names(40, "-");
  names[31] = "Test.Enemy";
  w.folder.Write("Enemies/EnemyShipList.txt", ListText("39", names));
  w.folder.Write("Enemies/Test.Enemy", EnemyFileText(kTriangle, TestEnemyFields()));
  w.Load();
  EXPECT_EQ(LastEnemyType(w.g), 39);
  EXPECT_FLOAT_EQ(EnemyTypeAppearChance(w.g, 31), 0.7f);
  EXPECT_EQ(EnemyTypeAppearChance(w.g, 35), 0);  // past the table: never chosen
  // A type beyond the table fills no slot.
  SpawnEnemy(w.g, 35);
  EXPECT_FALSE(w.Spawned().active);
}

// A start-up with a broken enemy file ends through the crash log, naming it.
TEST(Program, BrokenEnemyFileEndsTheStartThroughTheCrashLog) {
  ScratchFolder f;
  f.CopyData();
  // Picks a 1024x768 mode so the program starts headless without choosing one.
  f.Write("resolution.txt", "1024\r\n768\r\n32\r\n1024 * 768 * 32\r\n");
  // Cutting the file to 60 characters leaves it short of fields, so loading fails during start-up.
  f.Write("Enemies/Sniper.Enemy", EnemyFileText(kTriangle, TestEnemyFields()).substr(0, 60));
  std::string err;
  // Runs the game program for at most 300 frames; the broken file must end it with exit code 1.
  const int rc = RunGameExe("--headless --data " + f.path.string() + " --frames 300 notest", &err);
  EXPECT_EQ(rc, 1) << err;
  const std::string log = f.Read("crashlog.txt");
  EXPECT_NE(log.find("Sniper.Enemy"), std::string::npos) << log;
  EXPECT_NE(err.find("Sniper.Enemy"), std::string::npos) << err;
}

TEST(Enemies, SpawnCopiesTheTypeIntoTheFirstFreeSlotClearOfEveryPlayer) {
  EnemyWindow w;
  EnemyShip& t = w.MakeQuietType();
  GameWindow& g = w.g;
  const PlayArea& a = g.area;
  // Player records count whether or not they are in the game.
  for (int p = 0; p < kMaxPlayers; ++p) {
    // Players sit at 20, 40, 60 and 80 percent of the width on the centre line, leaving only a few
    // places far enough from all four.
    g.players.players[p].x = a.playLeft + a.playWidth * (0.2f + 0.2f * p);
    g.players.players[p].y = a.playCentreY;
  }
  // The spawn point is random, so forty rounds check the distance rule many times.
  for (int round = 0; round < 40; ++round) {
    ClearEnemies(g);
    SpawnEnemy(g, 0);
    const EnemyShip& e = w.Spawned();
    ASSERT_TRUE(e.active);
    for (const Player& p : g.players.players) EXPECT_GT(std::hypot(e.x - p.x, e.y - p.y), a.playWidth / 8);
    EXPECT_GE(e.x, a.playLeft);
    EXPECT_LE(e.x, a.playRight);
    EXPECT_GE(e.angle, 0);
    EXPECT_LT(e.angle, 2 * kPi);
  }
  const EnemyShip& e = w.Spawned();
  EXPECT_TRUE(e.used);
  EXPECT_EQ(e.retargetTimer, 0);
  EXPECT_EQ(e.fireTimer, t.fireInterval);
  EXPECT_EQ(e.points, 300);
  EXPECT_EQ(e.closeIndex, 4);
  EXPECT_EQ(e.vx, 0);
  EXPECT_GE(w.ActiveExplosionsOf(8), 1);  // it appears in the return flash

  // Fills every other slot so a freed one can be seen being reused.
  for (int k = 1; k < kEnemySlots; ++k) SpawnEnemy(g, 0);
  for (int k = 0; k < kEnemySlots; ++k) EXPECT_TRUE(w.Spawned(k).active);
  // A marker position shows the refilled slot was rewritten rather than left alone.
  w.Spawned(2).active = 0;
  w.Spawned(2).x = -777;
  SpawnEnemy(g, 0);
  EXPECT_TRUE(w.Spawned(2).active);
  EXPECT_NE(w.Spawned(2).x, -777);
  const float x0 = w.Spawned(0).x;
  SpawnEnemy(g, 0);  // all four in play: nothing happens
  EXPECT_EQ(w.Spawned(0).x, x0);
  ClearEnemies(g);
  SpawnEnemy(g, 1);  // not on the list
  SpawnEnemy(g, -1);
  EXPECT_FALSE(w.Spawned().active);
  // The enemy timer reads 30000 after clearing and the two rejected spawns.
  EXPECT_EQ(g.world.enemyTimer, 30000);
}

TEST(Enemies, TheNearestLivingPlayerIsChasedElseARandomPoint) {
  EnemyWindow w;
  w.MakeQuietType();
  GameWindow& g = w.g;
  SpawnEnemy(g, 0);
  EnemyShip& e = w.Spawned();
  e.x = 500, e.y = 500;
  // Players 1 and 2 tie at 100; player 3 is nearest at 50 but is made not alive below.
  const float distances[] = {300, 100, 100, 50};
  for (int p = 0; p < kMaxPlayers; ++p) {
    g.players.players[p].x = 500 + distances[p];
    g.players.players[p].y = 500;
    g.players.players[p].alive = -1;
  }
  g.players.players[3].alive = 0;  // nearest, but not alive
  ChooseEnemyTarget(g, 0);
  EXPECT_EQ(e.target, 1);  // a tie keeps the lower index

  for (Player& p : g.players.players) p.alive = 0;
  // With nobody alive the ship picks a random point in the play area, in the game and on the title
  // alike.
  for (bool running : {true, false}) {
    g.shell.gameRunning = running ? -1 : 0;
    e.retargetTimer = 7;
    ChooseEnemyTarget(g, 0);
    EXPECT_EQ(e.target, -1);
    EXPECT_GE(e.destX, g.area.playLeft);
    EXPECT_LE(e.destX, g.area.playRight);
    EXPECT_GE(e.destY, g.area.playTop);
    EXPECT_LE(e.destY, g.area.playBottom);
    EXPECT_EQ(e.retargetTimer, running ? 7 : 2500);  // the title wanders on a fixed beat
  }
}

// At frame scale 16 and turn rate 0.001 a step is 0.016 radians; an aim along +x from heading 0 is
// a quarter turn clockwise.
TEST(Enemies, SteeringTurnsTheShortWayAndSnapsOnlyWhenTurningPositive) {
  struct Case {
    const char* what;
    float angle, aimX, aimY;  // aim point relative to the ship
    float expectedAngle, expectedStep;
  } cases[] = {
      {"right of the nose: turn clockwise", 0, 100, 0, 0.016f, 0.001f},
      {"within a step, clockwise: snap", kPi / 2 - 0.0005f, 100, 0, kPi / 2, 0},
      {"left of the nose: the short way is negative", 0, -100, 0, -0.016f, -0.001f},
      {"within a step, anticlockwise: passes it", 0.0005f, 0, -100, 0.0005f - 0.016f, -0.001f},
      {"behind, slightly right", 0.2f, -1, 100, 0.216f, 0.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyWindow w;
    w.MakeQuietType();
    SpawnEnemy(w.g, 0);
    EnemyShip& e = w.Spawned();
    // A target of -1 makes the ship steer at destX, destY.
    e.x = 900, e.y = 500, e.angle = c.angle, e.target = -1;
    e.destX = e.x + c.aimX, e.destY = e.y + c.aimY;
    w.g.area.frameScale = 16;
    SteerEnemy(w.g, 0);
    EXPECT_NEAR(e.angle, c.expectedAngle, 1e-5);
    EXPECT_FLOAT_EQ(e.turnStep, c.expectedStep);
  }
}

// A heading far out (an .Enemy turn rate of 1e7 or more) is brought back
// without a loop that adding 2 pi no longer moves; headings a few turns out
// come back exactly as by whole turns, so recorded games replay the same.
TEST(Enemies, HeadingsComeBackIntoOneTurnWhateverTheTurnRate) {
  // The reference: whole turns added or taken away one at a time.
  const auto byTurns = [](float a) {
    while (a < 0) a += 2 * kPi;
    while (a > 2 * kPi) a -= 2 * kPi;
    return a;
  };
  // Headings a few turns out must equal the whole-turn result bit for bit.
  for (float a : {0.0f, 1.0f, 6.2831855f, 6.3f, 13.0f, -0.001f, -3.0f, -20.0f, 50.0f, -50.0f})
    EXPECT_EQ(IntoZeroToTwoPi(a), byTurns(a)) << a;
  // For values this large only the range is required.
  for (float a : {1e7f, -1e7f, 1e9f, 3.4e38f, -3.4e38f}) {
    const float h = IntoZeroToTwoPi(a);
    EXPECT_GE(h, 0) << a;
    EXPECT_LE(h, 2 * kPi) << a;
  }
  EXPECT_EQ(IntoZeroToTwoPi(std::nanf("")), 0);

  EnemyWindow w;
  // A step of 1.6e8 radians per 16 ms frame, far past where adding 2 pi changes a float.
  w.MakeQuietType().turnRate = 1e7f;
  w.g.area.frameScale = 16;
  SpawnEnemy(w.g, 0);
  EnemyShip& e = w.Spawned();
  ASSERT_TRUE(e.active);
  e.target = -1;
  e.destX = e.x + 100;
  e.destY = e.y + 50;
  for (int frame = 0; frame < 20; ++frame) SteerEnemy(w.g, 0);
  EXPECT_TRUE(std::isfinite(e.angle));
}

TEST(Enemies, AShipFliesAtItsTargetWithinItsTopSpeed) {
  EnemyWindow w;
  EnemyShip& t = w.MakeQuietType();
  // Strong thrust and turning with a cap of 0.5 let the ship reach top speed and turn toward the
  // player quickly.
  t.thrust = 0.01f;
  t.turnRate = 0.01f;
  t.maxSpeed = 0.5f;
  t.retargetInterval = 300;
  GameWindow& g = w.g;
  // Wrapping keeps the ship from bouncing off an edge during the chase.
  g.settings.style.wrapEdges = -1;
  Player& p = g.players.players[0];
  p.alive = -1;
  p.x = 1500, p.y = 300;
  SpawnEnemy(g, 0);
  EnemyShip& e = w.Spawned();
  e.x = 400, e.y = 800;
  // About 1208 pixels: hypot(1100, 500).
  const float start = std::hypot(p.x - e.x, p.y - e.y);
  g.area.frameScale = 16;
  for (int f = 0; f < 60; ++f) {
    UpdateEnemies(g);
    // Velocity is capped each update, never above maxSpeed.
    EXPECT_LE(std::hypot(e.vx, e.vy), 0.5f + 1e-5f);
  }
  EXPECT_EQ(e.target, 0);
  // Sixty 16 ms frames must close more than 300 of those pixels.
  EXPECT_LT(std::hypot(p.x - e.x, p.y - e.y), start - 300);
  // The hit box follows the position each update: x or y plus or minus the radius.
  EXPECT_FLOAT_EQ(e.boxLeft, e.x - e.radius);
  EXPECT_FLOAT_EQ(e.boxBottom, e.y + e.radius);
}

TEST(Enemies, EdgesWrapOrReflectAndLightTheForcefield) {
  for (bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrap" : "bounce");
    EnemyWindow w;
    w.MakeQuietType();
    GameWindow& g = w.g;
    g.settings.style.wrapEdges = wrap ? -1 : 0;
    SpawnEnemy(g, 0);
    EnemyShip& e = w.Spawned();
    // No retargeting and no turning, so only the edge handling moves the ship.
    e.retargetTimer = 1e9f;
    e.turnRate = 0;
    const PlayArea& a = g.area;
    // Two pixels inside the right edge at 0.5 per ms; a 10 ms frame moves 5 pixels, ending 3 past
    // the edge.
    e.x = a.playRight - 2, e.y = a.playCentreY, e.vx = 0.5f, e.vy = 0, e.angle = 0.3f;
    g.area.frameScale = 10;
    UpdateEnemies(g);
    if (wrap) {
      // Wrapping moves it a play width back and keeps its velocity.
      EXPECT_NEAR(e.x, a.playRight + 3 - a.playWidth, 1e-3);
      EXPECT_FLOAT_EQ(e.vx, 0.5f);
    } else {
      // Bouncing mirrors it 3 pixels inside, reverses vx and sets the right edge flash.
      EXPECT_NEAR(e.x, a.playRight - 3, 1e-3);
      EXPECT_FLOAT_EQ(e.vx, -0.5f);
      EXPECT_EQ(g.area.edgeFlashRight, 1);
      EXPECT_FLOAT_EQ(e.angle, 0.3f);  // the heading is kept
    }
  }
}

// With gravity on, a ship inside the window the map covers (0 < x <= width,
// 0 < y <= height, before rounding) samples it and is held to the junk speed cap.
TEST(Enemies, GravityIsSampledOnlyInsideTheWindowAndCapsTheSpeed) {
  struct Case {
    bool gravity;
    float x, y;
    bool capped;
  } cases[] = {
      {true, 500, 500, true},   {false, 500, 500, false}, {true, 0, 500, false},   {true, 0.4f, 500, true},
      {true, 1920, 1080, true}, {true, 1920.5f, 500, false}, {true, 500, 0, false}, {true, 500, 1080.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.gravity ? "gravity " : "no gravity ") << c.x << "," << c.y);
    EnemyWindow w;
    EnemyShip& t = w.MakeQuietType();
    t.maxSpeed = 2;
    t.turnRate = 0;
    GameWindow& g = w.g;
    g.settings.style.gravityOn = c.gravity ? -1 : 0;
    g.gfx.junkSpeedCap = 0.3f;
    SpawnEnemy(g, 0);
    EnemyShip& e = w.Spawned();
    e.retargetTimer = 1e9f;
    e.x = c.x, e.y = c.y, e.vx = 0.6f, e.vy = 0.8f;
    g.area.frameScale = 1;
    UpdateEnemies(g);
    EXPECT_NEAR(std::hypot(e.vx, e.vy), c.capped ? 0.3f : 1.0f, 1e-5);
  }
}

TEST(Enemies, LifetimeOverLeavesWithAPuffAndNoPoints) {
  EnemyWindow w;
  EnemyShip& t = w.MakeQuietType();
  // A lifetime of 0 runs out at the first update.
  t.lifetime = 0;
  GameWindow& g = w.g;
  JoinPlayer(g, 0);
  SpawnEnemy(g, 0);
  // Clears the spawn's return flash so only the leaving puff is counted.
  ClearExplosions(g);
  g.area.frameScale = 16;
  UpdateEnemies(g);
  EXPECT_FALSE(w.Spawned().active);
  EXPECT_EQ(w.ActiveExplosionsOf(7), 1);
  EXPECT_EQ(g.players.players[0].score, 0);
}

TEST(Enemies, HitsTakeHitPointsThenDestroyAndScoreForTheAttacker) {
  struct Case {
    const char* what;
    bool useHitPoints;
    float damage;
    int attacker;
    bool destroyed;
    int32_t score;
  } cases[] = {
      {"damage below its hit points", true, 20, 0, false, 0},
      {"damage to its last hit point", true, 50, 0, true, 300},
      {"without hit points one hit destroys", false, 1, 0, true, 300},
      {"destroyed by nobody scores for nobody", true, 100, -1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyWindow w;
    w.MakeQuietType();
    GameWindow& g = w.g;
    g.settings.style.useHitPoints = c.useHitPoints ? -1 : 0;
    JoinPlayer(g, 0);
    SpawnEnemy(g, 0);
    ClearExplosions(g);
    HitEnemy(g, 0, c.attacker, c.damage);
    EXPECT_EQ(w.Spawned().active != 0, !c.destroyed);
    EXPECT_EQ(w.ActiveExplosionsOf(5), c.destroyed ? 1 : 0);
    EXPECT_EQ(g.players.players[0].score, c.score);
    // A destroyed ship no longer offers a contact outline for collisions.
    EXPECT_EQ(EnemyContactOf(g, 0).active, !c.destroyed);
  }
}

TEST(Enemies, DrawingPlacesTheRotatedOutlineAndErasesItAfterwards) {
  EnemyWindow w;
  w.MakeQuietType();
  GameWindow& g = w.g;
  SpawnEnemy(g, 0);
  EnemyShip& e = w.Spawned();
  // Heading pi/2 turns each vertex (x, y) into (-y, x) around the centre.
  e.x = 800, e.y = 400, e.angle = kPi / 2;  // a quarter turn clockwise
  DrawEnemies(g);
  // (10, -10) turned by 90 degrees is (10, 10).
  EXPECT_EQ(e.screenPoints[1].x, 810);
  EXPECT_EQ(e.screenPoints[1].y, 410);
  const Canvas& c = g.platform->canvas;
  // (810, 400) lies on the turned square's right side, between corners (810, 390) and (810, 410),
  // drawn in the type's green.
  EXPECT_EQ(GetCanvasPixel(c, 810, 400), 0x00FF00u);
  const EnemyContact contact = EnemyContactOf(g, 0);
  EXPECT_EQ(contact.outline, e.screenPoints);
  EXPECT_EQ(contact.closeIndex, 4);
  // After leaving, the next draw only erases the last picture.
  EnemyLeaves(g, 0);
  DrawEnemies(g);
  EXPECT_FALSE(e.drawn);
  EXPECT_EQ(GetCanvasPixel(c, 810, 400), 0u);
}

// The level schedule brings the shipped kinds in one by one as levels rise.
TEST(Enemies, LevelsBringTheKindsInGradually) {
  EnemyWindow w;
  w.Load();
  // Scaling is needed before spawning so shapes and speeds are in screen units.
  ScaleShapesToScreen(w.g);
  GameWindow& g = w.g;
  g.shell.gameRunning = -1;
  size_t previous = 0;
  for (int16_t level = 0; level <= 6; ++level) {
    g.world.level = level;
    std::set<int> kinds;
    // Two hundred spawns per level make it near certain that every allowed kind is seen.
    for (int n = 0; n < 200; ++n) {
      ClearEnemies(g);
      // A negative timer makes EnemySchedule spawn on this call.
      g.world.enemyTimer = -1;
      EnemySchedule(g);
      ASSERT_TRUE(w.Spawned().active);
      kinds.insert(static_cast<int>(w.Spawned().typeIndex));
    }
    size_t allowed = 0;
    // Kinds allowed at a level are those whose minimum level is not above it.
    for (int k = 0; k <= LastEnemyType(g); ++k) allowed += EnemyTypeMinLevel(g, k) <= level ? 1 : 0;
    EXPECT_EQ(kinds.size(), allowed) << "level " << level;
    for (int k : kinds) EXPECT_LE(EnemyTypeMinLevel(g, k), level);
    EXPECT_GE(kinds.size(), previous);
    previous = kinds.size();
  }
  // By level 6 every shipped kind has come in.
  EXPECT_EQ(previous, static_cast<size_t>(LastEnemyType(g) + 1));
}
