// The control-set file (.Controls): the fields the game reads (1 to 87) and the
// reader the game and the control-set editor share. The editor checks what it
// saves with this reader, so a file it writes is one the game takes.
#pragma once

#include <cstdint>
#include <string>

struct FieldReader;

constexpr int kControlSetPlayers = 4;
constexpr int kControlSetReadFields = 87;  // the game reads fields 1 to 87; the rest belong to the editor

// Control types of a player, as the game keeps them.
constexpr int16_t kControlKeyboard = 0;
constexpr int16_t kControlJoystick = 1;
constexpr int16_t kControlMouse = 2;

// One player's part of a control set, read in full before anything is applied.
struct PlayerControls {
  int32_t colour = 0;
  int16_t team = 0;
  int16_t controlType = kControlKeyboard;
  int16_t gamepadMode = 0;
  int32_t joystickId = 0;
  int32_t deadZone = 0;
  int16_t thrustButtons = 0, warpButtons = 0;
  int16_t keyThrust = 0, keyLeft = 0, keyRight = 0, keyFire1 = 0, keyFire2 = 0, keyWarp = 0;
};

struct ControlSet {
  std::string name;
  int16_t playersMask = 0;
  float mouseRadius = 0;
  PlayerControls players[kControlSetPlayers];
};

// The file's device number: 1 is the mouse, 2 and up a joystick; 0 and below as they are.
int16_t ControlTypeFromDevice(int16_t device);

// Reads field `field` (1 to 87, the next one in the reader) into `set`; throws
// DataError naming the file and field as the reader does. Fields 59 to 86 are
// read and dropped.
void ReadControlSetField(FieldReader& reader, int field, ControlSet& set);
// Reads fields 1 to 87.
ControlSet ReadControlSetFields(FieldReader& reader);
// True for the fields the game reads as numbers (2 to 58).
bool IsControlSetNumberField(int field);
