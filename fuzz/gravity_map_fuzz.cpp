// Fuzz target: binary gravity map files, named by a definition, on a 16 x 12 window.
#include "fuzz/fuzz_harness.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool small = [] {
    GameWindow& g = FuzzWindow();
    g.platform->SetMode({16, 12, 32});
    ComputePlayArea(g);
    return true;
  }();
  (void)small;
  WriteFuzzInput("Gravity/Fuzz.map", data, size);
  RunReader([](GameWindow& g) { LoadGravityMapFile(g, "Fuzz.map"); });
  return 0;
}
