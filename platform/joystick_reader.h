// Joysticks for the settings editors: how many are attached, their names and
// their buttons. The editors see joysticks only through this interface; the SDL
// reader numbers them exactly as the game does, so a joystick number chosen in
// an editor is the one the game reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kJoystickNameLength = 32;  // longest device name shown, in bytes

class JoystickReader {
 public:
  virtual ~JoystickReader() = default;
  virtual void Refresh() = 0;            // takes the joysticks attached now, numbered from 0
  virtual int Count() = 0;
  virtual std::string Name(int index) = 0;  // at most kJoystickNameLength bytes; "" for no joystick
  // A known pad, whose buttons come in the standard layout (named by PadButtonName).
  virtual bool IsStandardPad(int index) { return false; }
  // Buttons held now, bit n = button n + 1 (a hat counts as four more buttons);
  // false, mask untouched, when the joystick cannot be read.
  virtual bool ReadButtons(int index, uint32_t& mask) = 0;
};

// Cuts a device name to kJoystickNameLength bytes without splitting a UTF-8 character.
std::string ShortJoystickName(const std::string& name);

// A joystick reader with no devices of its own: tests and headless runs attach
// joysticks and press their buttons.
class VirtualJoystickReader : public JoystickReader {
 public:
  int Attach(const std::string& name, bool pad = false);   // its number
  void SetButtons(int index, uint32_t mask);
  void SetReadable(int index, bool readable);  // an unreadable joystick fails ReadButtons
  void Refresh() override {}
  int Count() override;
  std::string Name(int index) override;
  bool IsStandardPad(int index) override;
  bool ReadButtons(int index, uint32_t& mask) override;

 private:
  struct Stick {
    std::string name;
    uint32_t buttons = 0;
    bool readable = true;
    bool pad = false;
  };
  std::vector<Stick> sticks;
};

// The machine's joysticks through SDL (library zarvo_joystick_reader_sdl); null
// when SDL's joystick part cannot start.
std::unique_ptr<JoystickReader> MakeSdlJoystickReader();
