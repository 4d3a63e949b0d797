// zarvo.ini: nine lines of global scales and switches, kept per theme.
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/shell/shell.h"

std::string ThemeFolderPath(const GameWindow& g) {
  const Themes& t = g.settings.themes;
  if (t.themeIndex < 0 || t.themeIndex >= static_cast<int>(t.themeFolders.size())) return g.programFolder;
  const std::string& folder = t.themeFolders[t.themeIndex];
  if (folder.empty()) return g.programFolder;
  return ResolvePath(g.programFolder, folder);
}

void WriteIniFile(GameWindow& g) {
  const IniSettings& ini = g.settings.ini;
  FieldWriter w;
  WriteStringLine(w, ini.controlSetName);
  WriteStringLine(w, ini.gameStyleName);
  WriteSingleLine(w, ini.iniGameScale);
  WriteSingleLine(w, ini.iniTimeScale);
  WriteBoolLine(w, ini.iniMuteAll != 0);
  WriteBoolLine(w, ini.iniNoShake != 0);
  WriteBoolLine(w, ini.iniNoSlomo != 0);
  WriteIntLine(w, ini.starCount);
  WriteIntLine(w, ini.soundVolume);
  SaveFieldFile(w, JoinPath(ThemeFolderPath(g), "zarvo.ini"));
}
