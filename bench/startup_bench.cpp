// Start-up time: from an empty window to the first frame of the title loop,
// headless with the real data folder, in-process (median of 20 runs).
#include <filesystem>
#include <memory>

#include "bench/bench.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"

namespace {

// Stops the program at the first event pass after the title screen is up.
class TitleStopPlatform : public HeadlessPlatform {
 public:
  GameWindow* g = nullptr;
  bool PumpEvents() override {
    if (g && g->shell.titleShown) throw ProgramExit{0};
    return HeadlessPlatform::PumpEvents();
  }
};

void RunStartup() {
  namespace fs = std::filesystem;
  std::vector<double> ms;
  for (int run = 0; run < 20; ++run) {
    // A fresh program folder per run: each run holds the folder's instance lock
    // until the process ends, so a shared folder would make later runs quit at once.
    fs::path folder = fs::temp_directory_path() / ("zarvo-bench-startup-" + std::to_string(run));
    fs::remove_all(folder);
    fs::copy(ZARVO_SOURCE_DATA, folder, fs::copy_options::recursive);
    double t0 = NowMicroseconds();
    bool reachedTitle = false;
    {
      TitleStopPlatform p;
      auto window = std::make_unique<GameWindow>();
      GameWindow& g = *window;
      std::string error;
      p.Open(PlatformOptions{}, error);
      p.g = &g;
      g.platform = &p;
      g.programFolder = folder.string();
      int code = RunGameProgram(g);
      reachedTitle = g.shell.titleShown != 0;
      if ((code != 0 || !reachedTitle) && run == 0) std::printf("  (start-up ended with code %d)\n", code);
    }
    ms.push_back((NowMicroseconds() - t0) / 1000.0);
    fs::remove_all(folder);
  }
  BenchStats s = Summarise(ms);
  std::printf("  headless start-up to the first title frame (every asset and sound loaded, start-up text test included): "
              "median %.1f ms (min %.1f, max %.1f) over 20 runs\n",
              s.median, s.min, s.max);
}

BenchRegistrar reg("start-up", RunStartup);

}  // namespace
