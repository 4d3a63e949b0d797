// Joystick reader without devices: joysticks attached and pressed by the caller.
#include "platform/joystick_reader.h"

// A name of 32 bytes or fewer comes back whole. A longer one is cut at byte 32, or earlier when
// byte 32 is a UTF-8 continuation byte: the cut then moves back to that character's lead byte. For
// example, a three-byte character at bytes 30 to 32 gives a 30-byte name.
std::string ShortJoystickName(const std::string& name) {
  if (name.size() <= kJoystickNameLength) return name;
  size_t end = kJoystickNameLength;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// A joystick's number is its place in sticks. Nothing removes a stick, so the number it gets here
// stays fixed.
int VirtualJoystickReader::Attach(const std::string& name, bool pad) {
  Stick s;
  s.name = ShortJoystickName(name);
  s.pad = pad;
  sticks.push_back(s);
  return static_cast<int>(sticks.size()) - 1;
}

void VirtualJoystickReader::SetButtons(int index, uint32_t mask) {
  if (index >= 0 && index < Count()) sticks[index].buttons = mask;
}

void VirtualJoystickReader::SetReadable(int index, bool readable) {
  if (index >= 0 && index < Count()) sticks[index].readable = readable;
}

int VirtualJoystickReader::Count() { return static_cast<int>(sticks.size()); }

std::string VirtualJoystickReader::Name(int index) {
  return index >= 0 && index < Count() ? sticks[index].name : "";
}

bool VirtualJoystickReader::IsStandardPad(int index) { return index >= 0 && index < Count() && sticks[index].pad; }

// An index out of range, or a stick marked unreadable, fails and leaves mask as it was.
bool VirtualJoystickReader::ReadButtons(int index, uint32_t& mask) {
  if (index < 0 || index >= Count() || !sticks[index].readable) return false;
  mask = sticks[index].buttons;
  return true;
}
