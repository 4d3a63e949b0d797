// Frame cost of a race with four computer racers on the shipped track with the
// most fence segments, headless at 1920x1080 with the real data.
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/bench.h"
#include "game/graphics/hud.h"
#include "game/race/race.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"

namespace {

// Counts a track's fence segments as the sum of each fence's lastPoint; the same count picks the
// heaviest track and is printed in the result line.
int FenceSegments(const Track& t) {
  int n = 0;
  for (const Fence& f : t.fences) n += f.lastPoint;
  return n;
}

void StartBenchRace(GameWindow& g, int track) {
  for (Player& p : g.players.players) {
    // Each race restarts from the same player state (no laps, first checkpoint, no finish place,
    // warp timer at -1), so restarted races cost the same as the first.
    p.lapsDone = 0, p.nextCheckpoint = 0, p.finishPlace = -1, p.warpTimer = -1;
  }
  LayoutHud(g, true);
  g.shell.gameRunning = -1;
  g.shell.gameOverCountdown = -1;
  PrepareRace(g, track);
  StartRace(g);
  // Zeroed after StartRace, so every race's clock starts from zero whatever StartRace left in it.
  g.race.raceClock = 0;
}

void RunRaceFrames() {
  namespace fs = std::filesystem;
  // The data is copied to a fresh temporary folder, so the settings file written below never lands
  // in the source data; the folder is removed again at the end.
  fs::path folder = fs::temp_directory_path() / "zarvo-bench-race";
  fs::remove_all(folder);
  fs::copy(ZARVO_SOURCE_DATA, folder, fs::copy_options::recursive);
  std::ofstream(folder / "zarvo.ini", std::ios::binary)
      << "Default.Controls\r\nRally.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n 0 \r\n";
  HeadlessPlatform p;
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  std::string error;
  p.Open(PlatformOptions{}, error);
  g.platform = &p;
  g.programFolder = folder.string();
  g.options.commandLine = "notest";
  g.rng.fixedSeed = true;
  Form_Load(g);
  InitOnFirstResize(g);
  int track = 0;
  // Starts from track 0 and moves only on a strictly larger count, so on a tie the lower-numbered
  // track wins.
  for (int i = 1; i <= g.race.lastTrack; ++i)
    if (FenceSegments(g.race.tracks[i]) > FenceSegments(g.race.tracks[track])) track = i;
  StartBenchRace(g, track);
  g.area.frameScale = 16;
  std::vector<double> frameUs;
  for (int frame = 0; frame < 3000; ++frame) {
    // A finished race is started again before the frame is timed, so all 3000 frames measure
    // racing rather than the finished state.
    if (g.race.raceOver) StartBenchRace(g, track);
    const double start = NowMicroseconds();
    RaceFrame(g);
    DoEvents(g);
    // The first 60 frames are warm-up and are not kept, which leaves 2940 samples for the median
    // and p99.
    if (frame >= 60) frameUs.push_back(NowMicroseconds() - start);
  }
  BenchStats s = Summarise(frameUs);
  std::printf("  race frame, 4 computer racers on \"%s\" (%d fence segments), 1920x1080: median %.0f us, p99 %.0f us "
              "(%zu frames)\n",
              g.race.trackName.c_str(), FenceSegments(g.race.tracks[track]), s.median, s.p99, frameUs.size());
  fs::remove_all(folder);
}

BenchRegistrar reg("race", RunRaceFrames);

}  // namespace
