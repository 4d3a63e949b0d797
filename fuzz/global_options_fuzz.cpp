// Fuzz target: the GameStyle editor's reading of zarvo.ini and what Apply makes
// of it. Whatever the file held, the game must be able to read what Apply writes.
#include <cstdlib>
#include <vector>

#include "common/data_error.h"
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
  GlobalOptions options;
  std::vector<std::string> problems;
  ReadGlobalOptions(GameIniPath(g.programFolder), options, problems);
  FitGlobalOptionsForGame(options);
  if (!PlainName(options.controlSetName) || !PlainName(options.gameStyleName)) return 0;
  // Apply's text, written without the atomic replace's flush to disk (too slow per input).
  const std::string text = GlobalOptionsText(options);
  WriteFuzzInput("zarvo.ini", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  try {
    ReadIniFile(g);
  } catch (const DataError&) {
    std::abort();  // Apply would write a zarvo.ini the game refuses
  }
  return 0;
}
