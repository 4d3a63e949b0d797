// Fuzz target: enemy ship files (Enemies/*.Enemy).
#include "fuzz/fuzz_harness.h"
#include "game/world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Enemies/Dart.Enemy", data, size);
  RunReader([](GameWindow& g) {
    LoadEnemyTypes(g);
    ScaleEnemyTypes(g);
  });
  return 0;
}
