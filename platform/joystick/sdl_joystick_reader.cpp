// The editors' joystick reader on SDL: the joystick part of SDL only, numbered
// and masked the way the game's SDL backend reads joysticks.
#include <SDL.h>

#include <algorithm>

#include "platform/joystick/sdl_virtual_joystick.h"
#include "platform/joystick_reader.h"

namespace {

class SdlJoystickReader : public JoystickReader {
 public:
  ~SdlJoystickReader() override {
    Close();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // Open: the editor's window has the focus, not SDL, so events must flow in the background.
  // SDL's own handlers would turn SIGINT and SIGTERM into a quit event the
  // editor never reads; without them the signals end the editor as they end
  // any other program (a desktop's log-out sends SIGTERM).
  bool Open() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    Refresh();
    return true;
  }

  void Refresh() override {
    Close();
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_Joystick* j = SDL_JoystickOpen(i)) sticks.push_back(j);
  }

  int Count() override { return static_cast<int>(sticks.size()); }

  std::string Name(int index) override {
    if (index < 0 || index >= Count()) return "";
    const char* name = SDL_JoystickName(sticks[index]);
    return ShortJoystickName(name ? name : "Joystick");
  }

  bool ReadButtons(int index, uint32_t& mask) override {
    if (index < 0 || index >= Count()) return false;
    SDL_JoystickUpdate();
    SDL_Joystick* j = sticks[index];
    if (!SDL_JoystickGetAttached(j)) return false;
    uint32_t buttons = 0;
    int count = std::min(32, SDL_JoystickNumButtons(j));
    for (int b = 0; b < count; ++b)
      if (SDL_JoystickGetButton(j, b)) buttons |= 1u << b;
    // A pad's hat reads as four extra buttons after the real ones (up, right, down, left).
    for (int h = 0; h < SDL_JoystickNumHats(j) && count + 4 * h + 3 < 32; ++h) {
      Uint8 hat = SDL_JoystickGetHat(j, h);
      const Uint8 dirs[4] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};
      for (int d = 0; d < 4; ++d)
        if (hat & dirs[d]) buttons |= 1u << (count + 4 * h + d);
    }
    mask = buttons;
    return true;
  }

 private:
  void Close() {
    for (SDL_Joystick* j : sticks) SDL_JoystickClose(j);
    sticks.clear();
  }

  std::vector<SDL_Joystick*> sticks;
};

}  // namespace

std::unique_ptr<JoystickReader> MakeSdlJoystickReader() {
  auto reader = std::make_unique<SdlJoystickReader>();
  if (!reader->Open()) return nullptr;
  return reader;
}

int AttachSdlVirtualJoystick(const std::string& name, int buttons) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;  // kept open: quitting would detach it
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = 2;
  desc.nbuttons = static_cast<Uint16>(buttons);
  desc.name = name.c_str();
  return SDL_JoystickAttachVirtualEx(&desc);
}

bool SetSdlVirtualButton(int index, int button, bool down) {
  SDL_Joystick* j = SDL_JoystickOpen(index);
  if (!j) return false;
  bool ok = SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0) == 0;
  SDL_JoystickClose(j);
  return ok;
}
