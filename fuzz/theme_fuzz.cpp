// Fuzz target: Theme.txt.
#include "fuzz/fuzz_harness.h"
#include "game/shell/settings.h"

// Writes the fuzz bytes as Theme.txt, then reads the theme number and lists the themes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Theme.txt", data, size);
  RunReader([](GameWindow& g) {
    ReadThemeNumber(g);
    ListThemes(g);
  });
  return 0;
}
