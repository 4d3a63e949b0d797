// Fuzz target: ship shapes (Objects/*.2do).
#include "fuzz/fuzz_harness.h"
#include "game/graphics/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Objects/PlayerShip1.2do", data, size);
  // Scaling runs on whatever loading accepted, so a crash while scaling fuzzed shapes is a finding
  // too.
  RunReader([](GameWindow& g) {
    LoadShipShapes(g);
    ScaleShipShapes(g);
  });
  return 0;
}
