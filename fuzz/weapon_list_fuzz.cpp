// Fuzz target: the weapon list (Weapons/WeaponList.txt).
#include "fuzz/fuzz_harness.h"
#include "game/players/players.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Weapons/WeaponList.txt", data, size);
  RunReader([](GameWindow& g) {
    LoadWeapons(g);
  });
  return 0;
}
