// CPU cost of showing the game through the SDL backend at 1280x960: the title
// (the real program) and a full load (129 junk, 201 shots, 4 ships), in a
// window and full screen, uploading the whole canvas every pass against only
// what changed (ZARVO_FULL_PRESENT), in each beam look, side by side in one run.
// Uses whatever SDL_VIDEODRIVER says: dummy by default, x11 under xvfb-run.
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "bench/bench.h"
#include "bench/game_load.h"
#include "common/preferences.h"
#include "game/shell/shell.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 960;

struct Figures {
  double passesPerSecond = 0;
  double cpuMsPerPass = 0;
};

double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double ChildrenCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return Seconds(u.ru_utime) + Seconds(u.ru_stime);
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

fs::path FreshFolder(const std::string& name, BeamLook look) {
  const fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  fs::copy(ZARVO_SOURCE_DATA, folder, fs::copy_options::recursive);
  std::ofstream(folder / "resolution.txt") << kWidth << "\n" << kHeight << "\n32\n"
                                           << kWidth << " * " << kHeight << " * 32\n";
  std::ofstream(folder / kPreferencesFile) << kBeamPreference << " = " << BeamLookName(look) << "\n";
  return folder;
}

// The real program on the title screen for `passes` event passes; wall and CPU seconds.
void RunProgram(bool windowed, BeamLook look, int passes, double& wall, double& cpu) {
  const fs::path folder = FreshFolder("zarvo-bench-present-title", look);
  const std::string cmd = std::string(ZARVO_GAME_EXE) + " notest --data " + folder.string() + " --frames " +
                          std::to_string(passes) + (windowed ? " --window" : "") + " >/dev/null 2>&1";
  const double cpu0 = ChildrenCpuSeconds(), wall0 = NowMicroseconds();
  if (std::system(cmd.c_str()) != 0) std::printf("  (the program ended with an error)\n");
  wall = (NowMicroseconds() - wall0) / 1e6;
  cpu = ChildrenCpuSeconds() - cpu0;
  fs::remove_all(folder);
}

// Start-up costs the same in a short and a long run; the difference is the title alone.
Figures Title(bool windowed, BeamLook look) {
  constexpr int kShort = 30, kLong = 330;
  double wallShort, cpuShort, wallLong, cpuLong;
  RunProgram(windowed, look, kShort, wallShort, cpuShort);
  RunProgram(windowed, look, kLong, wallLong, cpuLong);
  const int passes = kLong - kShort;
  return {passes / std::max(1e-6, wallLong - wallShort), 1000 * (cpuLong - cpuShort) / passes};
}

Figures FullLoad(bool windowed, BeamLook look) {
  const fs::path folder = FreshFolder("zarvo-bench-present-load", look);
  std::unique_ptr<Platform> p = CreateSdlPlatform();
  std::string error;
  PlatformOptions po;
  po.windowed = windowed;
  Figures f;
  if (!p->Open(po, error)) {
    std::printf("  SDL backend unavailable: %s\n", error.c_str());
    return f;
  }
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  LoadBenchGame(g, *p, folder.string(), kWidth, kHeight);
  p->beamLook = look;
  constexpr int kWarmUp = 30, kMeasured = 300;
  double cpu0 = 0, wall0 = 0;
  for (int frame = 0; frame < kWarmUp + kMeasured; ++frame) {
    if (frame == kWarmUp) cpu0 = ProcessCpuSeconds(), wall0 = NowMicroseconds();
    KeepLoad(g, kMaxJunk, kMaxShots, false);
    g.area.frameScale = 16;
    RunGameSteps(g);
    p->PumpEvents();
    p->TakeKeyEvents();
  }
  f.passesPerSecond = kMeasured / ((NowMicroseconds() - wall0) / 1e6);
  f.cpuMsPerPass = 1000 * (ProcessCpuSeconds() - cpu0) / kMeasured;
  p->Close();
  fs::remove_all(folder);
  return f;
}

void RunPresent(bool titles) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  std::printf("  SDL_VIDEODRIVER=%s, canvas %dx%d; CPU of the game process only (the X server's own work is not in it)\n",
              driver ? driver : "(default)", kWidth, kHeight);
  std::printf("  %-26s %-7s %-10s %-12s %10s %12s %10s\n", "path", "look", "scene", "shown", "passes/s",
              "CPU ms/pass", "CPU % core");
  // Full load, CPU ms per pass: [whole][look][windowed].
  double load[2][kBeamLooks][2] = {};
  for (int whole = 1; whole >= 0; --whole) {
    setenv("ZARVO_FULL_PRESENT", whole ? "1" : "0", 1);
    for (int l = 0; l < kBeamLooks; ++l) {
      const BeamLook look = static_cast<BeamLook>(l);
      for (int scene = titles ? 0 : 1; scene < 2; ++scene)
        for (int windowed = 1; windowed >= 0; --windowed) {
          const Figures f = scene == 0 ? Title(windowed, look) : FullLoad(windowed, look);
          if (scene == 1) load[whole][l][windowed] = f.cpuMsPerPass;
          std::printf("  %-26s %-7s %-10s %-12s %10.1f %12.2f %10.1f\n",
                      whole ? "whole canvas, every pass" : "changed parts", BeamLookName(look),
                      scene == 0 ? "title" : "full load", windowed ? "window" : "full screen", f.passesPerSecond,
                      f.cpuMsPerPass, f.cpuMsPerPass * f.passesPerSecond / 10);
        }
    }
  }
  unsetenv("ZARVO_FULL_PRESENT");
  for (int windowed = 1; windowed >= 0; --windowed) {
    const char* shown = windowed ? "window" : "full screen";
    std::printf("  full load, %s: changed parts / whole canvas, CPU per pass: Thin %.2f, Bright %.2f, Glow %.2f "
                "(target: at most 1)\n",
                shown, load[0][0][windowed] / load[1][0][windowed], load[0][1][windowed] / load[1][1][windowed],
                load[0][2][windowed] / load[1][2][windowed]);
    std::printf("  full load, %s: Glow / Thin, CPU per pass: changed parts %.2f, whole canvas %.2f (target: at "
                "most 2)\n",
                shown, load[0][2][windowed] / load[0][0][windowed], load[1][2][windowed] / load[1][0][windowed]);
  }
}

BenchRegistrar reg("present", [] { RunPresent(true); });
// The full-load rows alone, for a quick look (the title rows start the real
// program twenty-four times); not named "present...", so that `present` runs once.
BenchRegistrar loadReg("full-load showing", [] { RunPresent(false); });

}  // namespace
