// Fuzz target: control sets (Configs/*.Controls).
#include "fuzz/fuzz_harness.h"
#include "game/players/controls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzz bytes overwrite Default.Controls in the scratch copy of data/, so ReadControlSet
  // parses them.
  WriteFuzzInput("Configs/Default.Controls", data, size);
  RunReader([](GameWindow& g) {
    ReadControlSet(g);
  });
  return 0;
}
