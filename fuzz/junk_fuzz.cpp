// Fuzz target: junk tree files (Junk/*.Junk).
#include "fuzz/fuzz_harness.h"
#include "game/world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Junk/_Boulder.Junk", data, size);
  RunReader([](GameWindow& g) {
    LoadJunk(g);
    ScaleJunkTypes(g);
  });
  return 0;
}
