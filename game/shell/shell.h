// Procedures of the game shell, grouped by the file that defines them.
#pragma once
#include <string>
#include <vector>

#include "game/shell/game_window.h"

// startup.cpp
int RunGameProgram(GameWindow& g);  // Form_Load, first resize, title; returns the exit code
bool Form_Load(GameWindow& g);      // false: end at once (another copy runs, or the mode choice was cancelled)
void Form_Resize(GameWindow& g);
void InitOnFirstResize(GameWindow& g);
void LoadAssets(GameWindow& g, int16_t reload, int16_t& result);
void ReloadAssets(GameWindow& g, int16_t& result);
void StartupTextTest(GameWindow& g);

// shutdown.cpp
[[noreturn]] void ShutDown(GameWindow& g);
void SaveSettingsFiles(GameWindow& g);  // the files shutdown saves, without ending
void TakeRequestedScreenshot(GameWindow& g);  // --screenshot, once
void WriteCrashLog(GameWindow& g, int number, const std::string& description);

// display_modes.cpp
std::string ModeText(int32_t width, int32_t height, int32_t bits);
// false when the file is missing or incomplete; error 6 for a mode outside these sizes.
constexpr int32_t kLeastModeWidth = 640, kLeastModeHeight = 480, kLargestModeSide = 16384;
bool ReadResolutionFile(GameWindow& g);
void WriteResolutionFile(GameWindow& g, const ModeEntry& mode);
std::vector<ModeEntry> CommonDisplayModes(const DisplayMode& desktop);  // smallest first, the desktop's last
void ListDisplayModes(GameWindow& g);
void SetDisplayMode(GameWindow& g, int32_t width, int32_t height, int32_t bits);
void FindChosenModeIndex(GameWindow& g);

// display_choice.cpp
// The first-start choice: false when the player cancelled (the program ends);
// otherwise resolution.txt has been written.
bool GetUserResNow(GameWindow& g);
void ChangeRes(GameWindow& g, int32_t width, int32_t height, int32_t bits);  // "Mode not supported" on failure
void DrawSquares(GameWindow& g);  // the test pattern on the whole canvas

// play_area.cpp
void ComputePlayArea(GameWindow& g);
void DrawBorder(GameWindow& g);

// frame_timer.cpp
void StartFrameTimer(GameWindow& g, FrameTimer& t);
void TickFrameTimer(GameWindow& g, FrameTimer& t, float limit);  // sets frameScale
void EndFrame(FrameTimer& t);                                    // last = now
void HoldFrameTimer(GameWindow& g, FrameTimer& t);               // while paused: last = clock

// events.cpp
void Form_KeyDown(GameWindow& g, int key, int shift);  // keys.cpp
void DoEvents(GameWindow& g);  // one pass of pending events; keys go to Form_KeyDown
void WaitWhile(GameWindow& g, const int16_t& flag);  // pump events while flag is set
void DoFrameEvents(GameWindow& g, FrameTimer& t);    // events, then idle while paused
void TogglePause(GameWindow& g);  // P, Pause or a joined pad's Start during a game: pause or resume

// ini_file.cpp
std::string ThemeFolderPath(const GameWindow& g);  // the current theme's folder (program folder for theme 0)
void WriteIniFile(GameWindow& g);
void ReadPreferencesFile(GameWindow& g);  // Preferences.txt -> settings.prefs, at program start
void SavePreferencesFile(GameWindow& g);  // settings.prefs -> Preferences.txt, after every change

// title.cpp
void CreateTitleTexts(GameWindow& g);  // "GAME OVER", "press space to begin", the logo, the credit line
void ShowTitleScreen(GameWindow& g);
void RunAttractLoop(GameWindow& g);
void RunTitleAndGames(GameWindow& g);
void ToggleKeysPanel(GameWindow& g);  // H on the title

// game_flow.cpp
void StartGame(GameWindow& g);
std::string ClockText(int32_t seconds);       // a timed game's clock: hh:mm:ss, the last ten seconds bare
void TickGameClock(GameWindow& g);            // once per game second: the blink and the clock
void ReadPlayerDevice(GameWindow& g, int p);  // player p's keyboard, mouse or joystick sets its flags
// Counts a running game-over countdown down by this frame; true in the frame it
// runs out, which ends the game.
bool TickGameOverCountdown(GameWindow& g);
void RunStandardGame(GameWindow& g);
void RunGameSteps(GameWindow& g);  // one frame's world steps, input and events aside
// The frame time and frames per second a loop shows when the frame rate display is on.
struct FrameRateDisplay {
  float sum = 0;
  int frames = 0;
  int16_t timeSlot = -1;
  int16_t fpsSlot = -1;
};
void ShowFrameRate(GameWindow& g, FrameRateDisplay& d);

// keys.cpp
void RunTextLoop(GameWindow& g);

// key_presses.cpp
// The keys a loop reads itself: each key-down event of `keys` once, then,
// while the key stays down, a repeat after firstRepeatMs and every repeatMs.
struct KeyPresses {
  std::vector<int> keys;
  int firstRepeatMs = 250;
  int repeatMs = 250;
  bool wasDown[256] = {};
  bool blocked[256] = {};
  int64_t nextRepeat[256] = {};
  int16_t collectBefore = 0;
};
void StartKeyPresses(GameWindow& g, KeyPresses& k);  // the loop takes the key-down events from here on
// The presses and repeats since the last call, oldest first (call after DoEvents).
// Alt+F4 is passed on as well, whatever the key set.
std::vector<KeyEvent> TakeKeyPresses(GameWindow& g, KeyPresses& k);
void EndKeyPresses(GameWindow& g, KeyPresses& k);  // key-down events go back to their earlier owner

// message_box.cpp
// Prints the box to stderr and asks the platform; when the platform cannot show
// it, draws it in the window and takes the answer from the keyboard (before the
// window or the font exists: the default button). Returns a BoxAnswer.
int ShowMessageBox(GameWindow& g, const std::string& text, const std::string& title, BoxButtons buttons,
                   BoxIcon icon);
// The box drawn in the middle of the window with the vector font (needs a loaded font).
void DrawMessageBox(GameWindow& g, const std::string& text, const std::string& title, BoxButtons buttons);
