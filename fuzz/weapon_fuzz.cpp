// Fuzz target: weapon files (Weapons/*.Weapon).
#include "fuzz/fuzz_harness.h"
#include "game/players/players.h"

// Writes the fuzz bytes as a weapon file, loads the weapons, then scales the loaded weapon types.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Weapons/Blaster.Weapon", data, size);
  RunReader([](GameWindow& g) {
    LoadWeapons(g);
    ScaleWeaponTypes(g);
  });
  return 0;
}
