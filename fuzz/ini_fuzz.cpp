// Fuzz target: zarvo.ini.
#include "fuzz/fuzz_harness.h"
#include "game/shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("zarvo.ini", data, size);
  RunReader([](GameWindow& g) {
    ReadIniFile(g);
  });
  return 0;
}
