// Joystick slots on SDL: raw joysticks and known pads in the standard layout.
#include "platform/sdl/sdl_pads.h"

#include <algorithm>

namespace {

// Slots stop at 16: OpenAll stops opening there and Added refuses a device once no empty slot lies
// below this count.
constexpr int kMostSlots = 16;
// Compared with the signed axis value before Raw shifts it.
constexpr Sint16 kTriggerDown = 16000;  // a trigger pulled past half counts as its button

// The standard buttons in the order of kPadButtonNames (the triggers last).
const SDL_GameControllerButton kPadOrder[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
// The 15 named buttons plus the two trigger buttons fill kPadButtons, so State can give the
// triggers the two bits after the loop.
static_assert(sizeof kPadOrder / sizeof kPadOrder[0] + 2 == kPadButtons, "two triggers follow the buttons");

// Maps SDL's signed axis range onto 0..65535, the range Caps reports: -32768 becomes 0, 0 becomes
// 32768, 32767 becomes 65535.
uint32_t Raw(Sint16 v) { return static_cast<uint32_t>(v + 32768); }

}  // namespace

// A known pad is opened through the game-controller layer and its joystick taken from it, so such
// a slot is closed through the pad alone; false leaves the slot empty.
bool SdlPads::Open(int deviceIndex, Slot& s) {
  s = Slot{};
  if (SDL_IsGameController(deviceIndex)) s.pad = SDL_GameControllerOpen(deviceIndex);
  s.joystick = s.pad ? SDL_GameControllerGetJoystick(s.pad) : SDL_JoystickOpen(deviceIndex);
  if (!s.joystick) return false;
  s.id = SDL_JoystickInstanceID(s.joystick);
  return true;
}

void SdlPads::OpenAll() {
  CloseAll();
  SDL_JoystickUpdate();
  for (int i = 0; i < SDL_NumJoysticks() && Count() < kMostSlots; ++i) {
    Slot s;
    if (Open(i, s)) slots.push_back(s);
  }
}

void SdlPads::CloseAll() {
  for (Slot& s : slots) {
    if (s.pad)
      SDL_GameControllerClose(s.pad);
    else if (s.joystick)
      SDL_JoystickClose(s.joystick);
  }
  slots.clear();
}

// The instance id keeps a device already in a slot from taking a second one, since
// RefreshJoysticks calls this for every attached device.
int SdlPads::Added(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Slot& s : slots)
    if (s.joystick && s.id == id) return -1;  // found by an earlier refresh
  size_t free = 0;
  while (free < slots.size() && slots[free].joystick) ++free;
  // With no emptied slot, free equals the slot count, so the vector grows until it reaches
  // kMostSlots.
  if (free >= kMostSlots) return -1;
  Slot s;
  if (!Open(deviceIndex, s)) return -1;
  if (free == slots.size()) slots.push_back(s);
  else slots[free] = s;
  return static_cast<int>(free);
}

// The emptied slot stays in the vector, so later slots keep their numbers and Count does not
// shrink.
int SdlPads::Removed(SDL_JoystickID id) {
  for (size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    if (!s.joystick || s.id != id) continue;
    if (s.pad)
      SDL_GameControllerClose(s.pad);
    else
      SDL_JoystickClose(s.joystick);
    s = Slot{};
    return static_cast<int>(i);
  }
  return -1;
}

bool SdlPads::Caps(int slot, JoystickCaps& caps) const {
  if (slot < 0 || slot >= Count() || !slots[slot].joystick) return false;
  const Slot& s = slots[slot];
  caps = JoystickCaps{};
  const char* name = s.pad ? SDL_GameControllerName(s.pad) : SDL_JoystickName(s.joystick);
  caps.name = name ? name : "Joystick";
  // Every axis is reported over Raw's range.
  for (int a = 0; a < kJoyAxes; ++a) caps.axisMin[a] = 0, caps.axisMax[a] = 65535;
  if (s.pad) {
    caps.standardLayout = true;
    caps.numAxes = kJoyAxes;  // left stick, right stick, the triggers
    caps.numButtons = kPadButtons;
    return true;
  }
  // Hats count as four buttons each after the device's own, within 32: 10 buttons and 2 hats give
  // 18 buttons, 8 of them hat buttons.
  caps.numAxes = std::min(kJoyAxes, SDL_JoystickNumAxes(s.joystick));
  const int own = std::min(32, SDL_JoystickNumButtons(s.joystick));
  caps.numButtons = std::min(32, own + 4 * SDL_JoystickNumHats(s.joystick));
  caps.hatButtons = caps.numButtons - own;
  return true;
}

bool SdlPads::State(int slot, JoystickState& state) const {
  if (slot < 0 || slot >= Count() || !slots[slot].joystick) return false;
  // Brings the joystick readings up to date before they are read, so a call between event pumps
  // still sees the device as it is now.
  SDL_JoystickUpdate();
  const Slot& s = slots[slot];
  // A device pulled out but not yet handled by Removed reads as unreadable.
  if (!SDL_JoystickGetAttached(s.joystick)) return false;
  state = JoystickState{};
  if (s.pad) {
    SDL_GameController* p = s.pad;
    const SDL_GameControllerAxis axes[kJoyAxes] = {SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,
                                                   SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY,
                                                   SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    for (int a = 0; a < kJoyAxes; ++a) state.axis[a] = Raw(SDL_GameControllerGetAxis(p, axes[a]));
    // The d-pad steers as the left stick does: a pressed direction is the stick at its end.
    if (SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) state.axis[0] = 0;
    if (SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) state.axis[0] = 65535;
    if (SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_DPAD_UP)) state.axis[1] = 0;
    if (SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) state.axis[1] = 65535;
    // b follows kPadOrder, so after the loop it is 15 and the triggers take bits 15 and 16.
    int b = 0;
    for (SDL_GameControllerButton button : kPadOrder) {
      if (SDL_GameControllerGetButton(p, button)) state.buttons |= 1u << b;
      ++b;
    }
    if (SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerDown) state.buttons |= 1u << b;
    if (SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerDown) state.buttons |= 1u << (b + 1);
    return true;
  }
  SDL_Joystick* j = s.joystick;
  const int axes = std::min(kJoyAxes, SDL_JoystickNumAxes(j));
  // Axes the device lacks read as centred.
  for (int a = 0; a < kJoyAxes; ++a) state.axis[a] = a < axes ? Raw(SDL_JoystickGetAxis(j, a)) : 32768;
  const int buttons = std::min(32, SDL_JoystickNumButtons(j));
  for (int b = 0; b < buttons; ++b)
    if (SDL_JoystickGetButton(j, b)) state.buttons |= 1u << b;
  // A raw device's hat reads as four extra buttons after the real ones (up, right, down, left).
  for (int h = 0; h < SDL_JoystickNumHats(j) && buttons + 4 * h + 3 < 32; ++h) {
    // The loop condition lets a hat in only when all four of its bits fit: with 8 buttons, hat 0
    // takes bits 8 to 11 and hat 1 bits 12 to 15.
    const Uint8 hat = SDL_JoystickGetHat(j, h);
    const Uint8 dirs[4] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};
    for (int d = 0; d < 4; ++d)
      if (hat & dirs[d]) state.buttons |= 1u << (buttons + 4 * h + d);
  }
  return true;
}
