// Preferences.txt reading and writing: key = value lines, unknown lines kept.
#include "common/preferences.h"

#include <charconv>

#include "common/atomic_file.h"

namespace {

// Folds only ASCII letters, so bytes above 127 compare exactly and the locale plays no part.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  // Blank lines, and lines whose first non-blank character is '#' or ';', are comments.
  return line.empty() || line.front() == '#' || line.front() == ';';
}

// Splits "key = value"; false for comments and lines without '='.
bool SplitLine(std::string_view line, std::string_view& key, std::string_view& value) {
  if (IsComment(line)) return false;
  // Splits at the first '=', so a value may contain '=': "a = b=c" gives key "a" and value "b=c".
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

// Returns the first line whose key matches ignoring ASCII case. value is a view into that line and
// stays valid only while p.lines is unchanged.
const std::string* FindValueLine(const Preferences& p, std::string_view key, std::string_view& value) {
  for (const std::string& line : p.lines) {
    std::string_view k;
    if (SplitLine(line, k, value) && SameKey(k, key)) return &line;
  }
  return nullptr;
}

}  // namespace

bool IsPreferenceKey(std::string_view key) {
  // A key is 1 to kPreferenceMaxKey characters drawn from letters, digits, '.', '_' and '-'.
  if (key.empty() || key.size() > kPreferenceMaxKey) return false;
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

Preferences ParsePreferences(std::string_view text, const std::string& fileName, std::vector<std::string>* warnings) {
  Preferences p;
  auto warn = [&](std::size_t lineNumber, const std::string& what) {
    if (warnings) warnings->push_back(fileName + ", line " + std::to_string(lineNumber) + ": " + what);
  };
  if (text.size() > kPreferencesMaxBytes) {
    if (warnings)
      warnings->push_back(fileName + ": longer than " + std::to_string(kPreferencesMaxBytes) +
                          " bytes, the rest is ignored");
    // The cut may fall mid-line, and the partial last line is kept like any other.
    text = text.substr(0, kPreferencesMaxBytes);
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    p.lines.emplace_back(line);
    // A final newline ends the loop without adding an empty line, so "a\n" gives one line and
    // FormatPreferences writes back "a\n".
    start = end + 1;
  }
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    std::string_view key, value;
    if (IsComment(p.lines[i])) continue;
    // Malformed lines only raise warnings; they stay in p.lines and are written back unchanged.
    if (!SplitLine(p.lines[i], key, value))
      warn(i + 1, "no '=' in the line, kept as it is");
    else if (!IsPreferenceKey(key))
      warn(i + 1, "the key \"" + std::string(key.substr(0, kPreferenceMaxKey)) + "\" is not a key, kept as it is");
  }
  return p;
}

std::string FormatPreferences(const Preferences& p) {
  std::string out;
  for (const std::string& line : p.lines) {
    out += line;
    out += '\n';
  }
  return out;
}

Preferences ReadPreferences(const std::string& path, std::vector<std::string>* warnings) {
  std::string text;
  // When ReadWholeFile fails, the result is empty Preferences with no warning.
  if (!ReadWholeFile(path, text)) return {};
  const std::size_t slash = path.find_last_of('/');
  // Warnings name only the part of the path after the last '/'.
  return ParsePreferences(text, slash == std::string::npos ? path : path.substr(slash + 1), warnings);
}

void WritePreferences(const std::string& path, const Preferences& p) {
  ReplaceFileAtomically(path, FormatPreferences(p));
}

std::string PreferenceText(const Preferences& p, std::string_view key, const std::string& fallback) {
  std::string_view value;
  return FindValueLine(p, key, value) ? std::string(value) : fallback;
}

int PreferenceInt(const Preferences& p, std::string_view key, int lo, int hi, int fallback) {
  std::string_view value;
  if (!FindValueLine(p, key, value)) return fallback;
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The value is already trimmed. Trailing text such as "12abc", overflow, a leading '+', or a
  // number outside lo..hi (such as "150" with hi 100) all give fallback.
  if (ec != std::errc() || end != value.data() + value.size() || n < lo || n > hi) return fallback;
  return n;
}

bool PreferenceOn(const Preferences& p, std::string_view key, bool fallback) {
  std::string_view value;
  if (!FindValueLine(p, key, value)) return fallback;
  // Matching ignores ASCII case, so "ON" and "True" count as on; any other word gives fallback.
  for (const char* on : {"on", "1", "yes", "true"})
    if (SameKey(value, on)) return true;
  for (const char* off : {"off", "0", "no", "false"})
    if (SameKey(value, off)) return false;
  return fallback;
}

bool SetPreference(Preferences& p, std::string_view key, std::string_view value) {
  if (!IsPreferenceKey(key)) return false;
  // The value is cut to kPreferenceMaxValue bytes, and control characters including newlines
  // become spaces, so one setting stays on one line.
  std::string clean(value.substr(0, kPreferenceMaxValue));
  for (char& c : clean)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  const std::string line = std::string(key) + " = " + std::string(Trim(clean));
  std::size_t size = 0;
  std::string* target = nullptr;
  for (std::string& existing : p.lines) {
    // Counts each line plus its newline, as FormatPreferences writes them.
    size += existing.size() + 1;
    std::string_view k, v;
    // Only the first matching line is replaced, the same line that lookups read; any later
    // duplicates stay as they are.
    if (!target && SplitLine(existing, k, v) && SameKey(k, key)) target = &existing;
  }
  // The file stays within what the reader takes back.
  size += line.size() + 1 - (target ? target->size() + 1 : 0);
  // For example, the line "a = 1" (6 bytes with its newline) set to "a = 22" gives a size of 6 + 7
  // − 6 = 7. When the size is too large, p is left untouched.
  if (size > kPreferencesMaxBytes) return false;
  if (target)
    *target = line;
  else
    p.lines.push_back(line);
  return true;
}

// Stores "on" or "off", which PreferenceOn reads back.
bool SetPreferenceOn(Preferences& p, std::string_view key, bool on) { return SetPreference(p, key, on ? "on" : "off"); }
