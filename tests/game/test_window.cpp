// Test fixtures shared by the game tests.
#include "tests/game/test_window.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

// The folder name joins the process id and a random_device draw, so test processes running in
// parallel and several folders in one test get distinct paths. The folder exists before any Write
// or CopyData.
ScratchFolder::ScratchFolder() {
  std::random_device rd;
  path = fs::temp_directory_path() / ("zarvo-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload of remove_all keeps a failed removal from throwing out of the
  // destructor.
  std::error_code ec;
  fs::remove_all(path, ec);
}

void ScratchFolder::Write(const std::string& relative, const std::string& text) const {
  fs::path p = path / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string ScratchFolder::Read(const std::string& relative) const {
  std::ifstream f(path / relative, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void ScratchFolder::CopyData() const {
  // The copy is recursive with overwrite_existing, so files of the same name already in the folder
  // are replaced by the data copies.
  fs::copy(ZARVO_SOURCE_DATA, path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Members start in declaration order. The folder exists before CopyData, and window exists before
// g binds to it.
TestWindow::TestWindow(bool withData, int width, int height)
    : platform(std::make_unique<HeadlessPlatform>()), window(std::make_unique<GameWindow>()), g(*window) {
  if (withData) folder.CopyData();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  platform->SetMode({width, height, 32});
  g.platform = platform.get();
  g.programFolder = folder.path.string();
  // A fixed seed makes random choices repeat from run to run.
  g.rng.fixedSeed = true;
}

int RunGameExe(const std::string& args, std::string* errorOutput, int timeoutSeconds) {
  ScratchFolder out;
  std::string cmd = "timeout " + std::to_string(timeoutSeconds) + " " + ZARVO_GAME_EXE + " " + args + " 2>" +
                    (out / "stderr.txt");
  int status = std::system(cmd.c_str());
  if (errorOutput) *errorOutput = out.Read("stderr.txt");
  // A run ended by a signal gives -1. A run stopped by timeout gives timeout's own exit status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each key is held for 6 passes (96 ms, less than the menu's 250 ms repeat),
// 20 passes apart: one step each.
std::string QuitThroughMenu(int frame) {
  // For frame 100: Escape at 100, Up at 125, 145 and 165, and Return at 185.
  std::string s = std::to_string(frame) + " press ESCAPE\n";
  for (int i = 0; i < 3; ++i) s += std::to_string(frame + 25 + 20 * i) + " hold UP 6\n";
  return s + std::to_string(frame + 85) + " hold RETURN 6\n";
}
