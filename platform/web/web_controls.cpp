// The control set in use for the page: zarvo.ini names it, Configs holds it.
#include "platform/web/web_controls.h"

#include <exception>

#include "common/control_set_format.h"
#include "common/paths.h"
#include "common/text_fields.h"

namespace {

// Wraps s in quotes for JSON, escaping quotes and backslashes and dropping control bytes below
// 0x20 instead of escaping them; for example a"b becomes "a\"b". Bytes from 0x80 up pass through
// unchanged.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20) continue;
    out += static_cast<char>(c);
  }
  return out + "\"";
}

}  // namespace

std::string ControlSetJson(const std::string& dataDir) {
  // Declared outside the try so the error reply can still carry the file name when only the set
  // itself fails to read; it stays empty if zarvo.ini cannot be read.
  std::string name;
  try {
    FieldReader ini = OpenFieldFile(JoinPath(dataDir, "zarvo.ini"));
    name = ReadStringField(ini);
    FieldReader file = OpenFieldFile(ResolvePath(dataDir, "Configs\\" + name));
    const ControlSet set = ReadControlSetFields(file);
    std::string out = "{\"name\":" + Quoted(name) + ",\"title\":" + Quoted(set.name) + ",\"mask\":" + std::to_string(set.playersMask) + ",\"players\":[";
    for (int p = 0; p < kControlSetPlayers; ++p) {
      const PlayerControls& c = set.players[p];
      if (p) out += ",";
      // The six keys go out in the order thrust, left, right, fire 1, fire 2, warp, which the page
      // relies on.
      out += "{\"type\":" + std::to_string(c.controlType) + ",\"keys\":[" + std::to_string(c.keyThrust) + "," +
             std::to_string(c.keyLeft) + "," + std::to_string(c.keyRight) + "," + std::to_string(c.keyFire1) + "," +
             std::to_string(c.keyFire2) + "," + std::to_string(c.keyWarp) + "],\"joystick\":" +
             std::to_string(c.joystickId) + ",\"thrustButtons\":" + std::to_string(c.thrustButtons) +
             ",\"warpButtons\":" + std::to_string(c.warpButtons) + "}";
    }
    return out + "]}";
  } catch (const std::exception& e) {
    return "{\"name\":" + Quoted(name) + ",\"error\":" + Quoted(e.what()) + "}";
  }
}
