// SDL backend: the game window (sdl_screen.cpp shows the canvas in it),
// keyboard, relative mouse, joysticks and SDL_mixer sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sound_mixer.h"

int VirtualKeyFromScancode(SDL_Scancode s);

namespace {

class SdlPlatform : public Platform {
 public:
  bool Open(const PlatformOptions& options, std::string& error) override {
    // The program catches the close signals itself (CatchCloseSignals), SIGHUP included.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      error = std::string("No display available (") + SDL_GetError() +
              "). Run zarvo_V1 with --headless to play without a window.";
      return false;
    }
    SDL_DisplayMode dm{};
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0) desktop = {dm.w, dm.h, BitsOf(dm.format)};
    if (!OpenScreen(screen, options.windowed, desktop, dm.refresh_rate, error)) return false;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SetMode(desktop);
    SDL_SetRelativeMouseMode(SDL_TRUE);
    RefreshJoysticks();
    return true;
  }

  void Close() override {
    CloseAudio();
    pads.CloseAll();
    CloseScreen(screen);
    SDL_Quit();
  }

  void SetWindowOffset(int x, int y) override { SetScreenOffset(screen, x, y); }
  void ShownPictureSize(int& width, int& height) override { ShownSize(screen, canvas, width, height); }
  void KeepWindowOnTop() override {
    if (window) SDL_RaiseWindow(window);
  }
  void DropWindowToBottom() override {}
  bool IsForeground() override {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }
  void SetTitle(const std::string& title) override {
    if (window) SDL_SetWindowTitle(window, title.c_str());
  }

  bool PumpEvents() override {
    PaceFrame(screen);
    PresentCanvas(screen, canvas, beamLook);
    bool keepOpen = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: keepOpen = false; break;
        case SDL_JOYDEVICEADDED: {
          const int slot = pads.Added(e.jdevice.which);  // -1: already open since the start
          if (slot >= 0) joystickChanges.push_back({true, slot});
          break;
        }
        case SDL_JOYDEVICEREMOVED: {
          const int slot = pads.Removed(e.jdevice.which);
          if (slot >= 0) joystickChanges.push_back({false, slot});
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          // Alt+Enter switches between full screen and a window, as on most
          // desktops; the game never sees it (Enter is a player's warp key).
          if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullScreen(screen, canvas);
            break;
          }
          int vk = VirtualKeyFromScancode(e.key.keysym.scancode);
          if (vk <= 0) break;
          bool down = e.type == SDL_KEYDOWN;
          keys[vk] = down ? 0x80 : 0;
          // The generic shift, control and alt codes follow either side's key.
          keys[16] = (keys[160] | keys[161]);
          keys[17] = (keys[162] | keys[163]);
          keys[18] = (keys[164] | keys[165]);
          if (down) {
            int shift = 0;
            // The modifiers as they were at this key, not after the whole queue was read.
            Uint16 m = e.key.keysym.mod;
            if (m & KMOD_SHIFT) shift |= kShiftBit;
            if (m & KMOD_CTRL) shift |= kCtrlBit;
            if (m & KMOD_ALT) shift |= kAltBit;
            if (vk >= 160 && vk <= 165) vk = 16 + (vk - 160) / 2;  // events name the generic modifier
            keyEvents.push_back({vk, shift});
          }
          break;
        }
        case SDL_MOUSEMOTION:
          if (IsForeground()) mouseDx += e.motion.xrel, mouseDy += e.motion.yrel;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                  : e.button.button == SDL_BUTTON_MIDDLE ? 4 : 0;
          if (!bit) break;
          int code = bit;  // 1 left, 2 right, 4 middle: the same numbers as the key codes
          bool down = e.type == SDL_MOUSEBUTTONDOWN;
          mouseButtons = down ? (mouseButtons | bit) : (mouseButtons & ~bit);
          keys[code] = down ? 0x80 : 0;
          break;
        }
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SDL_SetRelativeMouseMode(SDL_TRUE);
          // A new size or a picture the system lost: show all of it again (the canvas stays as it is).
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
            screen.redrawAll = true;
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            std::fill(keys, keys + 256, 0);
            mouseButtons = 0;
          }
          break;
        default: break;
      }
    }
    return keepOpen && !CloseSignalled();
  }

  std::vector<KeyEvent> TakeKeyEvents() override {
    std::vector<KeyEvent> out;
    out.swap(keyEvents);
    return out;
  }

  int64_t Milliseconds() override { return static_cast<int64_t>(SDL_GetTicks64()); }
  void Sleep(int milliseconds) override { SDL_Delay(milliseconds > 0 ? milliseconds : 0); }

  void GetKeyboardState(uint8_t out[256]) override { std::copy(keys, keys + 256, out); }
  void ReadMouse(int& dx, int& dy, int& buttons) override {
    dx = mouseDx, dy = mouseDy, buttons = mouseButtons;
    mouseDx = mouseDy = 0;
  }

  // Devices found since the last look join in free slots; the others keep theirs.
  void RefreshJoysticks() override {
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) pads.Added(i);
  }
  int JoystickCount() override { return pads.Count(); }
  bool GetJoystickCaps(int index, JoystickCaps& caps) override { return pads.Caps(index, caps); }
  bool GetJoystickState(int index, JoystickState& state) override { return pads.State(index, state); }
  std::vector<JoystickChange> TakeJoystickChanges() override {
    std::vector<JoystickChange> out;
    out.swap(joystickChanges);
    return out;
  }

  std::vector<DisplayMode> ListModes() override {
    std::vector<DisplayMode> out;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode dm;
      if (SDL_GetDisplayMode(0, i, &dm) != 0) continue;
      out.push_back({dm.w, dm.h, BitsOf(dm.format)});  // the game drops repeats (other refresh rates)
    }
    if (out.empty()) out.push_back(desktop);
    return out;
  }
  DisplayMode DesktopMode() override { return desktop; }

  // The screen keeps the desktop resolution; the canvas takes the mode's size
  // and is scaled onto the screen when presented. A window takes the canvas's size.
  bool SetMode(const DisplayMode& mode) override {
    if (mode.width <= 0 || mode.height <= 0 || mode.width > 16384 || mode.height > 16384) return false;
    if (canvas.width != mode.width || canvas.height != mode.height) {
      ResizeCanvas(canvas, mode.width, mode.height);
      FitWindowToCanvas(screen, canvas);
    }
    return true;
  }

  int MessageBox(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon) override {
    std::vector<SDL_MessageBoxButtonData> b;
    auto add = [&](int id, const char* label, Uint32 flags) { b.push_back({flags, id, label}); };
    const Uint32 ret = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, esc = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (buttons) {
      case BoxButtons::Ok: add(kAnswerOk, "OK", ret | esc); break;
      case BoxButtons::OkCancel: add(kAnswerOk, "OK", ret), add(kAnswerCancel, "Cancel", esc); break;
      case BoxButtons::YesNo: add(kAnswerYes, "Yes", ret), add(kAnswerNo, "No", esc); break;
      case BoxButtons::YesNoCancel:
        add(kAnswerYes, "Yes", ret), add(kAnswerNo, "No", 0), add(kAnswerCancel, "Cancel", esc);
        break;
      case BoxButtons::RetryCancel: add(kAnswerRetry, "Retry", ret), add(kAnswerCancel, "Cancel", esc); break;
    }
    Uint32 flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR
                 : icon == BoxIcon::Exclamation ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxData data{flags, window, title.c_str(), text.c_str(), static_cast<int>(b.size()), b.data(),
                            nullptr};
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    int chosen = b.front().buttonid;
    if (SDL_ShowMessageBox(&data, &chosen) != 0)
      chosen = 0;  // no message system (a bare X server): the game draws the box
    else if (chosen < 0)
      chosen = b.front().buttonid;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetRelativeMouseMode(SDL_TRUE);
    std::fill(keys, keys + 256, 0);
    return chosen;
  }

  bool OpenAudio(std::string& error) override {
    if (audioOpen) return true;
    // A wave file shorter than its header says is refused rather than played in part.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    // Always 16-bit stereo for the mixer below; SDL converts for the device.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("The sound system could not start (") + SDL_GetError() + ")";
      return false;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
      error = std::string("No sound device could be opened (") + SDL_GetError() + ")";
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // The library's own channels stay unused: every sound goes through one
    // mixer of ours, which pans and limits the sum.
    Mix_HookMusic(&SdlPlatform::MixHook, &mixer);
    audioOpen = true;
    return true;
  }
  void CloseAudio() override {
    if (!audioOpen) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    UnloadSounds();
    audioOpen = false;
  }
  bool LoadSound(int number, const std::string& path) override {
    if (!audioOpen || number < 0 || !IsRiffWave(path)) return false;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return false;
    // The chunk is already in the device's format: 16-bit stereo frames.
    const int16_t* from = reinterpret_cast<const int16_t*>(chunk->abuf);
    auto samples = std::make_shared<const std::vector<int16_t>>(from, from + chunk->alen / 4 * 2);
    Mix_FreeChunk(chunk);
    if (samples->empty()) return false;
    loaded[number] = samples;
    mixer.SetSamples(number, samples);
    return true;
  }
  bool ShareSound(int number, int source) override {
    auto it = loaded.find(source);
    if (!audioOpen || number < 0 || it == loaded.end()) return false;
    loaded[number] = it->second;
    mixer.SetSamples(number, it->second);
    return true;
  }
  void UnloadSounds() override {
    mixer.Clear();
    loaded.clear();
  }
  // Playing a number again restarts it, with the new level and pan.
  void PlaySound(int number, int volume, int pan, bool loop) override {
    if (!audioOpen || !loaded.count(number)) return;
    mixer.Play(number, MixerVolume(volume, 10000) / 10000.0f, pan, loop);
  }
  void StopSound(int number) override {
    if (audioOpen) mixer.Stop(number);
  }
  bool IsSoundPlaying(int number) override { return audioOpen && mixer.Playing(number); }

 private:
  static int BitsOf(Uint32 format) {
    int bits = SDL_BITSPERPIXEL(format);
    return bits >= 24 ? 32 : bits;
  }
  SdlScreen screen;
  SDL_Window*& window = screen.window;
  DisplayMode desktop{1024, 768, 32};
  uint8_t keys[256] = {};
  std::vector<KeyEvent> keyEvents;
  int mouseDx = 0, mouseDy = 0, mouseButtons = 0;
  SdlPads pads;
  std::vector<JoystickChange> joystickChanges;
  bool audioOpen = false;
  SoundMixer mixer;
  std::map<int, SoundMixer::Samples> loaded;  // by sound number; shared numbers hold the same samples

  static void SDLCALL MixHook(void* mixerPtr, Uint8* stream, int bytes) {
    static_cast<SoundMixer*>(mixerPtr)->Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
  }

  // Only RIFF wave files are sounds: the mixer would otherwise guess at other formats.
  static bool IsRiffWave(const std::string& path) {
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
    if (!f) return false;
    char hdr[12] = {};
    bool ok = SDL_RWread(f, hdr, 1, 12) == 12 && SDL_memcmp(hdr, "RIFF", 4) == 0 && SDL_memcmp(hdr + 8, "WAVE", 4) == 0;
    SDL_RWclose(f);
    return ok;
  }
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() { return std::make_unique<SdlPlatform>(); }
