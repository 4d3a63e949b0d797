// Fuzz target: the GameStyle editor's reading of zarvo.ini and Apply's rewrite.
// Whatever the file held, the game must be able to read what Apply wrote.
#include <cstdlib>
#include <vector>

#include "common/data_error.h"
#include "common/paths.h"
#include "editors/gamestyle/global_options.h"
#include "fuzz/fuzz_harness.h"
#include "game/shell/settings.h"

namespace {
// Names are written back bare, as the game writes them; one with a comma, quote
// or line end in it does not read back as one field, by the file format.
bool PlainName(const std::string& name) { return name.find_first_of(",\"\r\n") == std::string::npos; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("zarvo.ini", data, size);
  GameWindow& g = FuzzWindow();
  const std::string path = GameIniPath(g.programFolder);
  GlobalOptions options;
  std::vector<std::string> problems;
  ReadGlobalOptions(path, options, problems);
  try {
    ApplyGlobalOptions(options, path);
  } catch (const DataError&) {
    return 0;
  }
  if (!PlainName(options.controlSetName) || !PlainName(options.gameStyleName)) return 0;
  try {
    ReadIniFile(g);
  } catch (const DataError&) {
    std::abort();  // Apply wrote a zarvo.ini the game refuses
  }
  return 0;
}
