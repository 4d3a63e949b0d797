// Preferences.txt: the settings that the nine-line zarvo.ini has no room for
// (the beam look, the last initials, the gravity sources shown, ...).
// One "key = value" per line. Lines the game does not know (other keys,
// comments, blank lines) are kept as read and written back unchanged, so a
// newer or older game can share the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kPreferencesFile = "Preferences.txt";
constexpr std::size_t kPreferencesMaxBytes = 64 * 1024;  // more is ignored, with a warning
constexpr std::size_t kPreferenceMaxKey = 64;
constexpr std::size_t kPreferenceMaxValue = 256;

struct Preferences {
  std::vector<std::string> lines;  // the file's lines without their line ends
};

// Splits text into lines (LF or CRLF). Problems are added to warnings, each
// naming the file and the line: "Preferences.txt, line 3: no '=' in the line".
Preferences ParsePreferences(std::string_view text, const std::string& fileName,
                             std::vector<std::string>* warnings);
std::string FormatPreferences(const Preferences& p);

// A missing file gives empty preferences and no warning.
Preferences ReadPreferences(const std::string& path, std::vector<std::string>* warnings);
// Replaces the file atomically; throws DataError when it cannot be written.
void WritePreferences(const std::string& path, const Preferences& p);

// The value of the first line with this key (keys ignore ASCII case), or fallback.
std::string PreferenceText(const Preferences& p, std::string_view key, const std::string& fallback);
// A whole number in lo..hi; anything else gives fallback.
int PreferenceInt(const Preferences& p, std::string_view key, int lo, int hi, int fallback);
// "on"/"off" (also 1/0, yes/no, true/false); anything else gives fallback.
bool PreferenceOn(const Preferences& p, std::string_view key, bool fallback);

// Sets key to value: the first line with the key is replaced (its spacing
// normalised), or a line is added at the end. Keys are letters, digits, '.',
// '_' and '-'; a key outside that is ignored. The value is cut to
// kPreferenceMaxValue, control characters become spaces and the ends are trimmed.
// Returns false when the key was refused or the file would grow past
// kPreferencesMaxBytes.
bool SetPreference(Preferences& p, std::string_view key, std::string_view value);
bool SetPreferenceOn(Preferences& p, std::string_view key, bool on);

bool IsPreferenceKey(std::string_view key);
