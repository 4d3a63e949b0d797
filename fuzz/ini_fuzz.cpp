// Fuzz target: zarvo.ini. A file that reads is written back by the game's own
// writer and must read back to the same values.
#include <cstdlib>

#include "common/data_error.h"
#include "fuzz/fuzz_harness.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("zarvo.ini", data, size);
  GameWindow& g = FuzzWindow();
  try {
    ReadIniFile(g);
  } catch (const DataError&) {
    return 0;
  }
  const IniSettings read = g.settings.ini;
  try {
    WriteIniFile(g);
    ReadIniFile(g);
  } catch (const DataError&) {
    std::abort();  // the next start would refuse the file this one saved
  }
  const IniSettings& back = g.settings.ini;
  if (back.iniGameScale != read.iniGameScale || back.iniTimeScale != read.iniTimeScale ||
      back.iniMuteAll != read.iniMuteAll || back.iniNoShake != read.iniNoShake || back.iniNoSlomo != read.iniNoSlomo ||
      back.starCount != read.starCount || back.soundVolume != read.soundVolume)
    std::abort();
  return 0;
}
