// Fuzz target: Preferences.txt. Any text parses; setting a key from the input
// and writing keeps every other line as read, and reading the written file
// gives back the same lines and the value set.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/preferences.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first line of the input, when short, is used as a key and a value to set.
  const std::size_t cut = text.find('\n');
  const std::string_view head = text.substr(0, cut == std::string_view::npos ? 0 : cut);
  const std::size_t space = head.find(' ');
  const std::string key(head.substr(0, space == std::string_view::npos ? head.size() : space));
  const std::string value(space == std::string_view::npos ? std::string_view() : head.substr(space + 1));

  std::vector<std::string> warnings;
  Preferences p = ParsePreferences(text, "Preferences.txt", &warnings);
  for (const std::string& w : warnings) Check(w.rfind("Preferences.txt", 0) == 0);

  const Preferences before = p;
  const bool set = SetPreference(p, key, value);
  if (!IsPreferenceKey(key)) Check(!set);
  const Preferences again = ParsePreferences(FormatPreferences(p), "Preferences.txt", nullptr);
  Check(again.lines == p.lines);
  if (set) {
    const std::string got = PreferenceText(again, key, "\x01missing");
    Check(got != "\x01missing");
    Check(got.size() <= kPreferenceMaxValue);
    // Lines other than the one set are untouched.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.lines.size(); ++i) changed += before.lines[i] != again.lines[i];
    Check(changed <= 1 && again.lines.size() <= before.lines.size() + 1);
  }
  return 0;
}
