// CPU cost of showing the game through the SDL backend at 1280x960: the title
// (the real program) and a full load (129 junk, 201 shots, 4 ships), in a
// window and full screen, uploading the whole canvas every pass against only
// what changed (ZARVO_FULL_PRESENT), in each beam look, side by side in one run.
// Both paths are paced to the same 60 passes a second and shown the same frames.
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

struct Totals {
  double cpuSeconds = 0, wallSeconds = 0;
  int passes = 0;
  Figures Average() const {
    return {passes / std::max(1e-6, wallSeconds), 1000 * cpuSeconds / std::max(1, passes)};
  }
};

// One block of full-load passes from a fresh start of the same game (the same
// frames every time), added to `into`. Both paths are paced alike (60 passes/s).
void FullLoad(bool whole, bool windowed, BeamLook look, int measured, Totals& into) {
  setenv("ZARVO_FULL_PRESENT", whole ? "1" : "0", 1);
  const fs::path folder = FreshFolder("zarvo-bench-present-load", look);
  std::unique_ptr<Platform> p = CreateSdlPlatform();
  std::string error;
  PlatformOptions po;
  po.windowed = windowed;
  if (!p->Open(po, error)) {
    std::printf("  SDL backend unavailable: %s\n", error.c_str());
    return;
  }
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  LoadBenchGame(g, *p, folder.string(), kWidth, kHeight);
  p->beamLook = look;
  constexpr int kWarmUp = 30;
  double cpu0 = 0, wall0 = 0;
  for (int frame = 0; frame < kWarmUp + measured; ++frame) {
    if (frame == kWarmUp) cpu0 = ProcessCpuSeconds(), wall0 = NowMicroseconds();
    KeepLoad(g, kMaxJunk, kMaxShots, false);
    g.area.frameScale = 16;
    RunGameSteps(g);
    p->PumpEvents();
    p->TakeKeyEvents();
  }
  into.wallSeconds += (NowMicroseconds() - wall0) / 1e6;
  into.cpuSeconds += ProcessCpuSeconds() - cpu0;
  into.passes += measured;
  p->Close();
  fs::remove_all(folder);
}

void RunPresent(bool titles) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  std::printf("  SDL_VIDEODRIVER=%s, canvas %dx%d; CPU of the game process only (the X server's own work is not in it)\n",
              driver ? driver : "(default)", kWidth, kHeight);
  // Full load first: for each look and size the two paths take turns in
  // blocks on the same frames, so that a change in the machine's load falls
  // on both alike. [whole][look][windowed].
  constexpr int kRounds = 3, kBlock = 100;
  Totals load[2][kBeamLooks][2];
  for (int l = 0; l < kBeamLooks; ++l)
    for (int windowed = 1; windowed >= 0; --windowed)
      for (int round = 0; round < kRounds; ++round)
        for (int whole = 1; whole >= 0; --whole)
          FullLoad(whole, windowed, static_cast<BeamLook>(l), kBlock, load[whole][l][windowed]);
  std::printf("  %-26s %-7s %-10s %-12s %10s %12s %10s\n", "path", "look", "scene", "shown", "passes/s",
              "CPU ms/pass", "CPU % core");
  for (int whole = 1; whole >= 0; --whole) {
    setenv("ZARVO_FULL_PRESENT", whole ? "1" : "0", 1);
    for (int l = 0; l < kBeamLooks; ++l) {
      const BeamLook look = static_cast<BeamLook>(l);
      for (int scene = titles ? 0 : 1; scene < 2; ++scene)
        for (int windowed = 1; windowed >= 0; --windowed) {
          const Figures f = scene == 0 ? Title(windowed, look) : load[whole][l][windowed].Average();
          std::printf("  %-26s %-7s %-10s %-12s %10.1f %12.2f %10.1f\n",
                      whole ? "whole canvas, every pass" : "changed parts", BeamLookName(look),
                      scene == 0 ? "title" : "full load", windowed ? "window" : "full screen", f.passesPerSecond,
                      f.cpuMsPerPass, f.cpuMsPerPass * f.passesPerSecond / 10);
        }
    }
  }
  unsetenv("ZARVO_FULL_PRESENT");
  auto ms = [&](int whole, int l, int windowed) { return load[whole][l][windowed].Average().cpuMsPerPass; };
  for (int windowed = 1; windowed >= 0; --windowed) {
    const char* shown = windowed ? "window" : "full screen";
    std::printf("  full load, %s: changed parts / whole canvas, CPU per pass: Thin %.2f, Bright %.2f, Glow %.2f "
                "(target: at most 1)\n",
                shown, ms(0, 0, windowed) / ms(1, 0, windowed), ms(0, 1, windowed) / ms(1, 1, windowed),
                ms(0, 2, windowed) / ms(1, 2, windowed));
    std::printf("  full load, %s: Glow / Thin, CPU per pass: changed parts %.2f, whole canvas %.2f (target: at "
                "most 2)\n",
                shown, ms(0, 2, windowed) / ms(0, 0, windowed), ms(1, 2, windowed) / ms(1, 0, windowed));
  }
}

BenchRegistrar reg("present", [] { RunPresent(true); });
// The full-load rows alone, for a quick look (the title rows start the real
// program twenty-four times); not named "present...", so that `present` runs once.
BenchRegistrar loadReg("full-load showing", [] { RunPresent(false); });

}  // namespace
