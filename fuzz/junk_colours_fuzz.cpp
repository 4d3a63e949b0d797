// Fuzz target: the junk colour list (Junk/colors.txt).
#include "fuzz/fuzz_harness.h"
#include "game/world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Junk/colors.txt", data, size);
  RunReader([](GameWindow& g) {
    LoadJunk(g);
  });
  return 0;
}
