// Fuzz target: the control-set editor's Save. Fuzzed form values go through the
// check before saving; a file the check lets through must be read by the game's
// own control-set reader without an error and give back the values the form
// shows, and the editor must read its own file back unchanged.
#include <cstdlib>
#include <string>

#include "common/control_set_format.h"
#include "common/rounding.h"
#include "common/text_fields.h"
#include "fuzz/editor_save_fuzz.h"

namespace {

// A number field as the game reads the form's text: empty is 0, else rounded half to even.
long long Whole(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(0, 1);
  double value = 0;
  if (!t.empty() && !ParseNumberText(t, value)) std::abort();  // the check let a non-number through
  return RoundHalfEven(value);
}

void CheckGameReading(const StyleFields& form, const std::string& file) {
  FieldReader r = FieldReaderFromText(file, "saved.Controls");
  ControlSet set;
  try {
    set = ReadControlSetFields(r);
  } catch (const DataError&) {
    std::abort();  // the editor saved a file the game refuses
  }
  if (set.name != form.description || set.playersMask != form.block.defaultPlayers) std::abort();
  // The check leaves a number without blanks around it in the radius box.
  double radius = 0;
  if (!ParseNumberText(form.text[28], radius) || set.mouseRadius != static_cast<float>(radius)) std::abort();
  for (int p = 0; p < kBlockPlayers; ++p) {
    const BlockPlayer& f = form.block.players[p];
    const PlayerControls& c = set.players[p];
    if (c.colour != static_cast<int32_t>(f.colour) || c.team != Whole(f.team) ||
        c.controlType != ControlTypeFromDevice(static_cast<int16_t>(f.controller)) ||
        (c.gamepadMode != 0) != f.gamepad || c.joystickId != Whole(f.joystick) || c.deadZone != Whole(f.deadZone) ||
        c.thrustButtons != Whole(f.thrustMask) || c.warpButtons != Whole(f.warpMask))
      std::abort();
    const int16_t bindings[kPlayerFunctions] = {c.keyThrust, c.keyLeft, c.keyRight, c.keyFire1, c.keyFire2, c.keyWarp};
    for (int fn = 0; fn < kPlayerFunctions; ++fn)
      if (bindings[fn] != Whole(form.block.keys[KeyLabelIndex(p, static_cast<PlayerFunction>(fn))])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StyleFields form = FormFromFuzzInput(data, size, StyleKind::ControlSet);
  std::string file;
  if (!SaveAsTheEditorDoes(form, StyleKind::ControlSet, file)) return 0;
  CheckGameReading(form, file);
  return 0;
}
