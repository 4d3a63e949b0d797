// Test fixtures: a game window on the headless backend, a scratch program
// folder, and a way to run the real zarvo_V1 program.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/game_window.h"
#include "platform/headless/headless_platform.h"

// A fresh folder under the system temp folder, removed at the end of the test.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder();
  ~ScratchFolder();
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  void Write(const std::string& relative, const std::string& text) const;  // makes folders as needed
  std::string Read(const std::string& relative) const;                     // "" when missing
  void CopyData() const;  // copies the repository's data/ folder in
};

// A game window on the headless backend with its program folder in a scratch folder.
struct TestWindow {
  ScratchFolder folder;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<GameWindow> window;  // the tables are large: kept off the stack
  GameWindow& g;
  explicit TestWindow(bool withData = true, int width = 1920, int height = 1080);
};

// Runs zarvo_V1 with the given arguments (a blank-separated string) and
// returns its exit status; stderr goes to `errorOutput`.
int RunGameExe(const std::string& args, std::string* errorOutput = nullptr, int timeoutSeconds = 120);

// Script lines that open the menu with Escape at `frame` and choose "Quit"
// (three times Up, then Enter); the exit question is up 90 passes later.
std::string QuitThroughMenu(int frame);
