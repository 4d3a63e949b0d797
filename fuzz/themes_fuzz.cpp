// Fuzz target: the theme list (zarvothemes.txt).
#include "fuzz/fuzz_harness.h"
#include "game/shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("zarvothemes.txt", data, size);
  RunReader([](GameWindow& g) {
    ListThemes(g);
  });
  return 0;
}
