// Gravity map build at 1920x1080 with 8 sources of each falloff kind: the literal
// double-precision loop beside the fast build (one and two threads), the
// speed-ups in wall time and in CPU time, and the largest difference between
// the two tables. CPU time leaves out the time other processes hold the
// processor, so it is the figure that holds on a shared machine: the literal
// loop's thread against the fast build's threads, their CPU time shared out
// (both threads' CPU time halved with two: the wall time on two idle cores).
#include <time.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "bench/bench.h"
#include "game/world/world.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Eight sources off the pixel grid, some pushing, as a busy definition would hold them.
std::vector<GravitySource> BenchSources(int16_t falloff) {
  const float places[8][3] = {{0.5f, 0.5f, 0.004f},   {0.21f, 0.33f, 0.002f}, {0.79f, 0.31f, -0.001f},
                              {0.3f, 0.77f, 0.0015f}, {0.71f, 0.74f, 0.003f}, {0.05f, 0.5f, -0.0005f},
                              {0.93f, 0.12f, 0.001f}, {0.45f, 0.07f, 0.0025f}};
  std::vector<GravitySource> sources;
  for (const auto& p : places) sources.push_back({p[0] * kWidth, p[1] * kHeight, p[2], falloff});
  return sources;
}

// Largest cell difference as a share of the literal table's largest magnitude.
double LargestDifference(const Gravity& literal, const Gravity& fast) {
  double largest = 0, worst = 0;
  for (size_t i = 0; i < literal.gx.size(); ++i) {
    largest = std::max(largest, std::hypot(double(literal.gx[i]), double(literal.gy[i])));
    worst = std::max({worst, std::fabs(double(literal.gx[i]) - fast.gx[i]), std::fabs(double(literal.gy[i]) - fast.gy[i])});
  }
  return largest > 0 ? worst / largest : worst;
}

// CPU time of this thread: leaves out the time other processes hold the CPU.
double ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// CPU time of the whole process: every thread's.
double ProcessCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

struct Timing {
  double wallMs = 0, cpuMs = 0;  // medians; CPU per thread
};

Timing TimeMedian(int runs, int threads, const std::function<void()>& build) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    const double t0 = NowMicroseconds(), c0 = threads == 1 ? ThreadCpuMicroseconds() : ProcessCpuMicroseconds();
    build();
    const double c1 = threads == 1 ? ThreadCpuMicroseconds() : ProcessCpuMicroseconds();
    cpu.push_back((c1 - c0) / 1000 / threads);
    wall.push_back((NowMicroseconds() - t0) / 1000);
  }
  return {Summarise(wall).median, Summarise(cpu).median};
}

void RunGravityBuild() {
  auto platform = CreateHeadlessPlatform();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  platform->SetMode({kWidth, kHeight, 32});
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  g.platform = platform.get();
  g.settings.style.thrustStrength = 0.00025f;
  double worstCpuSpeedUp = 1e9;

  const struct {
    int16_t falloff;
    const char* name;
  } kinds[] = {{kFalloffInverseSquare, "inverse square"}, {kFalloffConstant, "constant"}, {0, "inverse distance"}};
  for (const auto& kind : kinds) {
    const std::vector<GravitySource> sources = BenchSources(kind.falloff);
    Gravity& literal = g.world.gravity;
    SizeGravityTable(literal, kWidth, kHeight);
    double literalFactor = 0;
    const Timing literalMs = TimeMedian(5, 1, [&] {
      literalFactor = ComputeGravityFieldLiteral(sources, kWidth, kHeight, literal);
      CapGravityMap(g, literalFactor);
    });
    Gravity fast;
    SizeGravityTable(fast, kWidth, kHeight);
    double fastFactor = 0;
    auto buildFast = [&](int threads) {
      return TimeMedian(21, threads, [&] {
        fastFactor = LargestGravityFactor(sources, kWidth, kHeight);
        ComputeGravityField(sources, GravityCapScale(g, fastFactor), fast, threads, nullptr);
      });
    };
    const Timing one = buildFast(1), two = buildFast(2);
    const double best = std::max(literalMs.cpuMs / one.cpuMs, literalMs.cpuMs / two.cpuMs);
    worstCpuSpeedUp = std::min(worstCpuSpeedUp, best);
    std::printf("  %-16s wall: literal %.1f ms | fast, 1 thread %.2f ms (x%.1f) | 2 threads %.2f ms (x%.1f)\n",
                kind.name, literalMs.wallMs, one.wallMs, literalMs.wallMs / one.wallMs, two.wallMs,
                literalMs.wallMs / two.wallMs);
    std::printf("  %-16s CPU:  literal %.1f ms | fast, 1 thread %.2f ms (x%.1f) | 2 threads %.2f ms per thread "
                "(x%.1f) | speed-up x%.1f\n",
                "", literalMs.cpuMs, one.cpuMs, literalMs.cpuMs / one.cpuMs, two.cpuMs, literalMs.cpuMs / two.cpuMs,
                best);
    std::printf("  %-16s largest cell difference %.2g of the literal table's largest magnitude; cap %s (x%.4g)\n",
                "", LargestDifference(literal, fast), literalFactor == fastFactor ? "the same" : "DIFFERS",
                double(GravityCapScale(g, fastFactor)));
  }
  std::printf("  gravity build speed-up over the literal loop, CPU time, better of 1 and 2 threads, worst falloff: "
              "x%.1f (target: at least x20)\n",
              worstCpuSpeedUp);
}

BenchRegistrar gravityReg("gravity", RunGravityBuild);

}  // namespace
