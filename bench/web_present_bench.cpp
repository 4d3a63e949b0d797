// In the browser: what the web backend's presenting step costs per pass at
// full load (129 junk, 201 shots, 4 ships) in each beam look beside Thin, at
// the first visit's 1280x720 and at 1920x1080, and the passes per second the
// page keeps (each pass waits for the browser's next animation frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "bench/bench.h"
#include "bench/game_load.h"
#include "game/shell/shell.h"
#include "platform/beam_look.h"
#include "platform/platform.h"
#include "platform/web/web_present_cost.h"

namespace {

constexpr int kWarmUp = 30, kMeasured = 300;

struct Figures {
  BenchStats present, steps;  // ms per pass
  double passesPerSecond = 0;
};

Figures Run(Platform& p, GameWindow& g, BeamLook look) {
  p.beamLook = look;
  std::vector<double> present, steps;
  double wall0 = 0;
  for (int pass = 0; pass < kWarmUp + kMeasured; ++pass) {
    if (pass == kWarmUp) wall0 = NowMicroseconds();
    KeepLoad(g, kMaxJunk, kMaxShots, false);
    g.area.frameScale = 16;
    const double t0 = NowMicroseconds();
    RunGameSteps(g);
    const double stepsMs = (NowMicroseconds() - t0) / 1000;
    p.PumpEvents();
    p.TakeKeyEvents();
    if (pass >= kWarmUp) steps.push_back(stepsMs), present.push_back(WebLastPresentMilliseconds());
  }
  Figures f;
  f.present = Summarise(present);
  f.steps = Summarise(steps);
  f.passesPerSecond = kMeasured / ((NowMicroseconds() - wall0) / 1e6);
  return f;
}

void RunWebPresent() {
  std::unique_ptr<Platform> p = CreateWebPlatform();
  std::string error;
  if (!p->Open(PlatformOptions{}, error)) {
    std::printf("  the web backend did not open: %s\n", error.c_str());
    return;
  }
  std::printf("  %-10s %-7s %16s %12s %16s %10s\n", "canvas", "look", "present ms p50", "p99", "game steps ms",
              "passes/s");
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    auto window = std::make_unique<GameWindow>();
    LoadBenchGame(*window, *p, ZARVO_SOURCE_DATA, w, h);
    double thin = 0;
    for (int l = 0; l < kBeamLooks; ++l) {
      const BeamLook look = static_cast<BeamLook>(l);
      const Figures f = Run(*p, *window, look);
      if (look == BeamLook::kThin) thin = f.present.median;
      std::printf("  %4dx%-5d %-7s %16.2f %12.2f %16.2f %10.1f   %s / Thin %.2f\n", w, h, BeamLookName(look),
                  f.present.median, f.present.p99, f.steps.median, f.passesPerSecond, BeamLookName(look),
                  f.present.median / std::max(1e-6, thin));
    }
  }
  p->Close();
  // A program that waited for the browser's frames does not end its runtime
  // by returning from main (the page would never hear it ended); exit does.
  std::fflush(stdout);
  std::exit(0);
}

BenchRegistrar reg("web present", RunWebPresent);

}  // namespace
