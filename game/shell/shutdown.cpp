// The one normal way out: save the settings, restore the desktop, end.
#include <cstdio>

#include "common/atomic_file.h"
#include "common/paths.h"
#include "game/frontend/frontend.h"
#include "game/online/online.h"
#include "game/shell/shell.h"

// The --screenshot picture shows the last frame, so it is taken before the clear.
void TakeRequestedScreenshot(GameWindow& g) {
  if ((g.options.screenshot.empty() && g.options.shownPicture.empty()) || g.shell.screenshotTaken) return;
  g.shell.screenshotTaken = -1;
  if (!g.options.screenshot.empty() && !g.platform->SaveScreenshot(g.options.screenshot))
    std::fprintf(stderr, "zarvo_V1: cannot write the screenshot %s\n", g.options.screenshot.c_str());
  if (!g.options.shownPicture.empty() && !g.platform->SaveShownPicture(g.options.shownPicture))
    std::fprintf(stderr, "zarvo_V1: cannot write the shown picture %s\n", g.options.shownPicture.c_str());
}

// What shutdown saves: the ini file and the chosen mode.
void SaveSettingsFiles(GameWindow& g) {
  try {
    WriteIniFile(g);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarvo: %s\n", e.what());
  }
  const ShellState& s = g.shell;
  ModeEntry mode = s.chosenMode;
  if (s.chosenModeIndex >= 0 && s.chosenModeIndex < static_cast<int>(s.modeList.size()))
    mode = s.modeList[s.chosenModeIndex];
  try {
    WriteResolutionFile(g, mode);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarvo: %s\n", e.what());
  }
}

void ShutDown(GameWindow& g) {
  TakeRequestedScreenshot(g);
  ClearCanvas(g.platform->canvas);
  // A log-out or a closed terminal ends a running game as "Game Over" would:
  // its scores go into the table before the program ends.
  if (g.shell.gameRunning && g.front.scoresAtGameEnd && CloseSignalled()) {
    UpdateHighScores(g);
    g.front.scoresAtGameEnd = 0;
  }
  // The host's settings were for its games only: this machine's own are saved.
  EndOnlineGame(g, false);
  CloseOnlineSession(g, "");
  SaveSettingsFiles(g);
  const ShellState& s = g.shell;
  // Every loop checks these flags; the exception below unwinds them directly.
  g.shell.gameRunning = 0;
  g.shell.quitting = -1;
  g.platform->CloseAudio();
  SetDisplayMode(g, s.desktopMode.width, s.desktopMode.height, s.desktopMode.bits);
  throw ProgramExit{g.online.exitCode};
}

void WriteCrashLog(GameWindow& g, int number, const std::string& description) {
  std::string text = "This data was created the last time zarvo encountered an error.\r\n" +
                     std::to_string(number) + "\r\n" + description + "\r\n";
  if (!g.shell.recordingPath.empty()) text += "Recording of this run: " + g.shell.recordingPath + "\r\n";
  try {
    ReplaceFileAtomically(JoinPath(g.programFolder, "crashlog.txt"), text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarvo: cannot write crashlog.txt: %s\n", e.what());
  }
}
