// The editors' joystick reader on SDL: the joystick part of SDL only, numbered
// and masked the way the game's SDL backend reads joysticks.
#include <SDL.h>

#include <algorithm>

#include "platform/joystick/sdl_virtual_joystick.h"
#include "platform/joystick_reader.h"
#include "platform/sdl/sdl_pads.h"

namespace {

class SdlJoystickReader : public JoystickReader {
 public:
  ~SdlJoystickReader() override {
    Close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
  }

  // Open: the editor's window has the focus, not SDL, so events must flow in the background.
  // SDL's own handlers would turn SIGINT and SIGTERM into a quit event the
  // editor never reads; without them the signals end the editor as they end
  // any other program (a desktop's log-out sends SIGTERM).
  bool Open() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return false;
    Refresh();
    return true;
  }

  void Refresh() override { pads.OpenAll(); }

  int Count() override { return pads.Count(); }

  std::string Name(int index) override {
    JoystickCaps caps;
    if (!pads.Caps(index, caps)) return "";
    return ShortJoystickName(caps.name);
  }

  bool IsStandardPad(int index) override {
    JoystickCaps caps;
    return pads.Caps(index, caps) && caps.standardLayout;
  }

  bool ReadButtons(int index, uint32_t& mask) override {
    JoystickState state;
    if (!pads.State(index, state)) return false;
    mask = state.buttons;
    return true;
  }

 private:
  void Close() { pads.CloseAll(); }

  SdlPads pads;
};

}  // namespace

std::unique_ptr<JoystickReader> MakeSdlJoystickReader() {
  auto reader = std::make_unique<SdlJoystickReader>();
  if (!reader->Open()) return nullptr;
  return reader;
}

int AttachSdlVirtualJoystick(const std::string& name, int buttons, bool pad, int hats) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;  // kept open: quitting would detach it
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = 2;
  desc.nbuttons = static_cast<Uint16>(buttons);
  desc.nhats = static_cast<Uint16>(hats);
  if (pad) {
    // Every standard axis and button present: SDL maps the device as a known pad.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.nhats = 0;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  } else {
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // no mapping: read raw
  }
  desc.name = name.c_str();
  return SDL_JoystickAttachVirtualEx(&desc);
}

bool DetachSdlVirtualJoystick(int index) { return SDL_JoystickDetachVirtual(index) == 0; }

bool SetSdlVirtualButton(int index, int button, bool down) {
  SDL_Joystick* j = SDL_JoystickOpen(index);
  if (!j) return false;
  bool ok = SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0) == 0;
  SDL_JoystickClose(j);
  return ok;
}
