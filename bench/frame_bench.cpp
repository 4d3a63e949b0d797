// Frame cost of the standard loop's game steps at full load (129 junk pieces,
// 201 shots, 32 weapon instances, 4 ships, collisions on), headless 1920x1080
// with the real data, and how it grows with the number of pieces and shots.
#include <filesystem>
#include <memory>

#include "bench/bench.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 1500;

struct Bench {
  std::unique_ptr<HeadlessPlatform> platform = std::make_unique<HeadlessPlatform>();
  std::unique_ptr<GameWindow> window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
};

void LoadGame(Bench& b, const std::string& folder, bool gravity = false) {
  std::string error;
  b.platform->Open(PlatformOptions{}, error);
  b.platform->SetMode({1920, 1080, 32});
  GameWindow& g = b.g;
  g.platform = b.platform.get();
  g.programFolder = folder;
  g.rng.fixedSeed = true;
  SeedRandom(g.rng, 77);
  g.shell.skipStartupTest = -1;
  InitTextSlotNumbers(g);
  LoadSettings(g);
  g.settings.style.raceMode = 0;
  g.settings.style.maxJunk = kMaxJunk;
  g.settings.style.gravityOn = gravity ? -1 : 0;
  ComputePlayArea(g);
  BuildRainbowPalette(g);
  int16_t result = 0;
  LoadAssets(g, 0, result);
  ScaleShapesToScreen(g);
  g.shell.gameRunning = -1;
  LayoutHud(g, true);
  const PlayArea& a = g.area;
  for (int p = 0; p < kMaxPlayers; ++p) {
    JoinPlayer(g, p);
    Player& s = g.players.players[p];
    s.alive = -1;
    s.warpTimer = -500;
    s.x = a.playLeft + a.playWidth * (0.2f + 0.2f * p);
    s.y = a.playCentreY;
    s.thrusting = -1;
    (p % 2 ? s.turningLeft : s.turningRight) = -1;
  }
}

// A random wave piece in slot i, anywhere on the field.
void AddPiece(GameWindow& g, int i) {
  World& w = g.world;
  const int tree = static_cast<int>(Rnd(g) * (w.lastJunkTree + 1)) % (w.lastJunkTree + 1);
  const int root = w.junkTreeRoots[tree];
  const JunkType& t = w.junkTypes[root];
  JunkPiece& j = w.junk[i];
  j.active = -1;
  j.type = static_cast<int16_t>(root);
  j.closeIndex = t.closeIndex;
  std::copy(t.vertices, t.vertices + t.closeIndex + 1, j.modelPoints);
  j.radius = t.radius;
  j.hitPoints = t.hitPoints;
  j.colour = w.junkColour1;
  j.x = g.area.playLeft + Rnd(g) * g.area.playWidth;
  j.y = g.area.playTop + Rnd(g) * g.area.playHeight;
  const float cap = g.gfx.junkSpeedCap;
  j.vx = (Rnd(g) - 0.5f) * cap;
  j.vy = (Rnd(g) - 0.5f) * cap;
  j.spin = RandomJunkSpin(g, 0.0005f);
  SetJunkBox(j);
  PlaceJunkOutline(j);
}

// Keeps every explosion slot busy with grown-up explosions, dot clouds in the even slots.
void KeepExplosions(GameWindow& g) {
  std::vector<int> dotKinds, outlineKinds;
  for (int k = 0; k < kExplosionShapes; ++k) {
    const ExplosionShape& s = g.world.explosions.explosionShapes[k];
    if (s.growthSpeed > 0) (s.dots ? dotKinds : outlineKinds).push_back(k);
  }
  if (dotKinds.empty() || outlineKinds.empty()) return;
  Explosion* slots = g.world.explosions.explosions;
  for (int i = 0; i < kMaxExplosions; ++i) {
    if (slots[i].active || slots[i].drawn) continue;
    const std::vector<int>& kinds = i % 2 == 0 ? dotKinds : outlineKinds;
    const int kind = kinds[static_cast<size_t>(Rnd(g) * kinds.size()) % kinds.size()];
    StartExplosion(g, kind, g.area.playLeft + Rnd(g) * g.area.playWidth, g.area.playTop + Rnd(g) * g.area.playHeight,
                   0, -1);
  }
}

// Puts the load back after the frame broke pieces, ended shots and took pickups.
void KeepLoad(GameWindow& g, int pieces, int shots, bool explosions) {
  if (explosions) KeepExplosions(g);
  int active = CountActiveJunk(g);
  for (int i = 0; i < kMaxJunk && active < pieces; ++i)
    if (!g.world.junk[i].active && !g.world.junk[i].drawn) AddPiece(g, i), ++active;
  Weapons& ws = g.players.weapons;
  int flying = 0;
  for (const Shot& s : ws.shots) flying += s.active ? 1 : 0;
  for (int i = 0; i < kMaxShots && flying < shots; ++i) {
    if (ws.shots[i].active || ws.shots[i].drawn) continue;
    const Player& s = g.players.players[i % kMaxPlayers];
    CreateShot(g, s.weaponSlot[kSlotFire1], g.settings.style.startWeapon, Rnd(g) * 6.2831855f, s.x, s.y, s.vx,
               s.vy);
    ++flying;
  }
  for (int w = 0; w < kMaxWeapons; ++w)
    if (!ws.weapons[w].inUse) CreateWeapon(g, ChooseRandomWeapon(g), -1, 0, 0, 0);
  for (Player& s : g.players.players) {
    s.alive = -1;
    s.invulnerable = -1;
    s.health = 100;
  }
}

// Four enemy ships in play, each firing every frame, that never leave.
void KeepEnemies(GameWindow& g) {
  const int16_t types = static_cast<int16_t>(LastEnemyType(g) + 1);
  for (int k = 0; k < kEnemySlots && types > 0; ++k) {
    if (!g.world.enemies.enemies[k].active) SpawnEnemy(g, static_cast<int16_t>(k % types));
    EnemyShip& e = g.world.enemies.enemies[k];
    e.fireTimer = -1;
    e.lifetime = 1e9f;
    e.hitPoints = 1e9f;
  }
}

BenchStats Measure(const std::string& folder, int pieces, int shots, bool explosions = false, int* busyAtEnd = nullptr,
                   bool enemies = false) {
  Bench b;
  LoadGame(b, folder, enemies);
  GameWindow& g = b.g;
  std::vector<double> us;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    KeepLoad(g, pieces, shots, explosions);
    if (enemies) KeepEnemies(g);
    g.area.frameScale = 16;
    const double t0 = NowMicroseconds();
    RunGameSteps(g);
    if (frame >= kWarmUpFrames) us.push_back(NowMicroseconds() - t0);
  }
  if (busyAtEnd) {
    *busyAtEnd = 0;
    for (const Explosion& e : g.world.explosions.explosions) *busyAtEnd += e.active ? 1 : 0;
  }
  return Summarise(us);
}

void RunFrameLoad() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "zarvo-bench-frame";
  fs::remove_all(folder);
  fs::copy(ZARVO_SOURCE_DATA, folder, fs::copy_options::recursive);
  int busy = 0;
  const BenchStats full = Measure(folder.string(), kMaxJunk, kMaxShots, false, &busy);
  std::printf("  full load (129 junk, 201 shots, 32 weapon instances, 4 ships), 1920x1080: median %.0f us, "
              "p99 %.0f us per frame (%d frames; %d explosions from the hits in progress at the end)\n",
              full.median, full.p99, kMeasuredFrames, busy);
  // Enemy shots need free shot slots: the table is kept at 150 so that theirs come on top.
  const BenchStats armed = Measure(folder.string(), kMaxJunk, 150, false, nullptr, true);
  std::printf("  full frame load with four enemy ships firing and gravity on (129 junk, 150 player shots plus the "
              "enemies', 32 weapon instances, 4 ships), 1920x1080: median %.0f us, p99 %.0f us per frame "
              "(target: under 1 ms median)\n",
              armed.median, armed.p99);
  const BenchStats blasts = Measure(folder.string(), kMaxJunk, kMaxShots, true, &busy);
  std::printf("  full load with every explosion slot kept busy (half dot clouds), 1920x1080: median %.0f us, "
              "p99 %.0f us per frame (%d in progress at the end)\n",
              blasts.median, blasts.p99, busy);
  std::printf("  %6s %6s %10s %8s\n", "junk", "shots", "median us", "p99 us");
  const int rows[][2] = {{16, 0}, {32, 0}, {64, 0}, {129, 0}, {129, 50}, {129, 100}, {129, 201}};
  for (const auto& r : rows) {
    const BenchStats s = Measure(folder.string(), r[0], r[1]);
    std::printf("  %6d %6d %10.0f %8.0f\n", r[0], r[1], s.median, s.p99);
  }
  fs::remove_all(folder);
}

BenchRegistrar reg("frame load", RunFrameLoad);

}  // namespace
