// Fuzz target: SpreeMessages.txt.
#include "fuzz/fuzz_harness.h"
#include "game/shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Writing the input before the reader runs means each run reads only this input's bytes.
  WriteFuzzInput("SpreeMessages.txt", data, size);
  RunReader([](GameWindow& g) {
    ReadSpreeMessages(g);
  });
  return 0;
}
