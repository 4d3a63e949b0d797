// The beam looks' own cost at full load (129 junk, 201 shots, 4 ships) without
// SDL or a display: every frame's changed parts of a 1280x960 canvas are drawn
// in each look into a picture of the canvas's size (a window shown 1:1) and of
// 1440x1080 (full screen on a 1920x1080 display), the way the window surface
// path does it, all looks on the same frames in one run. Thin is the plain copy
// (or scaling) of the same parts; the game's own frame is printed beside them.
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench.h"
#include "bench/game_load.h"
#include "game/shell/shell.h"
#include "platform/beam_look.h"
#include "platform/headless/headless_platform.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 960;
constexpr int kWarmUp = 30, kMeasured = 300;

struct Shown {
  BeamLook look;
  int width, height;
  BeamPicture beam;
  CanvasScaler scaler;
  std::vector<uint32_t> out;
  std::vector<double> us;
  double pixels = 0;  // picture pixels drawn, summed over the measured frames
};

// One pass of the window surface path for the changed rectangles (whole when
// they would cost more), as the SDL backend does it.
void Draw(Shown& s, const Canvas& c, std::vector<CanvasRect> rects, bool count) {
  if (ChangedPartsCostMore(rects, c.width, c.height)) rects.assign(1, CanvasRect{0, 0, c.width, c.height});
  const bool exact = s.width == c.width && s.height == c.height;
  double drawn = 0;
  if (s.look == BeamLook::kThin) {
    PrepareScaler(s.scaler, c.width, c.height, s.width, s.height);
    for (const CanvasRect& r : rects) {
      const CanvasRect a = exact ? r : ScaledArea(s.scaler, r);
      if (exact)
        CopyCanvasArea(c, a, s.out.data(), s.width, 0, 0, true);
      else
        ScaleCanvasArea(s.scaler, c, a, s.out.data(), s.width, 0, 0, true);
      drawn += double{1} * a.w * a.h;
    }
  } else {
    if (PrepareBeamPicture(s.beam, s.look, c, s.width, s.height)) rects.assign(1, CanvasRect{0, 0, c.width, c.height});
    for (const CanvasRect& a : UpdateBeamPicture(s.beam, c, rects)) {
      DrawBeamArea(s.beam, a, s.out.data(), s.width, 0, 0, true);
      drawn += double{1} * a.w * a.h;
    }
  }
  if (count) s.pixels += drawn;
}

void RunBeam() {
  const fs::path folder = fs::temp_directory_path() / "zarvo-bench-beam";
  fs::remove_all(folder);
  fs::copy(ZARVO_SOURCE_DATA, folder, fs::copy_options::recursive);
  auto platform = std::make_unique<HeadlessPlatform>();
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  std::string error;
  platform->Open(PlatformOptions{}, error);
  LoadBenchGame(g, *platform, folder.string(), kWidth, kHeight);
  Canvas& c = platform->canvas;
  std::vector<std::unique_ptr<Shown>> shown;
  for (const int size : {0, 1})
    for (int l = 0; l < kBeamLooks; ++l) {
      auto s = std::make_unique<Shown>();
      s->look = static_cast<BeamLook>(l);
      s->width = size ? 1440 : kWidth;
      s->height = size ? 1080 : kHeight;
      s->out.assign(static_cast<size_t>(s->width) * s->height, 0);
      shown.push_back(std::move(s));
    }
  std::vector<double> frameUs;
  for (int frame = 0; frame < kWarmUp + kMeasured; ++frame) {
    KeepLoad(g, kMaxJunk, kMaxShots, false);
    g.area.frameScale = 16;
    const double t0 = NowMicroseconds();
    RunGameSteps(g);
    const bool measured = frame >= kWarmUp;
    if (measured) frameUs.push_back(NowMicroseconds() - t0);
    const std::vector<CanvasRect> rects = TakeDirtyRects(c);
    for (auto& s : shown) {
      const double t1 = NowMicroseconds();
      Draw(*s, c, rects, measured);
      if (measured) s->us.push_back(NowMicroseconds() - t1);
    }
  }
  std::printf("  full load, canvas %dx%d: the game's frame median %.0f us\n", kWidth, kHeight,
              Summarise(frameUs).median);
  std::printf("  %-7s %-10s %12s %12s %16s\n", "look", "picture", "median us", "p99 us", "drawn / picture");
  for (auto& s : shown) {
    const BenchStats st = Summarise(s->us);
    std::printf("  %-7s %4dx%-5d %12.0f %12.0f %16.2f\n", BeamLookName(s->look), s->width, s->height, st.median,
                st.p99, s->pixels / kMeasured / (double{1} * s->width * s->height));
  }
  for (int size = 0; size < 2; ++size) {
    const double thin = Summarise(shown[size * kBeamLooks]->us).median;
    std::printf("  %dx%d: Glow / Thin %.2f, Bright / Thin %.2f (the looks alone, the frame not counted)\n",
                shown[size * kBeamLooks]->width, shown[size * kBeamLooks]->height,
                Summarise(shown[size * kBeamLooks + 2]->us).median / thin,
                Summarise(shown[size * kBeamLooks + 1]->us).median / thin);
  }
  platform->Close();
  fs::remove_all(folder);
}

BenchRegistrar reg("beam", RunBeam);

}  // namespace
