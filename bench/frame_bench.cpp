// Frame cost of the standard loop's game steps at full load (129 junk pieces,
// 201 shots, 32 weapon instances, 4 ships, collisions on), headless 1920x1080
// with the real data, and how it grows with the number of pieces and shots.
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench.h"
#include "bench/game_load.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "platform/headless/headless_platform.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 1500;

struct Bench {
  std::unique_ptr<HeadlessPlatform> platform = std::make_unique<HeadlessPlatform>();
  std::unique_ptr<GameWindow> window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
};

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
  std::string error;
  b.platform->Open(PlatformOptions{}, error);
  LoadBenchGame(b.g, *b.platform, folder, 1920, 1080, enemies);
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

// One 8 MB memcpy between buffers that are not in any cache: the machine's
// own yardstick, timed in the same run as the frames so that the ratio holds
// when the shared machine's speed drifts. The copies go round 16 pairs of
// buffers (256 MB, far more than the last-level cache), every one paged in
// first, so each copy reads and writes memory the previous fifteen pushed out
// of the cache, the same way in every run.
class ColdCopies {
 public:
  ColdCopies() : buffers_(2 * kPairs, std::vector<unsigned char>(kBytes)) {
    for (size_t i = 0; i < buffers_.size(); ++i) std::memset(buffers_[i].data(), static_cast<int>(i), kBytes);
  }
  void Measure(int runs, std::vector<double>& us) {
    for (int i = 0; i < runs; ++i) {
      std::vector<unsigned char>& from = buffers_[2 * next_];
      std::vector<unsigned char>& to = buffers_[2 * next_ + 1];
      next_ = (next_ + 1) % kPairs;
      const double t0 = NowMicroseconds();
      std::memcpy(to.data(), from.data(), kBytes);
      us.push_back(NowMicroseconds() - t0);
      keep_ = keep_ + to[static_cast<size_t>(i) % kBytes];
    }
  }

 private:
  static constexpr size_t kBytes = size_t{8} << 20;
  static constexpr int kPairs = 16;
  std::vector<std::vector<unsigned char>> buffers_;
  int next_ = 0;
  volatile unsigned keep_ = 0;
};

fs::path FreshDataFolder() {
  const fs::path folder = fs::temp_directory_path() / "zarvo-bench-frame";
  fs::remove_all(folder);
  fs::copy(ZARVO_SOURCE_DATA, folder, fs::copy_options::recursive);
  return folder;
}

// The full-load frame beside the copy, printed side by side; the copy is timed
// before and after the frames, its median taken over both.
void FullLoadAgainstMemcpy(const fs::path& folder) {
  int busy = 0;
  std::vector<double> copies;
  ColdCopies cold;
  cold.Measure(160, copies);
  const BenchStats full = Measure(folder.string(), kMaxJunk, kMaxShots, false, &busy);
  cold.Measure(160, copies);
  const double copy = Summarise(copies).median;
  std::printf("  full load (129 junk, 201 shots, 32 weapon instances, 4 ships), 1920x1080: median %.0f us, "
              "p99 %.0f us per frame (%d frames; %d explosions from the hits in progress at the end)\n",
              full.median, full.p99, kMeasuredFrames, busy);
  std::printf("  one 8 MB memcpy between buffers out of the cache, same run: median %.0f us; full-load frame / memcpy = %.2f (target: at most "
              "0.50)\n",
              copy, full.median / copy);
}

void RunFrameRatio() {
  const fs::path folder = FreshDataFolder();
  FullLoadAgainstMemcpy(folder);
  fs::remove_all(folder);
}

void RunFrameLoad() {
  const fs::path folder = FreshDataFolder();
  FullLoadAgainstMemcpy(folder);
  int busy = 0;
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
// The full-load frame against the copy alone, for a quick look.
BenchRegistrar ratioReg("frame ratio", RunFrameRatio);

}  // namespace
