// The settings load: themes, zarvo.ini, spree texts, sound names, GameStyle, control set.
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/players/controls.h"
#include "game/shell/settings.h"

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
  ReadSpreeMessages(g);
  ResolveSoundNames(g);

  // At program start the files named in zarvo.ini come back; a later reload
  // from the menu keeps the menu's choice.
  const bool programStart = !g.shell.gameInitialised;
  ListGameStyles(g, programStart ? s.ini.gameStyleName : "");
  ListControlSets(g, programStart ? s.ini.controlSetName : "");

  s.style = GameStyle{};
  g.world.level = 0;
  g.area.fitAspect = 4.0f / 3.0f;
  SetInitialControls(g);  // players mask, mouse radius, colours, teams, bindings

  ReadControlSet(g);
  ReadGameStyle(g);
  SetUpJoysticks(g);
  NoteNamesInUse(g);
}
