// Fuzz target: explosion shapes (Explosions/*.2do).
#include "fuzz/fuzz_harness.h"
#include "game/world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input replaces Explode00.2do in the scratch data folder before loading.
  WriteFuzzInput("Explosions/Explode00.2do", data, size);
  RunReader([](GameWindow& g) {
    LoadExplosionShapes(g);
    // Scaling runs after loading, so fuzzed shapes also reach the scaling code.
    ScaleExplosionShapes(g);
  });
  return 0;
}
