// Fuzz target: HighScoreNames.txt. Any text parses; every warning names the
// file; what the writer makes of the result reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/frontend/frontend.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  const HighScoreNames names = ParseHighScoreNames(text, "HighScoreNames.txt", &warnings);
  for (const std::string& w : warnings) Check(w.rfind("HighScoreNames.txt, line ", 0) == 0);
  for (const HighScoreName& n : names) Check(IsHighScoreName(n.name));
  const std::string written = FormatHighScoreNames(names);
  const HighScoreNames again = ParseHighScoreNames(written, "HighScoreNames.txt", nullptr);
  for (size_t i = 0; i < names.size(); ++i) {
    Check(again[i].name == names[i].name);
    if (!names[i].name.empty()) Check(again[i].score == names[i].score);
  }
  Check(FormatHighScoreNames(again) == written);
  return 0;
}
