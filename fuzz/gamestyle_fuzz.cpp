// Fuzz target: GameStyle files (Configs/*.cfg).
#include "fuzz/fuzz_harness.h"
#include "game/shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input replaces Configs/Default.cfg before the reader runs; DataError and ProgramExit count
  // as accepted answers.
  WriteFuzzInput("Configs/Default.cfg", data, size);
  RunReader([](GameWindow& g) {
    ReadGameStyle(g);
  });
  return 0;
}
