// Fuzz target: the theme list (zarvothemes.txt). A list that reads holds only
// theme folders inside the program folder.
#include <cstdlib>

#include "common/paths.h"
#include "fuzz/fuzz_harness.h"
#include "game/shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("zarvothemes.txt", data, size);
  RunReader([](GameWindow& g) {
    ListThemes(g);
    for (const std::string& folder : g.settings.themes.themeFolders)
      if (!PathLeavesFolder(folder).empty()) std::abort();
  });
  return 0;
}
