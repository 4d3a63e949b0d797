// Fuzz set-up: copying data/ happens once per process, in LLVMFuzzerInitialize,
// not per input (per-input copies make fork-mode jobs time out).
#include "fuzz/fuzz_harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/data_error.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"

namespace fs = std::filesystem;

namespace {
fs::path scratch;
std::unique_ptr<HeadlessPlatform> platform;
std::unique_ptr<GameWindow> window;

void RemoveScratch() {
  std::error_code ec;
  if (!scratch.empty()) fs::remove_all(scratch, ec);
}
}  // namespace

GameWindow& FuzzWindow() { return *window; }

void WriteFuzzInput(const std::string& relative, const uint8_t* data, size_t size) {
  std::ofstream(scratch / relative, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void RunReader(void (*read)(GameWindow&)) {
  try {
    read(*window);
  } catch (const DataError&) {
  } catch (const ProgramExit&) {
  }
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fs::temp_directory_path() / ("zarvo-fuzz-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::copy(ZARVO_SOURCE_DATA, scratch, fs::copy_options::recursive);
  std::atexit(RemoveScratch);
  platform = std::make_unique<HeadlessPlatform>();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  platform->SetMode({1920, 1080, 32});
  window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  g.platform = platform.get();
  g.programFolder = scratch.string();
  g.rng.fixedSeed = true;
  g.shell.noJoystickToldPlayer = -1;  // keeps the run quiet
  // The settings every loader relies on: themes, ini, the GameStyle and control-set lists.
  LoadSettings(g);
  ComputePlayArea(g);
  return 0;
}
