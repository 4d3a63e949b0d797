// Fuzz target: gravity definitions (Gravity/*.grav), built into the table on a
// small window so that each input stays quick.
#include "fuzz/fuzz_harness.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool small = [] {
    GameWindow& g = FuzzWindow();
    g.platform->SetMode({160, 120, 32});
    ComputePlayArea(g);
    g.settings.style.gravityOn = -1;
    g.settings.style.gravityFile = "Fuzz.grav";
    return true;
  }();
  (void)small;
  WriteFuzzInput("Gravity/Fuzz.grav", data, size);
  RunReader([](GameWindow& g) { BuildGravityMap(g); });
  return 0;
}
