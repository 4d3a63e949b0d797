// zarvo.ini: nine lines of global scales and switches, kept per theme; and
// Preferences.txt, the settings added since, kept once for the program folder.
#include "common/data_error.h"
#include "common/paths.h"
#include "common/preferences.h"
#include "common/text_fields.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

// Gives the theme's folder when a theme folder is named and exists on disk, and the program folder
// otherwise, so zarvo.ini is saved beside the program when the theme has no folder of its own.
std::string ThemeFolderPath(const GameWindow& g) {
  const std::string folder = CurrentThemeFolderName(g);
  if (folder.empty()) return g.programFolder;
  std::string path = ResolvePath(g.programFolder, folder);
  return DirectoryExists(path) ? path : g.programFolder;
}

// The nine fields are read in the same order WriteIniFile writes them; they go into a local record
// first, so if a read throws, settings.ini keeps its previous values.
void ReadIniFile(GameWindow& g) {
  FieldReader r = OpenFieldFile(ThemedPath(g, "zarvo.ini", true));
  IniSettings ini;
  ini.controlSetName = ReadStringField(r);  // only used to pick the set at program start
  ini.gameStyleName = ReadStringField(r);
  ini.iniGameScale = ReadF32(r);
  ini.iniTimeScale = ReadF32(r);
  ini.iniMuteAll = ReadBool16(r);
  ini.iniNoShake = ReadBool16(r);
  ini.iniNoSlomo = ReadBool16(r);
  ini.starCount = ReadI16(r);
  ini.soundVolume = ReadI32(r);
  g.settings.ini = ini;
}

// A name is copied only while its index lies inside its list; otherwise the name read from
// zarvo.ini is kept and saved back unchanged.
void NoteNamesInUse(GameWindow& g) {
  const Settings& s = g.settings;
  if (s.styleIndex >= 0 && s.styleIndex <= s.styleLast && s.styleIndex < static_cast<int>(s.styleFiles.size()))
    g.settings.ini.gameStyleName = s.styleFiles[s.styleIndex];
  const PlayersState& p = g.players;
  if (p.controlSetIndex >= 0 && p.controlSetIndex < static_cast<int>(p.controlSetFiles.size()))
    g.settings.ini.controlSetName = p.controlSetFiles[p.controlSetIndex];
}

// Takes the list by value and returns it with every name that StringLineReadsBack rejects removed,
// in the same order; all rejected names are reported together in one box.
std::vector<std::string> KeepNamesIniCanHold(GameWindow& g, std::vector<std::string> files) {
  std::string left;
  std::erase_if(files, [&](const std::string& name) {
    if (StringLineReadsBack(name)) return false;
    left += "\"" + name + "\"\n";
    return true;
  });
  if (!left.empty())
    ShowMessageBox(g, "These files in the Configs folder are left out: zarvo.ini cannot keep a name that holds a "
                      "double quote and also a comma, a blank at either end or a quote at its start.\n" + left + "Rename them to use them.",
                   "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
  return files;
}

// NoteNamesInUse runs first so the saved names match the current GameStyle and control set, and
// the line order must stay in step with ReadIniFile.
void WriteIniFile(GameWindow& g) {
  NoteNamesInUse(g);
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

void ReadPreferencesFile(GameWindow& g) {
  std::vector<std::string> warnings;
  g.settings.prefs = ReadPreferences(JoinPath(g.programFolder, kPreferencesFile), &warnings);
  if (g.platform)
    g.platform->beamLook = BeamLookFromName(PreferenceText(g.settings.prefs, kBeamPreference, ""), kDefaultBeamLook);
  if (warnings.empty()) return;
  std::string text;
  // At most five warnings are listed; for example, eight warnings give five lines followed by "(3
  // more)".
  for (std::size_t i = 0; i < warnings.size() && i < 5; ++i) text += warnings[i] + "\n";
  if (warnings.size() > 5) text += "(" + std::to_string(warnings.size() - 5) + " more)\n";
  ShowMessageBox(g, text + "These lines are kept as they are and do not change a setting.", "zarvo", BoxButtons::Ok,
                 BoxIcon::Exclamation);
}

// Only a DataError is caught, so a failed save is reported and the program goes on; any other
// exception still propagates.
void SavePreferencesFile(GameWindow& g) {
  try {
    WritePreferences(JoinPath(g.programFolder, kPreferencesFile), g.settings.prefs);
  } catch (const DataError& e) {
    ShowMessageBox(g, std::string("The preferences could not be saved:\n") + e.what(), "zarvo", BoxButtons::Ok,
                   BoxIcon::Exclamation);
  }
}
