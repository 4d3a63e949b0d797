// Web backend: the canvas shown in the page's <canvas>, keyboard and pointer-lock
// mouse from the page's listeners, gamepads through the Gamepad API, Web Audio
// sound, HTML message boxes. Every event pass yields to the browser until its
// next animation frame (the build suspends the game's stack meanwhile), so the
// game's nested loops and waiting boxes run unchanged.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "common/atomic_file.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "platform/beam_look.h"
#include "platform/platform.h"
#include "platform/sound_mixer.h"
#include "platform/web/web_bridge.h"
#include "platform/web/web_controls.h"
#include "platform/web/web_pads.h"
#include "platform/web/web_present_cost.h"
#include "platform/web/web_storage.h"
#include "platform/web/web_wave.h"

namespace {

// A first visit plays at the page's shape, at most this high (60 frames a
// second without a GPU) and at least the game's smallest mode.
constexpr int kFittedMaxHeight = 720, kFittedMinHeight = 480, kFittedMinWidth = 640, kFittedMaxWidth = 1920;

// The mode that fills a page of width x height: its shape, scaled into the
// heights above; 1280 x 720 when the page tells no size.
DisplayMode FittedMode(int width, int height) {
  if (width <= 0 || height <= 0) return {1280, 720, 32};
  const int h = std::clamp(height, kFittedMinHeight, kFittedMaxHeight);
  const int w = static_cast<int>(std::lround(static_cast<double>(width) * h / height));
  return {std::clamp(w, kFittedMinWidth, kFittedMaxWidth), h, 32};
}

// The page's files, for the page's own panels.
std::string dataFolder = "/zarvo";
std::string controlsJson;
double lastPresentMs = 0;

}  // namespace

double WebLastPresentMilliseconds() { return lastPresentMs; }

// The control set in use as JSON, for the page's touch controls and key panel.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zarvo_web_controls() {
  controlsJson = ControlSetJson(dataFolder);
  return controlsJson.c_str();
}

namespace {

class WebPlatform : public Platform {
 public:
  bool Open(const PlatformOptions& options, std::string& error) override {
    RestoreSavedFiles();
    dataFolder = options.dataDir;
    int width = 0, height = 0;
    WebPageSize(width, height);
    desktop = FittedMode(width, height);
    WriteFirstVisitMode(options.dataDir, desktop);
    start = WebNow();
    SetMode(desktop);
    RefreshJoysticks();
    joystickChanges.clear();  // pads there from the start were not plugged in while playing
    return true;
  }
  // The end of the program: a page whose script has returned would look frozen.
  void Close() override {
    CloseAudio();
    WebProgramEnded();
  }

  void SetWindowOffset(int x, int y) override { WebSetOffset(x, y, canvas.width, canvas.height); }
  void KeepWindowOnTop() override {}
  void DropWindowToBottom() override {}
  bool IsForeground() override { return WebPageVisible(); }
  void SetTitle(const std::string& title) override { WebSetTitle(title.c_str()); }

  bool PumpEvents() override {
    Present();
    WebWaitFrame();
    int32_t records[kWebInputMax * 4];
    const int n = WebTakeInput(records, kWebInputMax);
    saveDue = pressedSincePass;
    pressedSincePass = false;
    ReleaseHeldOver();
    for (int i = 0; i < n; ++i) Apply(records + 4 * i);
    RefreshJoysticks();
    return true;
  }
  // Besides a hidden page, the pass after any key or button press saves: a
  // settings change is kept at once, as a closed tab runs no shutdown.
  bool TakeSaveRequest() override {
    const bool due = saveDue;
    saveDue = false;
    return WebTakeHideNotice() || due;
  }

  std::vector<KeyEvent> TakeKeyEvents() override {
    std::vector<KeyEvent> out;
    out.swap(keyEvents);
    return out;
  }

  int64_t Milliseconds() override { return static_cast<int64_t>(WebNow() - start); }
  void Sleep(int milliseconds) override { emscripten_sleep(milliseconds > 0 ? milliseconds : 0); }

  void GetKeyboardState(uint8_t out[256]) override { std::copy(keys, keys + 256, out); }
  void ReadMouse(int& dx, int& dy, int& buttons) override {
    dx = mouseDx, dy = mouseDy, buttons = mouseButtons;
    mouseDx = mouseDy = 0;
  }

  // Every pass looks at the browser's pads: one that showed (after its first
  // press) or went away is a joystick plugged in or pulled out, as on the desktop.
  void RefreshJoysticks() override {
    int32_t present[kWebMaxPads];
    const int n = WebListPads(present, kWebMaxPads);
    for (const JoystickChange& c : pads.Sync(present, n)) joystickChanges.push_back(c);
  }
  int JoystickCount() override { return pads.Count(); }
  bool GetJoystickCaps(int index, JoystickCaps& caps) override {
    WebPadReading r;
    if (!ReadPad(index, r)) return false;
    caps = JoystickCaps{};
    char name[128] = {};
    WebPadName(pads.BrowserIndex(index), name, sizeof name);
    caps.name = name[0] ? name : "Gamepad";
    WebPadCaps(r, caps);
    return true;
  }
  bool JoysticksKnownAtStart() override { return false; }
  bool GetJoystickState(int index, JoystickState& state) override {
    WebPadReading r;
    if (!ReadPad(index, r)) return false;
    state = WebPadState(r);
    return true;
  }
  std::vector<JoystickChange> TakeJoystickChanges() override {
    std::vector<JoystickChange> out;
    out.swap(joystickChanges);
    return out;
  }

  // The page can show any size; the list is the one a large desktop offers,
  // with the page's own shape (the "desktop") first.
  std::vector<DisplayMode> ListModes() override {
    return {desktop,          {1920, 1080, 32}, {1680, 1050, 32}, {1600, 900, 32}, {1280, 1024, 32}, {1280, 960, 32},
            {1280, 800, 32},  {1280, 720, 32},  {1024, 768, 32},  {800, 600, 32},  {640, 480, 32}};
  }
  DisplayMode DesktopMode() override { return desktop; }
  bool SetMode(const DisplayMode& mode) override {
    if (mode.width <= 0 || mode.height <= 0 || mode.width > 8192 || mode.height > 8192) return false;
    if (canvas.width != mode.width || canvas.height != mode.height) {
      ResizeCanvas(canvas, mode.width, mode.height);
      // Left unfilled: the whole canvas is marked, so the first pass converts all of it.
      rgba.reset(new uint32_t[static_cast<size_t>(mode.width) * mode.height]);
      MarkAllCanvasDirty(canvas);
    }
    return true;
  }

  int MessageBox(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon) override {
    Present();  // the box stands over the picture as it is
    const int answer = WebMessageBox(title.c_str(), text.c_str(), static_cast<int>(buttons), static_cast<int>(icon));
    std::fill(keys, keys + 256, 0);
    mouseButtons = 0;
    return answer;
  }

  bool OpenAudio(std::string& error) override {
    if (!audioOpen && !WebAudioOpen()) {
      error = "No sound could be started (this browser offers no Web Audio)";
      return false;
    }
    audioOpen = true;
    return true;
  }
  void CloseAudio() override {
    if (!audioOpen) return;
    UnloadSounds();
    WebAudioClose();
    audioOpen = false;
  }
  bool LoadSound(int number, const std::string& path) override {
    std::string bytes;
    WaveSamples wave;
    if (!audioOpen || number < 0 || !ReadWholeFile(path, bytes)) return false;
    // The web build ships its sounds compressed (Ogg) under their usual names;
    // the browser decodes them. A player's own wave files still load as waves.
    if (bytes.compare(0, 4, "OggS") == 0) {
      WebSoundDecode(number, bytes.data(), static_cast<int>(bytes.size()));
      loaded.insert(number);
      return true;
    }
    if (!DecodeWave(bytes, wave)) return false;
    WebSoundLoad(number, wave.left.data(), wave.right.data(), static_cast<int>(wave.left.size()), wave.rate);
    loaded.insert(number);
    return true;
  }
  bool ShareSound(int number, int source) override {
    if (!audioOpen || number < 0 || !loaded.count(source)) return false;
    WebSoundShare(number, source);
    loaded.insert(number);
    return true;
  }
  void UnloadSounds() override {
    if (!audioOpen) return;
    WebSoundsClear();
    loaded.clear();
  }
  // The same levels as the desktop mixer: the volume in proportion, its pan
  // law and its headroom (the browser mixes, so there is no limiter here).
  void PlaySound(int number, int volume, int pan, bool loop) override {
    if (!audioOpen || !loaded.count(number)) return;
    const float level = MixerVolume(volume, 10000) / 10000.0f * SoundMixer::kHeadroom;
    const PanGains gains = GainsForPan(pan);
    WebSoundPlay(number, level * gains.left, level * gains.right, loop);
  }
  void StopSound(int number) override {
    if (audioOpen && loaded.count(number)) WebSoundStop(number);
  }
  bool IsSoundPlaying(int number) override { return audioOpen && loaded.count(number) && WebSoundPlaying(number); }

 private:
  DisplayMode desktop{1280, 720, 32};
  bool pressedSincePass = false, saveDue = false;
  double start = 0;
  std::unique_ptr<uint32_t[]> rgba;  // the canvas as the page's picture wants it: opaque RGBA
  BeamPicture beam;                  // the beam look's picture, when it is not Thin
  uint8_t keys[256] = {};
  // A key pressed and let go between two passes stays down for one pass, so
  // that loops reading the key states (the initials entry, the ships) see
  // the tap when a slow device runs a few passes a second.
  bool downThisPass[256] = {};
  std::vector<int> heldOver;
  std::vector<KeyEvent> keyEvents;
  int mouseDx = 0, mouseDy = 0, mouseButtons = 0;
  WebPadSlots pads;  // the browser's gamepads as joysticks 0, 1, ...
  std::vector<JoystickChange> joystickChanges;
  bool audioOpen = false;
  std::set<int> loaded;

  // Without a chosen mode a first visit starts at the page's fitted mode instead of
  // trying every size in turn; the menu still changes it.
  static void WriteFirstVisitMode(const std::string& folder, const DisplayMode& m) {
    const std::string path = JoinPath(folder, "resolution.txt");
    if (FileExists(path)) return;
    FieldWriter w;
    WriteIntLine(w, m.width);
    WriteIntLine(w, m.height);
    WriteIntLine(w, m.bits);
    WriteStringLine(w, std::to_string(m.width) + " * " + std::to_string(m.height) + " * " + std::to_string(m.bits));
    try {
      SaveFieldFile(w, path);
    } catch (...) {
    }
  }

  // Timed for the browser's bench.
  void Present() {
    const double t0 = WebNow();
    PresentChanges();
    lastPresentMs = WebNow() - t0;
  }
  // Only what changed since the last pass is converted, and shown in one upload
  // of the rectangle around it. The page scales the picture; the beam look is
  // drawn at the canvas's own size (so Bright shows as Thin below 1000 rows).
  void PresentChanges() {
    std::vector<CanvasRect> rects = TakeDirtyRects(canvas);
    if (beamLook != BeamLook::kThin) {
      if (PrepareBeamPicture(beam, beamLook, canvas, canvas.width, canvas.height))
        rects.assign(1, CanvasRect{0, 0, canvas.width, canvas.height});
      rects = UpdateBeamPicture(beam, canvas, rects);
    } else if (!beam.plain.empty()) {
      // Back from another look: the whole picture once more without it.
      beam = BeamPicture{};
      rects.assign(1, CanvasRect{0, 0, canvas.width, canvas.height});
    }
    if (rects.empty()) return;
    int left = canvas.width, top = canvas.height, right = 0, bottom = 0;
    for (const CanvasRect& r : rects) {
      if (beamLook != BeamLook::kThin) DrawBeamArea(beam, r, rgba.get(), canvas.width, 0, 0, false);
      for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* from = (beamLook != BeamLook::kThin ? rgba.get() : canvas.pixels.data()) +
                               static_cast<size_t>(y) * canvas.width + r.x;
        uint32_t* to = rgba.get() + static_cast<size_t>(y) * canvas.width + r.x;
        for (int x = 0; x < r.w; ++x) to[x] = from[x] | 0xFF000000u;
      }
      left = std::min(left, r.x), top = std::min(top, r.y);
      right = std::max(right, r.x + r.w), bottom = std::max(bottom, r.y + r.h);
    }
    WebPresent(reinterpret_cast<const uint8_t*>(rgba.get()), canvas.width, canvas.height, left, top, right - left,
               bottom - top);
  }

  // The releases held over from the last pass take effect now.
  void ReleaseHeldOver() {
    for (int vk : heldOver) keys[vk] = 0;
    heldOver.clear();
    std::fill(downThisPass, downThisPass + 256, false);
    SyncModifiers();
  }
  void SyncModifiers() {
    // The generic shift, control and alt codes follow either side's key.
    keys[16] = keys[160] | keys[161];
    keys[17] = keys[162] | keys[163];
    keys[18] = keys[164] | keys[165];
  }

  void Apply(const int32_t* r) {
    switch (r[0]) {
      case kWebInputKeyDown:
      case kWebInputKeyUp: {
        int vk = r[1];
        if (vk <= 0 || vk > 255) break;
        const bool down = r[0] == kWebInputKeyDown;
        if (!down && downThisPass[vk]) {
          heldOver.push_back(vk);
          break;
        }
        if (down) {
          downThisPass[vk] = true;
          std::erase(heldOver, vk);  // down again before its release was shown: it is held
        }
        keys[vk] = down ? 0x80 : 0;
        SyncModifiers();
        if (!down) break;
        pressedSincePass = true;
        if (vk >= 160 && vk <= 165) vk = 16 + (vk - 160) / 2;  // events name the generic modifier
        keyEvents.push_back({vk, r[2]});
        break;
      }
      case kWebInputMouseMove:
        mouseDx += r[1], mouseDy += r[2];
        break;
      case kWebInputMouseButton: {
        const int bit = r[1];  // 1 left, 2 right, 4 middle: also their key codes
        if (bit != 1 && bit != 2 && bit != 4) break;
        mouseButtons = r[2] ? (mouseButtons | bit) : (mouseButtons & ~bit);
        if (r[2]) pressedSincePass = true;
        keys[bit] = r[2] ? 0x80 : 0;
        break;
      }
      case kWebInputBlur:  // the page lost the keyboard: nothing stays held
        std::fill(keys, keys + 256, 0);
        heldOver.clear();
        mouseButtons = 0;
        break;
      default: break;
    }
  }

  bool ReadPad(int index, WebPadReading& r) {
    const int32_t browser = pads.BrowserIndex(index);
    return browser >= 0 && WebReadPad(browser, r);
  }
};

}  // namespace

std::unique_ptr<Platform> CreateWebPlatform() { return std::make_unique<WebPlatform>(); }
