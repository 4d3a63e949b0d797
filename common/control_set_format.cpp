// The control-set file's reader, shared by the game and the control-set editor.
#include "common/control_set_format.h"

#include <cmath>
#include <limits>

#include "common/data_error.h"
#include "common/text_fields.h"

namespace {

constexpr int kFirstPlayerField = 3;   // fields 3 to 34: eight per player
constexpr int kPlayerFields = 8;
constexpr int kFirstKeyField = 35;     // fields 35 to 58: six bindings per player
constexpr int kFirstIgnoredField = 59; // fields 59 to 86: the editor's hidden GameStyle texts
constexpr int kMouseRadiusField = 87;

// A button mask is written as a long but kept in 16 bits.
int16_t ReadMask16(FieldReader& r) {
  int32_t value = ReadI32(r);
  if (value < INT16_MIN || value > INT16_MAX)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   "\"" + std::to_string(value) + "\" does not fit a 16-bit button mask");
  return static_cast<int16_t>(value);
}

// The mouse radius is kept as text by the editor.
float ReadRadiusText(FieldReader& r) {
  std::string text = ReadStringField(r);
  double value = 0;
  if (!ParseNumberText(text, value))
    ThrowDataError(kErrorTypeMismatch, r.path, r.fieldNumber, "\"" + text + "\" is not a number");
  if (std::fabs(value) > std::numeric_limits<float>::max())
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   "\"" + text + "\" does not fit a single-precision number");
  return static_cast<float>(value);
}

void ReadPlayerField(FieldReader& r, int slot, PlayerControls& c) {
  switch (slot) {
    case 0: c.colour = ReadI32(r); break;
    case 1: c.team = ReadI16(r); break;
    case 2: c.controlType = ControlTypeFromDevice(ReadI16(r)); break;
    case 3: c.gamepadMode = ReadI16(r) != 0 ? -1 : 0; break;
    case 4: c.joystickId = ReadI16(r); break;
    case 5: c.deadZone = ReadI32(r); break;
    case 6: c.thrustButtons = ReadMask16(r); break;
    default: c.warpButtons = ReadMask16(r); break;
  }
}

// Player 1's bindings in the order thrust, left, right, fire 1, fire 2, warp;
// players 2 to 4 are stored backwards.
int16_t& Binding(PlayerControls& c, int player, int slot) {
  int16_t* order[6] = {&c.keyThrust, &c.keyLeft, &c.keyRight, &c.keyFire1, &c.keyFire2, &c.keyWarp};
  return *order[player == 0 ? slot : 5 - slot];
}

}  // namespace

int16_t ControlTypeFromDevice(int16_t device) {
  if (device == 1) return kControlMouse;
  if (device >= 2) return kControlJoystick;
  return device;
}

bool IsControlSetNumberField(int field) { return field >= 2 && field < kFirstIgnoredField; }

void ReadControlSetField(FieldReader& r, int field, ControlSet& set) {
  if (field == 1) {
    set.name = ReadStringField(r);
  } else if (field == 2) {
    set.playersMask = ReadI16(r);
  } else if (field < kFirstKeyField) {
    const int i = field - kFirstPlayerField;
    ReadPlayerField(r, i % kPlayerFields, set.players[i / kPlayerFields]);
  } else if (field < kFirstIgnoredField) {
    const int i = field - kFirstKeyField;
    const int player = i / 6;
    Binding(set.players[player], player, i % 6) = ReadI16(r);
  } else if (field < kMouseRadiusField) {
    ReadStringField(r);
  } else if (field == kMouseRadiusField) {
    set.mouseRadius = ReadRadiusText(r);
  }
}

ControlSet ReadControlSetFields(FieldReader& reader) {
  ControlSet set;
  for (int field = 1; field <= kControlSetReadFields; ++field) ReadControlSetField(reader, field, set);
  return set;
}
