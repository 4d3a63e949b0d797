// Headless backend: no window, no audio device; a virtual clock, scripted
// input and a recording of sounds and message boxes, for tests and benchmarks.
#pragma once
#include <deque>
#include <map>
#include <utility>

#include "platform/platform.h"

// One scripted input event, applied at the start of event pass `frame`.
struct ScriptEvent {
  int64_t frame = 0;
  enum Kind { KeyDown, KeyUp, MouseMove, MouseButton, JoyAxis, JoyButton, Answer, CloseWindow, Focus, Attach, Detach } kind = KeyDown;
  // key+shift, dx+dy, button+down, joystick+axis/button+value;
  // Attach: axes+buttons+standard pad layout+the name's place in attachNames
  int a = 0, b = 0, c = 0, d = 0;
};

// Everything the game asked the sound device to do, in order.
struct SoundRecord {
  int64_t time = 0;    // virtual milliseconds
  std::string action;  // "load", "share", "play", "stop"
  int number = 0;
  int volume = 0;
  int pan = 0;
  bool loop = false;
  std::string path;  // for "load"; the source number for "share"
};

class HeadlessPlatform : public Platform {
 public:
  bool Open(const PlatformOptions& options, std::string& error) override;
  void Close() override {}

  void SetWindowOffset(int x, int y) override { offsetX = x, offsetY = y; }
  void KeepWindowOnTop() override {}
  void DropWindowToBottom() override {}
  bool IsForeground() override { return foreground; }
  void SetTitle(const std::string&) override {}

  bool PumpEvents() override;
  bool TakeSaveRequest() override { return std::exchange(saveRequested, false); }
  std::vector<KeyEvent> TakeKeyEvents() override;
  int64_t Milliseconds() override { return clock; }
  void Sleep(int milliseconds) override { clock += milliseconds > 0 ? milliseconds : 0; }

  void GetKeyboardState(uint8_t keys[256]) override;
  void ReadMouse(int& dx, int& dy, int& buttons) override;

  void RefreshJoysticks() override {}
  int JoystickCount() override { return static_cast<int>(joysticks.size()); }
  bool JoysticksKnownAtStart() override { return joysticksKnownAtStart; }
  bool GetJoystickCaps(int index, JoystickCaps& caps) override;
  bool GetJoystickState(int index, JoystickState& state) override;

  std::vector<DisplayMode> ListModes() override;
  DisplayMode DesktopMode() override { return {1920, 1080, 32}; }
  bool SetMode(const DisplayMode& mode) override;

  int MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                 BoxIcon icon) override;

  bool OpenAudio(std::string& error) override;
  void CloseAudio() override {}
  bool LoadSound(int number, const std::string& path) override;
  bool ShareSound(int number, int source) override;
  void UnloadSounds() override;
  void PlaySound(int number, int volume, int pan, bool loop) override;
  void StopSound(int number) override;
  bool IsSoundPlaying(int number) override;

  // Script and test access.
  bool LoadScript(const std::string& path, std::string& error);
  bool ParseScript(const std::string& text, std::string& error);
  void AddEvent(const ScriptEvent& e);  // applied at its frame (or the next pass if past)
  void AddJoystick(const std::string& name, int axes, int buttons, bool pad = false);
  std::vector<JoystickChange> TakeJoystickChanges() override;
  void MarkGameStart() override;  // the "game N" lines join the timeline, N passes from now

  bool foreground = true;      // the window has the focus (scripts: F focus on|off)
  bool saveRequested = false;  // tests: the next event pass asks the game to save, as a hidden browser tab does
  int64_t clock = 0;        // virtual milliseconds since start
  int64_t passCount = 0;    // event passes so far (the script's frame number)
  int stepMs = 16;
  int offsetX = 0, offsetY = 0;
  bool audioAvailable = true;  // tests may switch the "device" off
  // The most recent sound events (at most kKeptSoundEvents after a trim) and
  // the count of all of them, so that a long run does not grow without limit.
  static constexpr size_t kKeptSoundEvents = 4096;
  std::vector<SoundRecord> sounds;
  int64_t soundEventCount = 0;
  std::vector<std::string> messageBoxes;  // "title|text" of every box asked for
  bool joysticksKnownAtStart = true;  // false: pads show only after a press, as in a browser
  bool messageSystem = true;  // false: boxes cannot be shown (MessageBox answers 0), as on a bare X server
  DisplayMode currentMode{1920, 1080, 32};

 private:
  std::vector<ScriptEvent> script;  // sorted by frame
  std::vector<ScriptEvent> gameScript;  // "game N" lines: frames from the next online game's start
  size_t nextScript = 0;
  std::deque<int> answers;
  std::vector<KeyEvent> keyEvents;
  uint8_t keys[256] = {};
  int mouseDx = 0, mouseDy = 0, mouseButtons = 0;
  struct Joy {
    JoystickCaps caps;
    JoystickState state;
    bool attached = true;  // a pulled-out one keeps its slot until another is plugged in
  };
  std::vector<JoystickChange> joystickChanges;
  std::vector<std::string> attachNames;  // the names of the script's attach lines
  size_t scriptSlots = 0;  // joystick slots the script may name (header lines and attaches)
  std::vector<Joy> joysticks;
  std::map<int, bool> loadedSounds;
  std::map<int, int64_t> playingUntil;  // number -> virtual ms when a one-shot ends (-1 = looping)
  std::map<int, int64_t> lengths;       // number -> length of the loaded wave in ms
  bool closeRequested = false;
  void Apply(const ScriptEvent& e);
  void AddTo(std::vector<ScriptEvent>& timeline, const ScriptEvent& e);
  void RecordSound(const SoundRecord& r);
};
