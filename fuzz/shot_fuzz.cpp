// Fuzz target: shot files (Weapons/*.Shot).
#include "fuzz/fuzz_harness.h"
#include "game/players/players.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Weapons/Blaster.Shot", data, size);
  // Scaling runs on whatever loading accepted, so a crash while scaling fuzzed shot values is a
  // finding too.
  RunReader([](GameWindow& g) {
    LoadWeapons(g);
    ScaleWeaponTypes(g);
  });
  return 0;
}
