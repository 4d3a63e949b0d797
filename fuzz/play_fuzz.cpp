// Fuzz target: values of several files combined in play, which no single
// reader's target reaches. The input is a GameStyle, an enemy file and a race
// track, separated by form feeds (a part left out keeps the shipped file; an
// empty GameStyle part is the shipped Rally GameStyle). The
// GameStyle is read and the assets reloaded as the menu does, then a standard
// game runs with every enemy kind called in by the console's "enemy" command,
// then a race on the first track. Any pass that takes over a second is a
// finding: every loop whose count depends on a data value must stay bounded.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "fuzz/fuzz_harness.h"
#include "game/frontend/frontend.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

namespace {

constexpr int kPasses = 150;          // of each game
constexpr float kPassMs = 16;         // real ms of one pass
constexpr double kLongestPassS = 1;   // a pass over this is a hang

struct Part {
  const char* file;
  std::string shipped;
};

Part parts[] = {{"Configs/Fuzz.cfg", ""}, {"Enemies/Dart.Enemy", ""}, {"Rally/1 Sunday Oval.Track", ""}};

std::string ReadScratch(const std::string& relative) {
  std::ifstream in(FuzzWindow().programFolder + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The parts of the input: a part after a form feed is used as it is, even
// empty; a part not in the input, and an empty GameStyle, keep the shipped file.
std::vector<std::string> SplitInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> out(3);
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? text.find('\f', start) : std::string::npos;
    out[i] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (i == 0 && out[i].empty()) out[i] = parts[i].shipped;
    if (end == std::string::npos) {
      for (int j = i + 1; j < 3; ++j) out[j] = parts[j].shipped;
      break;
    }
    start = end + 1;
  }
  return out;
}

class PassClock {
 public:
  PassClock() : start_(std::chrono::steady_clock::now()) {}
  ~PassClock() {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start_;
    if (took.count() > kLongestPassS) {
      std::fprintf(stderr, "play_fuzz: one pass took %.2f s\n", took.count());
      std::abort();
    }
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// The frame timer of the game loops for a pass of kPassMs real milliseconds.
void TimePass(GameWindow& g) {
  float scale = g.area.timeScale * kPassMs;
  if (scale > g.settings.style.frameTimeLimit) scale = g.settings.style.frameTimeLimit;
  g.area.frameScale = scale;
}

void Join(GameWindow& g) {
  for (Player& p : g.players.players) {
    p.warpTimer = -1;
    p.lapsDone = 0, p.nextCheckpoint = 0, p.lapTime = 0, p.finishPlace = -1;
  }
  for (int p = 0; p < 2; ++p) JoinPlayer(g, p);
  LayoutHud(g, true);
  g.shell.gameRunning = -1;
  g.shell.gameOverCountdown = -1;
  g.area.timeScale = g.settings.style.normalTimeScale;
}

void Leave(GameWindow& g) {
  for (int p = 0; p < kMaxPlayers; ++p) RemovePlayer(g, p);
  ClearEnemies(g);
  g.shell.gameRunning = 0;
}

void StandardGame(GameWindow& g) {
  Join(g);
  ResetJunkField(g);
  ClearEnemies(g);
  for (int k = 0; k <= 4; ++k) ExecuteConsoleCommand(g, "enemy " + std::to_string(k));
  for (int pass = 0; pass < kPasses; ++pass) {
    PassClock clock;
    TimePass(g);
    Player& s = g.players.players[0];
    s.thrusting = -1;
    s.turningLeft = pass % 40 < 20 ? -1 : 0;
    s.keyFire1 = pass % 3 == 0 ? -1 : 0;
    RunGameSteps(g);
    if (pass % 60 == 59) TickGameClock(g);
  }
  Leave(g);
}

void Race(GameWindow& g) {
  if (g.race.lastTrack < 0) return;
  GameStyle& st = g.settings.style;
  const int16_t raceMode = st.raceMode;
  st.raceMode = -1;
  Join(g);
  PrepareRace(g, 0);
  StartRace(g);
  g.race.raceClock = 0;
  for (int pass = 0; pass < kPasses && !g.race.raceOver; ++pass) {
    PassClock clock;
    TimePass(g);
    RaceFrame(g);
  }
  Leave(g);
  st.raceMode = raceMode;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameWindow& g = FuzzWindow();
  if (parts[0].shipped.empty()) {
    // The least display mode: the passes cost less to draw, the rules are the same.
    g.platform->SetMode({kLeastModeWidth, kLeastModeHeight, 32});
    parts[0].shipped = ReadScratch("Configs/Rally.cfg");
    for (int i = 1; i < 3; ++i) parts[i].shipped = ReadScratch(parts[i].file);
  }
  const std::vector<std::string> input = SplitInput(data, size);
  for (int i = 0; i < 3; ++i)
    WriteFuzzInput(parts[i].file, reinterpret_cast<const uint8_t*>(input[i].data()), input[i].size());
  g.shell.skipStartupTest = -1;
  try {
    ListGameStyles(g, "Fuzz.cfg");
    ReadGameStyle(g);
    int16_t result = 0;
    ReloadAssets(g, result);
    g.shell.abortGame = 0;
    StandardGame(g);
    Race(g);
  } catch (const DataError&) {
  } catch (const ProgramExit&) {
  }
  Leave(g);
  g.shell.abortGame = 0;
  return 0;
}
