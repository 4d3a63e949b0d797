// Reading and appending the install record.
#include "installer/install_manifest.h"

#include <cctype>
#include <sstream>

#include "common/atomic_file.h"
#include "common/data_error.h"
#include "installer/install_lists.h"

namespace {

bool SafeRelative(const std::string& path) {
  // "." stands for the install folder itself and is the only path not run through
  // ListEntryRefusal.
  return !path.empty() && (path == "." || ListEntryRefusal(path).empty());
}

// A menu entry is kept as an absolute path without "." or ".." levels; whether
// the uninstaller may remove it is its own decision (only zarvo's files in the
// menu folders).
bool PlainAbsolute(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  size_t start = 1;
  // An empty part, from "/" alone, "//" or a trailing slash, is refused along with "." and "..".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  for (unsigned char c : path)
    if (c < 32) return false;
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void WriteLine(ManifestWriter& writer, const std::string& line) {
  if (!writer.file) return;
  std::fputs(line.c_str(), writer.file);
  std::fputc('\n', writer.file);
  // Flushing after every line keeps each finished step in the record even if the run ends
  // abruptly. Once the file is closed, or was never opened, lines are dropped.
  std::fflush(writer.file);
}

}  // namespace

InstallManifest ParseManifest(const std::string& text) {
  InstallManifest m;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines need a one-letter tag, a blank and content, which also skips the "#" header.
    if (line.size() < 3 || line[1] != ' ') continue;
    std::string rest = line.substr(2);
    switch (line[0]) {
      case 'F': {
        size_t blank = rest.find(' ');
        // An F line needs exactly 64 hash characters followed by a blank. The path runs from there
        // to the end of the line, blanks included, and a later line for the same path overrides an
        // earlier one.
        if (blank != 64) break;
        std::string path = rest.substr(65);
        // "." is accepted as a folder but never as a file.
        if (SafeRelative(path) && path != ".") m.shipped[path] = rest.substr(0, 64);
        break;
      }
      case 'W':
        if (SafeRelative(rest) && rest != ".") m.gameWritten.insert(rest);
        break;
      case 'D':
        if (SafeRelative(rest)) m.folders.insert(rest);
        break;
      case 'M':
        if (PlainAbsolute(rest)) m.menuEntries.insert(rest);
        break;
      default:
        break;
    }
  }
  return m;
}

std::string ManifestText(const InstallManifest& m) {
  std::string text = "# zarvo install record: F shipped file (SHA-256), W game-written file, D folder created, M menu entry\n";
  for (const auto& folder : m.folders) text += "D " + folder + "\n";
  for (const auto& [path, sha] : m.shipped) text += "F " + sha + " " + path + "\n";
  for (const auto& path : m.gameWritten) text += "W " + path + "\n";
  for (const auto& path : m.menuEntries) text += "M " + path + "\n";
  return text;
}

bool OpenManifest(ManifestWriter& writer, const std::string& path, const InstallManifest& earlier) {
  try {
    ReplaceFileAtomically(path, ManifestText(earlier));
  } catch (const DataError&) {
    return false;
  }
  // Appending after the atomic rewrite keeps the surviving earlier lines first and adds this run's
  // lines after them.
  writer.file = std::fopen(path.c_str(), "a");
  return writer.file != nullptr;
}

bool AppendToManifest(ManifestWriter& writer, const std::string& path) {
  // Opens the existing record for appending without rewriting it or dropping bad lines.
  writer.file = std::fopen(path.c_str(), "a");
  return writer.file != nullptr;
}

void RecordShipped(ManifestWriter& writer, const std::string& relative, const std::string& sha256) {
  WriteLine(writer, "F " + sha256 + " " + relative);
}
void RecordGameWritten(ManifestWriter& writer, const std::string& relative) { WriteLine(writer, "W " + relative); }
void RecordFolder(ManifestWriter& writer, const std::string& relative) { WriteLine(writer, "D " + relative); }
void RecordMenuEntry(ManifestWriter& writer, const std::string& absolutePath) {
  WriteLine(writer, "M " + absolutePath);
}

void CloseManifest(ManifestWriter& writer) {
  if (writer.file) std::fclose(writer.file);
  // Setting file to null makes a second close and any later Record call do nothing.
  writer.file = nullptr;
}

bool IsGameWrittenName(const std::string& relative) {
  // Only the last path component counts, lower-cased, so "Configs/ZARVO.INI" matches. With no
  // slash, npos + 1 is 0 and the whole path is used. The last test matches "lastgame" + one
  // character + ".zrec", for example "lastgame3.zrec", 14 characters.
  std::string name = Lower(relative.substr(relative.find_last_of('/') + 1));
  return name == "zarvo.ini" || name == "highscores.txt" || name == "resolution.txt" || name == "theme.txt" ||
         name == "crashlog.txt" || name == ".zarvo.lock" || name == ".lastgame1.zrec.part" || (name.rfind("lastgame", 0) == 0 && name.size() == 14 &&
                                                            name.substr(9) == ".zrec");
}
