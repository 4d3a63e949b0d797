// The settings load: themes, zarvo.ini, spree texts, sound names, GameStyle, control set.
#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/players/controls.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

// Sounds 0..10 in sound-number order; a theme may replace any of them.
const char* const kSoundFiles[kNamedSounds] = {
    "Sounds\\Spree1.wav",     "Sounds\\Spree2.wav",   "Sounds\\Spree3.wav", "Sounds\\Bonus.wav",
    "Sounds\\Pickup.wav",     "Sounds\\Item.wav",     "Sounds\\Splash.wav", "Sounds\\WarpReturn.wav",
    "Sounds\\WarpJump.wav",   "Sounds\\Winner.wav",   "Sounds\\Spree.wav",
};

}  // namespace

void ReadSpreeMessages(GameWindow& g) {
  FieldReader r = OpenFieldFile(ThemedPath(g, "SpreeMessages.txt", true));
  std::string texts[kSpreeLevels];
  for (std::string& text : texts) text = ReadStringField(r);
  for (int i = 0; i < kSpreeLevels; ++i) g.settings.spreeMessages[i] = texts[i];
}

void ResolveSoundNames(GameWindow& g) {
  for (int i = 0; i < kNamedSounds; ++i) g.settings.soundNames[i] = ThemedPath(g, kSoundFiles[i], false);
}

void LoadSettings(GameWindow& g) {
  Settings& s = g.settings;
  for (int i = 0; i < kHighScoreLines; ++i) g.gfx.highScoreSlots[i] = static_cast<int16_t>(40 + i);
  s.style.showFramerate = 0;
  ReadThemeNumber(g);
  ListThemes(g);
  ReadIniFile(g);
  if (!g.shell.gameInitialised) ReadPreferencesFile(g);
  ReadSpreeMessages(g);
  ResolveSoundNames(g);

  // At program start the files named in zarvo.ini come back; a later reload
  // from the menu keeps the menu's choice.
  const bool programStart = !g.shell.gameInitialised;
  ListGameStyles(g, programStart ? s.ini.gameStyleName : "");
  ListControlSets(g, programStart ? s.ini.controlSetName : "");

  const GameStyle lastStyle = s.style;
  s.style = GameStyle{};
  g.world.level = 0;
  g.area.fitAspect = 4.0f / 3.0f;
  if (programStart) {
    SetInitialControls(g);  // players mask, mouse radius, colours, teams, bindings
    ReadControlSet(g);
    ReadGameStyle(g);
  } else {
    // A reload from the menu (another theme's Configs folder, empty or broken)
    // goes on with the controls and rules in force when the new ones cannot be
    // read; the lists above have already said so for an empty folder.
    ReadControlSetKeeping(g);
    try {
      ReadGameStyle(g);
    } catch (const DataError& e) {
      s.style = lastStyle;
      ShowMessageBox(g, "The GameStyle could not be read:\n" + std::string(e.what()) + "\nThe rules in force are kept.",
                     "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
    }
  }
  SetUpJoysticks(g);
  NoteNamesInUse(g);
}
