// Headless backend: virtual clock, scripted input, recorded sounds and boxes.
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

std::unique_ptr<Platform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

// The step falls back to 16 ms when the options give zero or less. The canvas takes the current
// mode's size (1920 x 1080 unless SetMode ran first), and a script is read only when a path is
// given; its error comes back through `error`.
bool HeadlessPlatform::Open(const PlatformOptions& options, std::string& error) {
  stepMs = options.stepMs > 0 ? options.stepMs : 16;
  ResizeCanvas(canvas, currentMode.width, currentMode.height);
  if (!options.inputScript.empty()) return LoadScript(options.inputScript, error);
  return true;
}

// Each pass moves the clock one step and counts the pass, then applies every script event whose
// frame is at or before the new pass number. An event for frame 0 or 1 therefore applies on the
// first pass, and one added for a frame already past applies on the next pass.
bool HeadlessPlatform::PumpEvents() {
  ++passCount;
  clock += stepMs;
  while (nextScript < script.size() && script[nextScript].frame <= passCount) Apply(script[nextScript++]);
  bool close = closeRequested || CloseSignalled();
  // A scripted close is reported by one pass only, so a caller that goes on pumping does not see
  // it again.
  closeRequested = false;
  return !close;
}

void HeadlessPlatform::Apply(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::KeyDown:
      // Only codes 1 to 255 change the key table, but the key-down event is queued whatever the
      // code.
      if (e.a > 0 && e.a < 256) keys[e.a] = 0x80;
      keyEvents.push_back({e.a, e.b});
      break;
    case ScriptEvent::KeyUp:
      if (e.a > 0 && e.a < 256) keys[e.a] = 0;
      break;
    case ScriptEvent::MouseMove:
      mouseDx += e.a;
      mouseDy += e.b;
      break;
    case ScriptEvent::MouseButton: {
      // Left, right and middle map to 1, 2 and 4. The same value is both the button bit and the
      // key table entry, so a button also reads as held in the keyboard state.
      int bit = e.a == 1 ? 2 : e.a == 2 ? 4 : 1;  // 0 left, 1 right, 2 middle
      int code = e.a == 1 ? 2 : e.a == 2 ? 4 : 1;
      if (e.b) {
        mouseButtons |= bit;
        keys[code] = 0x80;
      } else {
        mouseButtons &= ~bit;
        keys[code] = 0;
      }
      break;
    }
    case ScriptEvent::JoyAxis:
      if (e.a >= 0 && e.a < static_cast<int>(joysticks.size()) && e.b >= 0 && e.b < kJoyAxes)
        joysticks[e.a].state.axis[e.b] = static_cast<uint32_t>(std::clamp(e.c, 0, 65535));
      break;
    case ScriptEvent::JoyButton:
      if (e.a >= 0 && e.a < static_cast<int>(joysticks.size()) && e.b >= 0 && e.b < 32) {
        if (e.c)
          joysticks[e.a].state.buttons |= 1u << e.b;
        else
          joysticks[e.a].state.buttons &= ~(1u << e.b);
      }
      break;
    case ScriptEvent::Answer:
      answers.push_back(e.a);
      break;
    case ScriptEvent::Attach: {
      // The first slot a pulled-out joystick left, else a new one.
      size_t slot = 0;
      while (slot < joysticks.size() && joysticks[slot].attached) ++slot;
      // With 16 slots in use and none free, the attach is dropped and no change is recorded.
      if (slot >= 16) break;
      const std::vector<Joy>::size_type before = joysticks.size();
      AddJoystick(e.d >= 0 && e.d < static_cast<int>(attachNames.size()) ? attachNames[e.d] : "Joystick", e.a, e.b,
                  e.c != 0);
      // AddJoystick always appends; when a freed slot was found, the new joystick moves into it
      // and the copy at the end goes. Example: slots attached, detached, attached give slot 1,
      // four entries for a moment, then three.
      if (slot < before) {
        joysticks[slot] = joysticks.back();
        joysticks.pop_back();
      }
      joystickChanges.push_back({true, static_cast<int>(slot)});
      break;
    }
    case ScriptEvent::Detach:
      // Unknown or already detached slots are ignored. The slot stays in the list so the other
      // joysticks keep their indices, and its state is cleared.
      if (e.a < 0 || e.a >= static_cast<int>(joysticks.size()) || !joysticks[e.a].attached) break;
      joysticks[e.a].attached = false;
      joysticks[e.a].state = JoystickState{};
      joystickChanges.push_back({false, e.a});
      break;
    case ScriptEvent::Focus:
      foreground = e.a != 0;
      break;
    case ScriptEvent::CloseWindow:
      closeRequested = true;
      break;
  }
}

std::vector<KeyEvent> HeadlessPlatform::TakeKeyEvents() {
  std::vector<KeyEvent> out;
  out.swap(keyEvents);
  return out;
}

void HeadlessPlatform::GetKeyboardState(uint8_t out[256]) { std::copy(keys, keys + 256, out); }

// Motion adds up between reads and is reset by each read; the buttons are a state and stay as they
// are.
void HeadlessPlatform::ReadMouse(int& dx, int& dy, int& buttons) {
  dx = mouseDx;
  dy = mouseDy;
  buttons = mouseButtons;
  mouseDx = mouseDy = 0;
}

void HeadlessPlatform::AddJoystick(const std::string& name, int axes, int buttons, bool pad) {
  Joy j;
  j.caps.name = name;
  j.caps.standardLayout = pad;
  // Counts are clamped to the limits, but every axis gets the range 0..65535 whatever numAxes is;
  // a new joystick starts attached.
  j.caps.numAxes = std::clamp(axes, 0, kJoyAxes);
  j.caps.numButtons = std::clamp(buttons, 0, 32);
  for (int a = 0; a < kJoyAxes; ++a) {
    j.caps.axisMin[a] = 0;
    j.caps.axisMax[a] = 65535;
  }
  joysticks.push_back(j);
}

std::vector<JoystickChange> HeadlessPlatform::TakeJoystickChanges() {
  std::vector<JoystickChange> out;
  out.swap(joystickChanges);
  return out;
}

bool HeadlessPlatform::GetJoystickCaps(int index, JoystickCaps& caps) {
  // A detached slot answers false, just as an index past the end does.
  if (index < 0 || index >= static_cast<int>(joysticks.size()) || !joysticks[index].attached) return false;
  caps = joysticks[index].caps;
  return true;
}

bool HeadlessPlatform::GetJoystickState(int index, JoystickState& state) {
  if (index < 0 || index >= static_cast<int>(joysticks.size()) || !joysticks[index].attached) return false;
  state = joysticks[index].state;
  return true;
}

// The virtual display's fixed mode list, largest first, as a driver would list it.
std::vector<DisplayMode> HeadlessPlatform::ListModes() {
  return {{1920, 1080, 32}, {1680, 1050, 32}, {1600, 900, 32}, {1280, 1024, 32}, {1280, 960, 32},
          {1280, 800, 32},  {1280, 720, 32},  {1024, 768, 32}, {800, 600, 32},   {640, 480, 32}};
}

bool HeadlessPlatform::SetMode(const DisplayMode& mode) {
  if (mode.width <= 0 || mode.height <= 0 || mode.width > 8192 || mode.height > 8192) return false;
  currentMode = mode;
  // The canvas is resized only when the size changes, so setting the same size again keeps the
  // picture.
  if (canvas.width != mode.width || canvas.height != mode.height) ResizeCanvas(canvas, mode.width, mode.height);
  return true;
}

// The game prints every box with its answer; this only records it and answers.
int HeadlessPlatform::MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                                 BoxIcon) {
  // Every box is recorded, including those that cannot be shown. Scripted answers are used in
  // order, and only while boxes can be shown; otherwise each box takes the default for its button
  // set.
  messageBoxes.push_back(title + "|" + text);
  if (!messageSystem) return 0;
  int answer;
  switch (buttons) {
    case BoxButtons::YesNo:
    case BoxButtons::YesNoCancel: answer = kAnswerYes; break;
    case BoxButtons::RetryCancel: answer = kAnswerRetry; break;
    default: answer = kAnswerOk; break;
  }
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  return answer;
}

bool HeadlessPlatform::OpenAudio(std::string& error) {
  if (!audioAvailable) error = "No sound device could be opened (this test has none)";
  return audioAvailable;
}

static uint32_t LittleEndian(const char* b, int bytes) {
  uint32_t v = 0;
  // Bytes are read from the last one back, so 0x10 0x27 gives 0x2710, which is 10000.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[i]);
  return v;
}

// Length of a PCM wave file in milliseconds; 0 when the file is not a PCM wave
// or is shorter than its header says (such a sound stays silent).
static int64_t WaveLengthMs(const std::string& path) {
  // Opening at the end lets tellg give the file size before the read goes back to the start.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return 0;
  const int64_t fileSize = f.tellg();
  f.seekg(0);
  char hdr[12];
  if (!f.read(hdr, 12) || std::string(hdr, 4) != "RIFF" || std::string(hdr + 8, 4) != "WAVE") return 0;
  uint32_t byteRate = 0, blockAlign = 0;
  char chunk[8];
  while (f.read(chunk, 8)) {
    const int64_t size = LittleEndian(chunk + 4, 4);
    const int64_t bodyStart = f.tellg();
    // A chunk claiming more bytes than the file holds makes the whole sound count as not a wave.
    if (bodyStart + size > fileSize) return 0;  // truncated
    std::string id(chunk, 4);
    if (id == "fmt ") {
      char fmt[16];
      if (size < 16 || !f.read(fmt, 16)) return 0;
      const uint32_t format = LittleEndian(fmt, 2), channels = LittleEndian(fmt + 2, 2);
      const uint32_t bits = LittleEndian(fmt + 14, 2);
      byteRate = LittleEndian(fmt + 8, 4);
      blockAlign = LittleEndian(fmt + 12, 2);
      // Only plain PCM is accepted: format 1, one or two channels, 8 or 16 bits.
      if (format != 1 || channels < 1 || channels > 2 || (bits != 8 && bits != 16) || blockAlign == 0) return 0;
    } else if (id == "data") {
      if (!byteRate || size < blockAlign) return 0;
      // For example, 88200 data bytes at a byte rate of 44100 give 2000 ms; any data gives at
      // least 1 ms.
      return std::max<int64_t>(1, size * 1000 / byteRate);
    }
    // Chunk bodies are padded to an even size, so an odd size skips one byte more.
    f.seekg(bodyStart + size + (size & 1));
  }
  return 0;
}

// The oldest half goes once the record holds twice the kept number: each event
// costs a constant amount on average.
void HeadlessPlatform::RecordSound(const SoundRecord& r) {
  ++soundEventCount;
  // At 8192 records, all but the last 4095 are erased, so the push leaves 4096.
  if (sounds.size() >= 2 * kKeptSoundEvents) sounds.erase(sounds.begin(), sounds.end() - (kKeptSoundEvents - 1));
  sounds.push_back(r);
}

bool HeadlessPlatform::LoadSound(int number, const std::string& path) {
  int64_t length = WaveLengthMs(path);
  SoundRecord r;
  r.time = clock;
  r.action = "load";
  r.number = number;
  r.path = path;
  // The load is recorded even when the file is rejected; a rejected file leaves any earlier sound
  // under that number as it was.
  RecordSound(r);
  if (length <= 0) return false;
  loadedSounds[number] = true;
  playingUntil[number] = 0;
  lengths[number] = length;
  return true;
}

bool HeadlessPlatform::ShareSound(int number, int source) {
  if (!loadedSounds.count(source)) return false;
  RecordSound({clock, "share", number, 0, 0, false, std::to_string(source)});
  loadedSounds[number] = true;
  playingUntil[number] = 0;
  // The shared number takes the source's length and starts out stopped.
  lengths[number] = lengths[source];
  return true;
}

// Only the sound table is emptied; the record of past events stays.
void HeadlessPlatform::UnloadSounds() {
  loadedSounds.clear();
  playingUntil.clear();
  lengths.clear();
}

void HeadlessPlatform::PlaySound(int number, int volume, int pan, bool loop) {
  if (!loadedSounds.count(number)) return;
  RecordSound({clock, "play", number, volume, pan, loop, ""});
  // A loop is marked -1 and plays until stopped; a one-shot ends at clock plus its length.
  playingUntil[number] = loop ? -1 : clock + lengths[number];
}

void HeadlessPlatform::StopSound(int number) {
  if (!loadedSounds.count(number)) return;
  RecordSound({clock, "stop", number, 0, 0, false, ""});
  playingUntil[number] = 0;
}

bool HeadlessPlatform::IsSoundPlaying(int number) {
  auto it = playingUntil.find(number);
  if (it == playingUntil.end()) return false;
  // A one-shot stops counting as playing the moment the clock reaches its end time.
  return it->second < 0 || it->second > clock;
}
