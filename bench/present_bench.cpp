// Cost of showing the 1920x1080 canvas through the SDL backend, per frame.
// Uses whatever SDL_VIDEODRIVER says: dummy by default, x11 under xvfb-run.
#include <cstdlib>

#include "bench/bench.h"
#include "platform/platform.h"

namespace {

void RunPresent() {
  std::unique_ptr<Platform> p = CreateSdlPlatform();
  std::string error;
  PlatformOptions po;
  if (!p->Open(po, error)) {
    std::printf("  SDL backend unavailable: %s\n", error.c_str());
    return;
  }
  p->SetMode({1920, 1080, 32});
  for (int i = 0; i < 1000; ++i) SetCanvasPixel(p->canvas, i, i % 1080, 0xFFFFFF);
  std::vector<double> us;
  for (int frame = 0; frame < 200; ++frame) {
    double t0 = NowMicroseconds();
    p->PumpEvents();
    us.push_back(NowMicroseconds() - t0);
  }
  BenchStats s = Summarise(us);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  std::printf("  present 1920x1080 canvas (SDL_VIDEODRIVER=%s): median %.0f us, p99 %.0f us per frame\n",
              driver ? driver : "(default)", s.median, s.p99);
  p->Close();
}

BenchRegistrar reg("present", RunPresent);

}  // namespace
