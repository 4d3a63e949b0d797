// Explosion frame cost: all 101 slots in progress (half dot clouds, half outlines) updated
// and drawn each frame at 1920x1080 headless with the shipped shapes.
#include <time.h>

#include <memory>
#include <vector>

#include "bench/bench.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "platform/headless/headless_platform.h"

namespace {

// CPU time of this thread: leaves out the time other processes hold the CPU.
double ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

void RunExplosions() {
  auto platform = CreateHeadlessPlatform();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  platform->SetMode({1920, 1080, 32});
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  g.platform = platform.get();
  g.programFolder = ZARVO_SOURCE_DATA;
  g.settings.themes.themeFolders = {""};
  SeedRandom(g.rng, 42);
  ComputePlayArea(g);
  BuildRainbowPalette(g);
  LoadExplosionShapes(g);
  ScaleShapesToScreen(g);
  GameStyle& st = g.settings.style;
  st.wrapEdges = 0;  // every spawn takes exactly one slot
  st.screenShake = -1;

  // Grown-up explosions only (no shrinking warp flash): dot kinds for even slots, outlines for odd.
  std::vector<int> dotKinds, outlineKinds;
  for (int k = 0; k < kExplosionShapes; ++k) {
    const ExplosionShape& s = g.world.explosions.explosionShapes[k];
    if (s.growthSpeed > 0) (s.dots ? dotKinds : outlineKinds).push_back(k);
  }
  int spawned = 0;
  auto refill = [&] {
    Explosion* slots = g.world.explosions.explosions;
    for (int i = 0; i < kMaxExplosions; ++i) {
      if (slots[i].active || slots[i].drawn) continue;
      const std::vector<int>& kinds = i % 2 == 0 ? dotKinds : outlineKinds;
      const int kind = kinds[spawned++ % kinds.size()];
      const float x = g.area.playLeft + Rnd(g) * g.area.playWidth, y = g.area.playTop + Rnd(g) * g.area.playHeight;
      StartExplosion(g, kind, x, y, 0, -1);
    }
  };

  const int kFrames = 3000;
  std::vector<double> us, cpu;
  us.reserve(kFrames);
  cpu.reserve(kFrames);
  refill();
  for (int frame = 0; frame < kFrames; ++frame) {
    g.area.frameScale = 16;
    const double t0 = NowMicroseconds(), c0 = ThreadCpuMicroseconds();
    UpdateExplosions(g);
    cpu.push_back(ThreadCpuMicroseconds() - c0);
    us.push_back(NowMicroseconds() - t0);
    refill();
  }
  const BenchStats s = Summarise(us), c = Summarise(cpu);
  std::printf("  101 explosions (half dot clouds) updated and drawn, 1920x1080: median %.1f us, p99 %.1f us per frame "
              "(%d frames, %d explosions started)\n",
              s.median, s.p99, kFrames, spawned);
  std::printf("  the same in thread CPU time (without time lost to other processes): median %.1f us, p99 %.1f us\n",
              c.median, c.p99);
}

BenchRegistrar explosionsReg("explosions", RunExplosions);

}  // namespace
