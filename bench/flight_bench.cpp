// Frame cost of the standard game loop with four ships flying, headless at
// 1920x1080 with the real data: time between event passes, per frame.
#include <filesystem>
#include <memory>

#include "bench/bench.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"

namespace {

class FrameClockPlatform : public HeadlessPlatform {
 public:
  GameWindow* g = nullptr;
  std::vector<double> frameUs;
  double last = 0;
  int gameFrames = 0;
  bool PumpEvents() override {
    double now = NowMicroseconds();
    if (g && g->shell.gameRunning) {
      for (Player& s : g->players.players) s.invulnerable = -1;  // keep all four flying through the junk
      if (++gameFrames > 60) frameUs.push_back(now - last);  // after everyone has joined
      if (gameFrames >= 1260) throw ProgramExit{0};
    }
    last = now;
    return HeadlessPlatform::PumpEvents();
  }
};

void RunFourShips() {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "zarvo-bench-flight";
  fs::remove_all(folder);
  fs::copy(ZARVO_SOURCE_DATA, folder, fs::copy_options::recursive);
  FrameClockPlatform p;
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  std::string error;
  p.Open(PlatformOptions{}, error);
  // Players 2 to 4 join with F2..F4; everyone thrusts and turns the whole time.
  p.ParseScript(
      "joystick Pad 2 4\n"
      "20 press SPACE\n30 press F2\n31 press F3\n32 press F4\n"
      "40 down PERIOD\n40 down X\n40 down NUMPAD2\n40 down LEFT\n"
      "40 button right down\n40 joy 0 axis 0 65535\n41 mouse 40 0\n",
      error);
  p.g = &g;
  g.platform = &p;
  g.programFolder = folder.string();
  g.options.commandLine = "notest";
  g.rng.fixedSeed = true;
  RunGameProgram(g);
  BenchStats s = Summarise(p.frameUs);
  int flying = 0;
  for (const Player& pl : g.players.players) flying += pl.alive ? 1 : 0;
  std::printf("  standard loop, %d ships flying, 1920x1080: median %.0f us, p99 %.0f us per frame (%zu frames)\n",
              flying, s.median, s.p99, p.frameUs.size());
  fs::remove_all(folder);
}

BenchRegistrar reg("four ships", RunFourShips);

}  // namespace
