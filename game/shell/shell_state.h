// Start-up, loop and display-mode state of the game window; never wiped.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct ModeEntry {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  std::string text;  // "W * H * B"
};

struct ShellState {
  ModeEntry desktopMode;            // in force at start, restored at exit
  ModeEntry chosenMode;             // read from resolution.txt
  std::vector<ModeEntry> modeList;  // distinct modes in enumeration order
  int16_t chosenModeIndex = 0;
  int16_t aiDebug = 0;          // "testai": computer racers draw their steering
  int16_t skipStartupTest = 0;  // "testai" or "notest"
  int16_t resizeCount = 0;      // resize events seen, saturating at 2
  int16_t assetsLoaded = 0;     // once-only guard of the start-up load
  int16_t loadingAssets = 0;
  int16_t gameInitialised = 0;
  int16_t gameRunning = 0;
  int16_t abortGame = 0;
  int16_t quitting = 0;
  int16_t paused = 0;
  int16_t playerPaused = 0;      // P, Pause, a pad's Start or a lost focus stood the game; the same resumes it
  int16_t hadFocus = 0;          // the window had the focus at the last frame
  int16_t pauseOnFocusLoss = -1; // an online session clears it: one machine's focus must not stop all
  int16_t pausedSlot = -1;       // "PAUSED", a dynamic slot
  int16_t resumeSlot = -1;       // the keys that resume
  int16_t menuOpen = 0;
  int16_t titleShown = 0;
  int16_t startRequested = 0;     // space on the title: the attract loop ends and a game starts
  int16_t exitQuestionShown = 0;
  int16_t noJoystickToldPlayer = 0;  // "No joystick detected..." was shown this run
  int16_t questionAnswered = 0;
  int16_t questionSlot = -1;       // "Exit zarvo?" text, a dynamic slot
  int16_t answerSlot = -1;         // "(Y/N)" text
  int16_t hiddenByQuestion[3] = {};  // visibility of the game-over, clock and logo texts before the question
  int16_t resumed = 0;             // the exit question was answered No during the last event pass
  int16_t blinkPhase = 0;          // flips once per game second
  int32_t gameClock = 0;           // seconds shown by the clock text
  int32_t gameOverCountdown = -1;  // game ms until the game ends; -1 idle
  int16_t startupErrorArmed = 0;
  int16_t screenshotTaken = 0;  // errors now go to the crash log
  std::deque<KeyEvent> pendingKeys;  // key-down events not yet handled
  int16_t collectKeys = 0;             // the console takes the key-down events itself
  std::vector<KeyEvent> collectedKeys;  // key-down events for the console, oldest first
  int64_t eventPasses = 0;           // event passes since start (--frames counts these)
  std::string recordingPath;            // the recording of this run, named in the crash log
  std::function<void()> saveRecording;  // writes that recording as it stands
};
