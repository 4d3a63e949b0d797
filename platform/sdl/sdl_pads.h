// The machine's joysticks through SDL, in slots that keep their numbers while
// devices come and go. A known pad is read through SDL's game-controller
// layer in the standard layout; any other device raw, as SDL reports it.
// The game's SDL backend and the editors' joystick reader share this, so a
// number and a button chosen in an editor are the ones the game reads.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/platform.h"

class SdlPads {
 public:
  ~SdlPads() { CloseAll(); }
  void OpenAll();  // every device attached now, in SDL's order, from slot 0
  void CloseAll();
  int Count() const { return static_cast<int>(slots.size()); }
  // A device plugged in (SDL device index): opened in the first empty slot or
  // a new one; the slot, or -1 when it is already open or cannot be opened.
  int Added(int deviceIndex);
  // A device pulled out (SDL instance id): its slot, emptied, or -1.
  int Removed(SDL_JoystickID id);
  bool Caps(int slot, JoystickCaps& caps) const;
  bool State(int slot, JoystickState& state) const;

 private:
  struct Slot {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* pad = nullptr;  // set for a known pad
    SDL_JoystickID id = -1;
  };
  std::vector<Slot> slots;
  bool Open(int deviceIndex, Slot& s);
};
