// Fuzz target: resolution.txt.
#include "fuzz/fuzz_harness.h"
#include "game/shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("resolution.txt", data, size);
  // The reader's result is ignored; only a crash or an unexpected exception counts as a finding.
  RunReader([](GameWindow& g) {
    ReadResolutionFile(g);
  });
  return 0;
}
