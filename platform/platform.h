// The one interface through which the game reaches the machine: window and
// canvas, time, keyboard, mouse, joysticks, display modes, message boxes,
// sound and the single-instance lock. Three backends implement it: SDL, headless
// and the web browser (a WebAssembly build).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/beam_look.h"
#include "platform/canvas.h"
#include "platform/net/net_transport.h"

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
};

// Message box layouts and icons, and the button numbers they return.
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class BoxIcon { None, Information, Exclamation, Error, Question };
enum BoxAnswer { kAnswerOk = 1, kAnswerCancel = 2, kAnswerRetry = 4, kAnswerYes = 6, kAnswerNo = 7 };

// Shift state bits of a key-down event.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;
constexpr int kAltBit = 4;

struct KeyEvent {
  int key = 0;    // virtual-key code 1..255
  int shift = 0;  // kShiftBit | kCtrlBit | kAltBit
};

// A joystick as the game sees it: raw positions run from each axis's minimum
// to its maximum (0..65535 on every backend).
constexpr int kJoyAxes = 6;  // x, y, z, r, u, v
struct JoystickCaps {
  std::string name;
  int numAxes = 0;
  int numButtons = 0;
  // A known pad read through the standard layout: its buttons come in the
  // order of kPadButtonNames, its sticks and d-pad as axes x, y (left stick
  // or d-pad) and z, r (right stick).
  bool standardLayout = false;
  // A raw device's hats: each reads as four buttons (up, right, down, left)
  // after its own buttons, so the last hatButtons of numButtons are hats.
  int hatButtons = 0;
  uint32_t axisMin[kJoyAxes] = {};
  uint32_t axisMax[kJoyAxes] = {};
};
struct JoystickState {
  uint32_t axis[kJoyAxes] = {32768, 32768, 32768, 32768, 32768, 32768};
  uint32_t buttons = 0;  // bit n = button n+1 down
};

// Buttons of a standard-layout pad, by number from 0.
constexpr int kPadButtons = 17;
inline constexpr const char* kPadButtonNames[kPadButtons] = {"A",  "B",  "X",  "Y",     "BACK", "GUIDE",
                                                             "START", "LS", "RS", "LB", "RB",  "UP",
                                                             "DOWN", "LEFT", "RIGHT", "LT", "RT"};
constexpr int kPadButtonBack = 4, kPadButtonStart = 6;
// Button b (from 0) by its name: the standard name on a standard pad, "BTNn" (from 1) otherwise.
inline std::string PadButtonName(bool standardLayout, int b) {
  if (standardLayout && b >= 0 && b < kPadButtons) return kPadButtonNames[b];
  return "BTN" + std::to_string(b + 1);
}
inline std::string PadButtonName(const JoystickCaps& caps, int b) { return PadButtonName(caps.standardLayout, b); }
// A mask of buttons that must all be down, as "A+LB"; "" for none.
inline std::string PadButtonsText(bool standardLayout, uint32_t mask) {
  std::string out;
  for (int b = 0; b < 32; ++b)
    if (mask >> b & 1) out += (out.empty() ? "" : "+") + PadButtonName(standardLayout, b);
  return out;
}

// A joystick plugged in or pulled out while the program runs. An attached one
// takes the first slot a pulled-out one left, or a new slot at the end; a
// pulled-out one keeps its slot (counted, not readable), so the numbers of the
// others never move.
struct JoystickChange {
  bool attached = false;
  int index = 0;
};

// Options the backends need; the game fills them from its command line.
struct PlatformOptions {
  bool windowed = false;      // SDL: a normal window instead of full screen
  int stepMs = 16;            // headless: virtual milliseconds per event pass
  std::string inputScript;    // headless: scripted input timeline file
  std::string dataDir;        // the program folder (web: a first visit's mode is written there)
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Start-up and end. Open fails with a one-line reason in `error`.
  virtual bool Open(const PlatformOptions& options, std::string& error) = 0;
  virtual void Close() = 0;

  // Drawing surface of the window, sized to the current display mode.
  Canvas canvas;
  // How the canvas's lines look on the screen; the game sets it, presenting
  // reads it every pass (the canvas itself never changes with it).
  BeamLook beamLook = BeamLook::kThin;
  // The size of the picture on the screen: the canvas's own size unless the
  // backend scales it.
  virtual void ShownPictureSize(int& width, int& height) {
    width = canvas.width;
    height = canvas.height;
  }
  virtual void SetWindowOffset(int x, int y) = 0;  // screen shake; 0,0 restores
  virtual void KeepWindowOnTop() = 0;
  virtual void DropWindowToBottom() = 0;
  virtual bool IsForeground() = 0;
  virtual void SetTitle(const std::string& title) = 0;

  // One pass of pending window events: shows the canvas, collects key-down
  // events, updates keys, mouse and joysticks. Returns false when the system
  // asked the program to close (the window's close button).
  virtual bool PumpEvents() = 0;
  // True once after the system warned that the program may end without a
  // shutdown (a browser tab hidden or closed): the game saves its settings then.
  virtual bool TakeSaveRequest() { return false; }
  // An online game's first frame is being played: a scripted input's "game N"
  // lines count their passes from here (headless; the others ignore it).
  virtual void MarkGameStart() {}
  // The network an online session uses: `real` itself, or around it a layer
  // that records what it brings (a recorded run) or serves it from the
  // recording in its place (a replay).
  virtual std::unique_ptr<NetTransport> WrapNetwork(std::unique_ptr<NetTransport> real) { return real; }
  // Key-down events collected by the passes since the last call, oldest first.
  virtual std::vector<KeyEvent> TakeKeyEvents() = 0;

  virtual int64_t Milliseconds() = 0;  // monotonic clock
  virtual void Sleep(int milliseconds) = 0;

  // 256 key states in virtual-key codes, bit 7 = down; mouse buttons at 1, 2, 4.
  virtual void GetKeyboardState(uint8_t keys[256]) = 0;
  // Relative mouse motion since the last call, and the buttons (bit 0 left,
  // bit 1 right, bit 2 middle). Motion counts only while the window has focus.
  virtual void ReadMouse(int& dx, int& dy, int& buttons) = 0;

  // Joysticks: numbered 0..count-1 as found at the last refresh.
  virtual void RefreshJoysticks() = 0;
  virtual int JoystickCount() = 0;
  virtual bool GetJoystickCaps(int index, JoystickCaps& caps) = 0;
  virtual bool GetJoystickState(int index, JoystickState& state) = 0;
  // False where a controller shows only after its first button press (a
  // browser): finding none at start-up then says nothing about the player's pads.
  virtual bool JoysticksKnownAtStart() { return true; }
  // The joysticks plugged in or pulled out during the passes since the last
  // call, oldest first. The game refreshes after a change. A backend that
  // cannot tell has none.
  virtual std::vector<JoystickChange> TakeJoystickChanges() { return {}; }

  // Display modes in the order the system lists them (repeats allowed).
  virtual std::vector<DisplayMode> ListModes() = 0;
  virtual DisplayMode DesktopMode() = 0;
  // Switches the canvas (and the screen where that is possible) to a mode.
  virtual bool SetMode(const DisplayMode& mode) = 0;

  // Shows a modal box and returns the button chosen (BoxAnswer), or 0 when the
  // system could not show it; the game then draws the box itself.
  virtual int MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) = 0;

  // Sound: loaded once per file, played by number; a failed open says in words what failed.
  virtual bool OpenAudio(std::string& error) = 0;
  virtual void CloseAudio() = 0;
  virtual bool LoadSound(int number, const std::string& path) = 0;
  // Gives number its own playback of the data already loaded for source.
  virtual bool ShareSound(int number, int source) = 0;
  virtual void UnloadSounds() = 0;
  // volume: hundredths of a decibel, -10000..0; pan: -10000 (left)..10000 (right)
  virtual void PlaySound(int number, int volume, int pan, bool loop) = 0;
  virtual void StopSound(int number) = 0;
  virtual bool IsSoundPlaying(int number) = 0;

  // Single instance per program folder: false when another copy holds the lock.
  // The lock lasts until the process ends; asking again once it is held succeeds.
  bool AcquireInstanceLock(const std::string& programFolder);

  // Writes the canvas as it is now to a PNG file.
  bool SaveScreenshot(const std::string& pngPath);
  // Writes the picture as the screen shows it: scaled to ShownPictureSize, in the beam look.
  bool SaveShownPicture(const std::string& pngPath);

 private:
  int instanceLockFd = -1;
};

// A volume in hundredths of a decibel (-10000 silent .. 0 full) as a mixer level
// 0..maxLevel. The stored value is a decibel figure, but a decibel mapping
// leaves the lower half of the range inaudible; the level follows the volume
// in proportion instead, so every step is heard and only -10000 is silent.
int MixerVolume(int volume, int maxLevel);

// SIGTERM, SIGINT and SIGHUP (a desktop log-out, a closed terminal, Ctrl+C)
// from here on ask the program to close as the window's close button does: the
// backends' PumpEvents returns false at its next pass, so the game ends through
// its normal shutdown instead of dying with its files unsaved.
void CatchCloseSignals();
bool CloseSignalled();

std::unique_ptr<Platform> CreateHeadlessPlatform();
std::unique_ptr<Platform> CreateSdlPlatform();
std::unique_ptr<Platform> CreateWebPlatform();

// The virtual-key code for a key name such as "SPACE", "F4", "A", "LEFT"
// (case-insensitive); 0 when unknown. Used by input scripts and tools.
int VirtualKeyFromName(const std::string& name);
