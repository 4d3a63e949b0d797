// The console's commands: messages, spawn aliases, settings and their queries, actions.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/text_fields.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

// A message centred on the play area.
void ShowCentred(GameWindow& g, const std::string& text, float size, int32_t lifetime, int32_t colour = kWhite,
                 int16_t mode = 1) {
  int16_t slot = -1;
  CreateTextObject(g, slot, text, false, -1, false, -1, size, lifetime, colour, mode);
}

// A reply whose left edge is at x and top at y, fractions of the play area.
void ShowReply(GameWindow& g, const std::string& text, float x, float y, float size, int32_t lifetime) {
  int16_t slot = -1;
  CreateTextObject(g, slot, text, false, x, false, y, size, lifetime, kWhite, 1);
}

// Every command says what it did, below the middle of the play area.
void Answer(GameWindow& g, const std::string& text) { ShowReply(g, text, -1, 0.75f, 2.0f, 3000); }

// A word that is not a number counts as 0.
float NumberOf(const std::string& arg) {
  double v = 0;
  if (!ParseNumberText(arg, v) || !std::isfinite(v)) return 0;
  return static_cast<float>(std::clamp(v, -3.0e38, 3.0e38));
}

bool IsNumber(const std::string& arg) {
  double v = 0;
  return ParseNumberText(arg, v);
}

// "true" / "false", or a number (non-zero is true); anything else gives no value.
bool BooleanOf(const std::string& arg, int16_t& out) {
  if (arg == "true" || arg == "false") {
    out = arg == "true" ? -1 : 0;
    return true;
  }
  if (!IsNumber(arg)) return false;
  out = NumberOf(arg) != 0 ? -1 : 0;
  return true;
}

std::string BoolText(bool v) { return v ? "True" : "False"; }

// ---- table 1: messages
struct MessageWord {
  const char* word;
  int spree;  // 0..2: a spree message and its sound; -1: the text below
  const char* text;
  float size;
};
constexpr MessageWord kMessages[] = {
    {"spree1", 0, "", 3}, {"spree2", 1, "", 3}, {"spree3", 2, "", 3},
    {"idkfa", -1, "this isn't DooM, silly!", 4}, {"dnstuff", -1, "You must be kidding!", 4},
    {"impulse", -1, "Do I look like Quake?", 2},
};

bool RunMessageWord(GameWindow& g, const std::string& word) {
  for (const MessageWord& m : kMessages) {
    if (word != m.word) continue;
    if (m.spree < 0) {
      ShowCentred(g, m.text, m.size, 3000);
    } else {
      ShowCentred(g, g.settings.spreeMessages[m.spree], m.size, 1500, g.players.players[0].colour, 0);
      PlaySound(g, 10, g.area.playCentreX);
      PlaySound(g, m.spree, g.area.playCentreX);
    }
    return true;
  }
  return false;
}

// ---- table 2: aliases of spawn ("" keeps the typed argument)
struct Alias {
  const char* word;
  const char* arg;
};
constexpr Alias kAliases[] = {
    {"give", ""},          {"gimme", ""},           {"summon", ""},
    {"weapon", ""},        {"god", "invulnerable"}, {"ghost", "ghostcloak"},
    {"firehose", "rapid fire"}, {"speedfire", "rapid fire"}, {"wowser", "wowser"},
    {"nova", "nova bomb"}, {"spreadfire", "spreadfire cannon"}, {"spread", "spreadfire cannon"},
    {"turbolaser", "turbolaser"},
};

// A weapon's name in lower case without the frame around it ("-- wowser --"
// answers to "wowser").
std::string PickupWord(const std::string& name) {
  size_t first = 0, last = name.size();
  while (first < last && !std::isalnum(static_cast<unsigned char>(name[first]))) ++first;
  while (last > first && !std::isalnum(static_cast<unsigned char>(name[last - 1]))) --last;
  std::string word = name.substr(first, last - first);
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  return word;
}

// A number picks the entry; otherwise the last entry whose name matches, or
// entry 0. The answer names what was dropped, so a misspelt name shows.
void SpawnPickup(GameWindow& g, const std::string& arg) {
  const Weapons& w = g.players.weapons;
  if (arg.empty()) {
    Answer(g, "Give what?");
    return;
  }
  int type = 0;
  if (IsNumber(arg)) {
    float n = NumberOf(arg);
    if (n < 0 || n > w.lastWeaponType) {
      Answer(g, "No pickup " + arg);
      return;
    }
    type = static_cast<int>(n);
  } else {
    for (int i = 0; i <= w.lastWeaponType && i < kMaxWeaponTypes; ++i) {
      if (PickupWord(w.weaponTypes[i].name) == arg) type = i;
    }
  }
  if (type > w.lastWeaponType) {
    Answer(g, "No pickups loaded");
    return;
  }
  const PlayArea& a = g.area;
  const int16_t made =
      CreateWeapon(g, static_cast<int16_t>(type), a.playLeft + a.playWidth / 2, a.playTop + a.playHeight / 2, 0, 0);
  Answer(g, made < 0 ? "No room for a pickup" : "Dropped " + PickupWord(w.weaponTypes[type].name));
}

// ---- table 3: settings; get returns the text "?" shows
// set returns false when the argument does not fit (a boolean word given
// neither a boolean nor a number); get is null for a word that answers itself.
struct SettingWord {
  const char* word;
  bool (*set)(GameWindow& g, const std::string& arg);
  std::string (*get)(const GameWindow& g);
};

template <int16_t GameStyleValues::*member>
bool SetStyleBool(GameWindow& g, const std::string& arg) {
  int16_t v;
  if (!BooleanOf(arg, v)) return false;
  g.settings.style.*member = v;
  return true;
}

template <float GameStyleValues::*member>
bool SetStyleNumber(GameWindow& g, const std::string& arg) {
  g.settings.style.*member = NumberOf(arg);
  return true;
}

template <int16_t GameStyleValues::*member>
std::string GetStyleBool(const GameWindow& g) {
  return BoolText(g.settings.style.*member != 0);
}

template <float GameStyleValues::*member>
std::string GetStyleNumber(const GameWindow& g) {
  return FormatNumber(g.settings.style.*member, true);
}

const SettingWord kSettings[] = {
    {"rain",
     [](GameWindow& g, const std::string& arg) {
       int16_t v;
       if (!BooleanOf(arg, v)) return false;
       g.world.rainMode = v;
       return true;
     },
     [](const GameWindow& g) { return BoolText(g.world.rainMode != 0); }},
    {"shake",
     [](GameWindow& g, const std::string& arg) {
       int16_t v;
       if (!BooleanOf(arg, v)) return false;
       g.settings.style.screenShake = g.settings.style.savedScreenShake = v;
       return true;
     },
     GetStyleBool<&GameStyle::screenShake>},
    {"wrap",
     [](GameWindow& g, const std::string& arg) {
       int16_t v;
       if (!BooleanOf(arg, v)) return false;
       g.settings.style.wrapEdges = v;
       ClearCanvas(g.platform->canvas);
       return true;
     },
     GetStyleBool<&GameStyle::wrapEdges>},
    {"mute",
     [](GameWindow& g, const std::string& arg) {
       int16_t v;
       if (!BooleanOf(arg, v)) return false;
       g.settings.style.soundOn = v ? 0 : -1;
       return true;
     },
     [](const GameWindow& g) { return BoolText(g.settings.style.soundOn == 0); }},
    // The faint rings of the gravity sources; kept in Preferences.txt.
    {"gravsources",
     [](GameWindow& g, const std::string& arg) {
       int16_t v;
       if (!BooleanOf(arg, v)) return false;
       SetPreferenceOn(g.settings.prefs, "gravity.sources", v != 0);
       SavePreferencesFile(g);
       if (!v) ClearCanvas(g.platform->canvas);  // the rings drawn so far go
       return true;
     },
     [](const GameWindow& g) { return BoolText(PreferenceOn(g.settings.prefs, "gravity.sources", true)); }},
    {"fps", SetStyleBool<&GameStyle::showFramerate>, GetStyleBool<&GameStyle::showFramerate>},
    {"shipspd", SetStyleNumber<&GameStyle::maxShipSpeed>, GetStyleNumber<&GameStyle::maxShipSpeed>},
    {"thrust", SetStyleNumber<&GameStyle::thrustStrength>, GetStyleNumber<&GameStyle::thrustStrength>},
    {"junkspd",
     [](GameWindow& g, const std::string& arg) {
       g.gfx.junkSpeedCap = NumberOf(arg) * g.settings.style.maxShipSpeed;
       return true;
     },
     // With no ship speed the cap cannot be told as a fraction of it: 0.
     [](const GameWindow& g) {
       const float ship = g.settings.style.maxShipSpeed;
       return FormatNumber(ship == 0 ? 0.0f : g.gfx.junkSpeedCap / ship, true);
     }},
    {"slowmoscale",
     [](GameWindow& g, const std::string& arg) {
       g.settings.style.slowmoTimeScale = g.settings.style.savedSlowmoTimeScale = NumberOf(arg);
       return true;
     },
     GetStyleNumber<&GameStyle::slowmoTimeScale>},
    {"timescale", SetStyleNumber<&GameStyle::normalTimeScale>, GetStyleNumber<&GameStyle::normalTimeScale>},
    {"turnspd", SetStyleNumber<&GameStyle::turnRate>, GetStyleNumber<&GameStyle::turnRate>},
    {"pickup", SetStyleNumber<&GameStyle::pickupChance>, GetStyleNumber<&GameStyle::pickupChance>},
    {"mouse",
     [](GameWindow& g, const std::string& arg) {
       g.players.mouseRadius = NumberOf(arg);
       return true;
     },
     [](const GameWindow& g) { return FormatNumber(g.players.mouseRadius, true); }},
    {"enemy",
     [](GameWindow& g, const std::string& arg) {
       if (LastEnemyType(g) < 0) {
         ShowReply(g, "no enemy ships", 0.5f, 0.5f, 2.0f, 2000);
         return true;
       }
       const std::string range = "Enemy ships 0 to " + std::to_string(LastEnemyType(g));
       if (arg == "?") {
         Answer(g, range);
         return true;
       }
       float n = NumberOf(arg);
       if (n >= 0 && n <= LastEnemyType(g)) {
         SpawnEnemy(g, static_cast<int16_t>(n));
         Answer(g, "Enemy ship " + std::to_string(static_cast<int>(n)) + " comes");
       } else {
         Answer(g, range);
       }
       return true;
     },
     nullptr},
};

// A setting that was set answers with the value it now has; one whose
// argument does not fit says what it takes.
bool RunSettingWord(GameWindow& g, const std::string& word, const std::string& arg) {
  for (const SettingWord& s : kSettings) {
    if (word != s.word) continue;
    if (!s.get) {
      s.set(g, arg);
    } else if (arg == "?") {
      ShowReply(g, s.get(g), 0.5f, 0.75f, 3.0f, 3000);
    } else if (s.set(g, arg)) {
      Answer(g, word + " is now " + s.get(g));
    } else {
      Answer(g, word + " takes true or false");
    }
    return true;
  }
  return false;
}

// ---- table 4: actions
void KillJunk(GameWindow& g) {
  // Pass after pass, children included; a pass that breaks nothing ends it
  // (a piece tougher than the blow would otherwise keep it going for ever).
  for (bool broke = true; broke;) {
    broke = false;
    for (int slot = 0; slot < kMaxJunk; ++slot)
      if (g.world.junk[slot].active) {
        HitJunkPiece(g, slot, -1, 10000);
        if (!g.world.junk[slot].active) broke = true;
      }
  }
  ClearCanvas(g.platform->canvas);
}

void Explode(GameWindow& g, const std::string& arg) {
  float n = NumberOf(arg);
  if (arg == "?" || n < 0 || n > 50) {
    ShowReply(g, "no explosion", 0.5f, 0.5f, 2.0f, 2000);
    return;
  }
  const int kind = static_cast<int>(std::nearbyint(n));
  SpawnExplosion(g, kind, g.area.playLeft + g.area.playWidth / 2, g.area.playTop + g.area.playHeight / 2, 0, -1);
  Answer(g, "Explosion " + std::to_string(kind));
}

void FreeShip(GameWindow& g, const std::string&) {
  int given = 0;
  for (Player& p : g.players.players)
    if (p.joined) ++p.lives, ++given;
  Answer(g, given == 0 ? "Nobody to give a ship" : given == 1 ? "One more ship" : "One more ship each");
}

void NoMoreJunk(GameWindow& g, const std::string&) {
  g.settings.style.startingJunk = g.settings.style.newJunkPerLevel = 0;
  KillJunk(g);
  Answer(g, "No more junk");
}

struct ActionWord {
  const char* word;
  void (*run)(GameWindow& g, const std::string& arg);
};

const ActionWord kActions[] = {
    {"killenemies",
     [](GameWindow& g, const std::string&) {
       int gone = 0;
       for (int slot = 0; slot < kEnemySlots; ++slot)
         if (EnemyContactOf(g, slot).active) EnemyLeaves(g, slot), ++gone;
       Answer(g, std::to_string(gone) + (gone == 1 ? " enemy ship gone" : " enemy ships gone"));
     }},
    {"nomorejunk", NoMoreJunk},
    {"nojunk", NoMoreJunk},
    {"killjunk",
     [](GameWindow& g, const std::string&) {
       KillJunk(g);
       Answer(g, "Junk destroyed");
     }},
    {"killpickups",
     [](GameWindow& g, const std::string&) {
       int gone = 0;
       for (int16_t i = 0; i < kMaxWeapons; ++i) {
         const Weapon& w = g.players.weapons.weapons[i];
         if (w.inUse && w.floating) ReleaseWeapon(g, i), ++gone;
       }
       ClearCanvas(g.platform->canvas);
       Answer(g, std::to_string(gone) + (gone == 1 ? " pickup removed" : " pickups removed"));
     }},
    // Without a number the next wave is the first ("?" counts as no number).
    {"level",
     [](GameWindow& g, const std::string& arg) {
       float n = NumberOf(arg);
       g.world.level = n > 999 ? int16_t{999} : static_cast<int16_t>(std::max(n, -32767.0f) - 1);
       KillJunk(g);
       Answer(g, "Level " + std::to_string(std::max(g.world.level + 1, 0)) + " next");
     }},
    {"exit", [](GameWindow& g, const std::string&) { ShutDown(g); }},
    {"quit", [](GameWindow& g, const std::string&) { ShutDown(g); }},
    {"explosion", Explode},
    {"explode", Explode},
    {"free", FreeShip},
    {"ship", FreeShip},
    {"freeship", FreeShip},
    {"bonus", FreeShip},
};

bool RunActionWord(GameWindow& g, const std::string& word, const std::string& arg) {
  for (const ActionWord& a : kActions)
    if (word == a.word) {
      a.run(g, arg);
      return true;
    }
  return false;
}

}  // namespace

std::string CommandWord(const std::string& text) {
  size_t blank = text.find(' ');
  return blank == std::string::npos ? text : text.substr(0, blank);
}

std::string CommandArgument(const std::string& text) {
  size_t blank = text.find(' ');
  return blank == std::string::npos ? "" : text.substr(blank + 1);
}

void ExecuteConsoleCommand(GameWindow& g, const std::string& typed) {
  std::string text = typed;
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string word = CommandWord(text);
  std::string arg = CommandArgument(text);
  if (RunMessageWord(g, word)) return;
  for (const Alias& a : kAliases)
    if (word == a.word) {
      word = "spawn";
      if (*a.arg) arg = a.arg;
    }
  if (word == "spawn") {
    SpawnPickup(g, arg);
    return;
  }
  if (arg.empty()) arg = "?";
  if (RunSettingWord(g, word, arg)) return;
  if (!RunActionWord(g, word, arg)) Answer(g, "Unknown command " + word);
}
