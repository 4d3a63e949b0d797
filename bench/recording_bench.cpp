// What recording a run costs: the platform calls of one frame of the standard
// loop with four players (keyboard, mouse, joystick) and input changing on
// every pass, through the recorder against the bare headless platform, set
// beside the standard frame at full load. Also the recording's size.
#include <filesystem>
#include <memory>

#include "bench/bench.h"
#include "bench/game_load.h"
#include "game/shell/recording_session.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"
#include "platform/record/recording.h"

namespace {

constexpr int kPasses = 200000;
constexpr int kFrames = 1500;

// Every pass: a key goes down or up, the mouse moves, the stick turns.
std::unique_ptr<HeadlessPlatform> BusyPlatform() {
  auto p = std::make_unique<HeadlessPlatform>();
  std::string error;
  p->AddJoystick("Pad", 2, 4);
  p->Open(PlatformOptions{}, error);
  for (int f = 1; f <= kPasses; ++f) {
    p->AddEvent({f, f % 2 ? ScriptEvent::KeyDown : ScriptEvent::KeyUp, 'Z', 0});
    p->AddEvent({f, ScriptEvent::MouseMove, f % 7 - 3, 2});
    p->AddEvent({f, ScriptEvent::JoyAxis, 0, 0, (f * 977) % 65536});
  }
  return p;
}

// The calls one standard frame makes: the frame timer, the keyboard read once,
// the mouse and joystick players' devices, one event pass.
double PassMicroseconds(Platform& p) {
  uint8_t keys[256];
  JoystickState st;
  int dx, dy, buttons;
  int64_t sink = 0;
  const double t0 = NowMicroseconds();
  for (int i = 0; i < kPasses; ++i) {
    sink += p.Milliseconds();
    p.GetKeyboardState(keys);
    sink += p.IsForeground();
    p.ReadMouse(dx, dy, buttons);
    p.GetJoystickState(0, st);
    p.PumpEvents();
    sink += static_cast<int64_t>(p.TakeKeyEvents().size()) + keys[90] + dx + st.axis[0];
  }
  const double us = (NowMicroseconds() - t0) / kPasses;
  if (sink == 42) std::printf(" ");
  return us;
}

void RunRecordingCost() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "zarvo-bench-recording";
  fs::remove_all(folder);
  fs::copy(ZARVO_SOURCE_DATA, folder, fs::copy_options::recursive);

  // The standard frame at full load, as the frame bench measures it.
  auto platform = std::make_unique<HeadlessPlatform>();
  auto window = std::make_unique<GameWindow>();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  LoadBenchGame(*window, *platform, folder.string(), 1920, 1080);
  std::vector<double> frame;
  for (int f = 0; f < 60 + kFrames; ++f) {
    KeepLoad(*window, 129, 201, false);
    window->area.frameScale = 16;
    const double t0 = NowMicroseconds();
    RunGameSteps(*window);
    if (f >= 60) frame.push_back(NowMicroseconds() - t0);
  }
  const double frameUs = Summarise(frame).median;

  // The same calls, bare and recorded; best of three each against the noise of a shared machine.
  double bare = 1e9, recorded = 1e9;
  size_t bytes = 0;
  for (int round = 0; round < 3; ++round) {
    auto plain = BusyPlatform();
    bare = std::min(bare, PassMicroseconds(*plain));
    RecordingWriter writer;
    auto recorder = CreateRecordingPlatform(BusyPlatform(), writer);
    recorder->Open(PlatformOptions{}, error);
    recorded = std::min(recorded, PassMicroseconds(*recorder));
    bytes = RecordingText(writer).size();
  }
  const double cost = recorded - bare;
  std::printf("  recording, input changing on every pass (a key, the mouse, a stick): %.3f us per pass "
              "(bare %.3f us, recorded %.3f us); standard frame at full load: median %.0f us; "
              "recording costs %.3f %% of it (target: under 1 %%)\n",
              cost, bare, recorded, frameUs, 100.0 * cost / frameUs);
  std::printf("  recording size at that input: %.1f bytes per pass, %.1f MB per hour at 60 passes a second\n",
              static_cast<double>(bytes) / kPasses, static_cast<double>(bytes) / kPasses * 60 * 3600 / 1e6);
  // What every start adds: the build's id, the hash of the data files, the player's files.
  std::vector<double> startMs;
  for (int i = 0; i < 10; ++i) {
    RecordingSession session;
    const double t0 = NowMicroseconds();
    StartRecording(session, folder.string(), "");
    startMs.push_back((NowMicroseconds() - t0) / 1000);
  }
  uintmax_t dataBytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) dataBytes += e.file_size();
  std::printf("  recording start (build id, hash of the %.1f MB of data files, the player's files): median %.1f ms\n",
              static_cast<double>(dataBytes) / 1e6, Summarise(startMs).median);
  fs::remove_all(folder);
}

BenchRegistrar reg("recording", RunRecordingCost);

}  // namespace
