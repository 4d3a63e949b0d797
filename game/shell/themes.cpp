// Themes: the theme list, the current theme, and file lookup through the theme folder.
#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string WithoutLeadingSeparators(const std::string& name) {
  size_t start = 0;
  while (start < name.size() && IsSeparator(name[start])) ++start;
  return name.substr(start);
}

std::string WithoutTrailingSeparators(std::string folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

// True when relative (under folder) names an existing file; a wildcard in the
// last part counts when at least one file matches it.
bool MatchesAFile(const std::string& folder, const std::string& relative) {
  size_t cut = relative.find_last_of("\\/");
  std::string dir = cut == std::string::npos ? "" : relative.substr(0, cut);
  std::string last = cut == std::string::npos ? relative : relative.substr(cut + 1);
  if (last.find_first_of("*?") != std::string::npos)
    return !ListDirectorySorted(ResolvePath(folder, dir), last).empty();
  return FileExists(ResolvePath(folder, relative));
}

}  // namespace

std::string CurrentThemeFolderName(const GameWindow& g) {
  const Themes& t = g.settings.themes;
  if (t.themeIndex < 0 || t.themeIndex >= static_cast<int>(t.themeFolders.size())) return "";
  return WithoutTrailingSeparators(WithoutLeadingSeparators(t.themeFolders[t.themeIndex]));
}

std::string ThemedPath(const GameWindow& g, const std::string& name, bool fullPath) {
  const std::string theme = CurrentThemeFolderName(g);
  const std::string bare = WithoutLeadingSeparators(name);
  const bool inTheme = !theme.empty() && MatchesAFile(g.programFolder, theme + "\\" + bare);
  if (fullPath) return ResolvePath(g.programFolder, inTheme ? theme + "\\" + bare : bare);
  if (theme.empty()) return name;
  if (inTheme) return "\\" + theme + "\\" + bare;
  return "\\" + bare;
}

std::string ThemedFolder(const GameWindow& g, const std::string& folderName) {
  const std::string theme = CurrentThemeFolderName(g);
  if (!theme.empty()) {
    std::string themed = ResolvePath(g.programFolder, theme + "\\" + WithoutLeadingSeparators(folderName));
    if (DirectoryExists(themed)) return WithoutTrailingSeparators(themed);
  }
  return WithoutTrailingSeparators(ResolvePath(g.programFolder, WithoutLeadingSeparators(folderName)));
}

void ReadThemeNumber(GameWindow& g) {
  FieldReader r = OpenFieldFile(ResolvePath(g.programFolder, "Theme.txt"));
  g.settings.themes.themeIndex = ReadI16(r);
}

void WriteThemeNumber(GameWindow& g) {
  FieldWriter w;
  WriteIntLine(w, g.settings.themes.themeIndex);
  SaveFieldFile(w, ResolvePath(g.programFolder, "Theme.txt"));
}

void ListThemes(GameWindow& g) {
  FieldReader r = OpenFieldFile(ResolvePath(g.programFolder, "zarvothemes.txt"));
  Themes& t = g.settings.themes;
  t.themeNames.clear();
  t.themeFolders.clear();
  while (!AtEndOfFields(r)) {
    t.themeNames.push_back(ReadStringField(r));
    t.themeFolders.push_back(ReadStringField(r));
    // The game writes zarvo.ini and HighScores.txt into the theme folder, so it
    // has to lie inside the program folder.
    const std::string refusal = PathLeavesFolder(t.themeFolders.back());
    if (!refusal.empty())
      ThrowDataError(kErrorPathAccess, r.path, r.fieldNumber,
                     "the folder \"" + t.themeFolders.back() + "\" of the theme \"" + t.themeNames.back() + "\" " +
                         refusal + "; a theme folder must lie inside the program folder");
  }
  if (t.themeNames.empty())
    ThrowDataError(kErrorPastEndOfFile, r.path, 1, "no theme is listed (entry 0 is the default theme)");
  t.themeLast = static_cast<int16_t>(t.themeNames.size() - 1);
  if (t.themeIndex > t.themeLast || t.themeIndex < 0) t.themeIndex = 0;

  // A theme whose folder has gone would leave the game half themed and unable
  // to save its zarvo.ini: use the default theme and say so.
  const std::string folder = CurrentThemeFolderName(g);
  if (!folder.empty() && !DirectoryExists(ResolvePath(g.programFolder, folder))) {
    ShowMessageBox(g, "The folder \"" + folder + "\" of the theme \"" + t.themeNames[t.themeIndex] +
                          "\" was not found.\nThe default theme is used instead.",
                      "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
    t.themeIndex = 0;
  }
}
