// GameStyle files: the list of Configs\*.cfg and the reader of their 108 fields.
#include <algorithm>
#include <cctype>
#include <variant>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/race/race.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

enum class FieldKind { String, Skip, Single, Integer, Long, Bool, BoolInverted };

using MemberRef = std::variant<std::monostate, std::string GameStyle::*, float GameStyle::*,
                               int16_t GameStyle::*, int32_t GameStyle::*>;

// One row per field (or run of skipped fields) in file order.
struct StyleField {
  const char* caption;  // the editor's caption, for error messages
  FieldKind kind;
  MemberRef member;
  int count = 1;
};

constexpr StyleField kStyleFields[] = {
    {"Description", FieldKind::String, &GameStyle::styleName},
    {"players-and-controls block", FieldKind::Skip, {}, 57},
    {"NormalTime scale", FieldKind::Single, &GameStyle::normalTimeScale},
    {"SlowmoTime scale", FieldKind::Single, &GameStyle::slowmoTimeScale},
    {"FrameTime Limit", FieldKind::Single, &GameStyle::frameTimeLimit},
    {"Playing field aspect", FieldKind::Single, &GameStyle::fieldAspect},
    {"Global Game Scale", FieldKind::Single, &GameStyle::globalGameScale},
    {"Turning Rate", FieldKind::Single, &GameStyle::turnRate},
    {"Thrust Strength", FieldKind::Single, &GameStyle::thrustStrength},
    {"Max Ship Speed", FieldKind::Single, &GameStyle::maxShipSpeed},
    {"Max Junk Speed", FieldKind::Single, &GameStyle::maxJunkSpeed},
    {"Ship Scale", FieldKind::Single, &GameStyle::shipScale},
    {"Junk Scale", FieldKind::Single, &GameStyle::junkScale},
    {"Gravity File", FieldKind::String, &GameStyle::gravityFile},
    {"Starting pieces", FieldKind::Integer, &GameStyle::startingJunk},
    {"New Junk/Level", FieldKind::Integer, &GameStyle::newJunkPerLevel},
    {"Starting Game Level", FieldKind::Integer, &GameStyle::startingLevel},
    {"Pickup Chance", FieldKind::Single, &GameStyle::pickupChance},
    {"Free Pickup Interval", FieldKind::Integer, &GameStyle::freePickupInterval},
    {"Pickup Stay Time", FieldKind::Single, &GameStyle::pickupStayTime},
    {"Starting Weapon", FieldKind::Integer, &GameStyle::startWeapon},
    {"Starting Secondary", FieldKind::Integer, &GameStyle::startSecondary},
    {"Starting Item", FieldKind::Integer, &GameStyle::startItem},
    {"Starting Lives", FieldKind::Integer, &GameStyle::startLives},
    {"Max Lives", FieldKind::Integer, &GameStyle::maxLives},
    {"Damage Scale", FieldKind::Single, &GameStyle::damageScale},
    {"Player Kill Score", FieldKind::Long, &GameStyle::playerKillScore},
    {"Game Timer Limit", FieldKind::Long, &GameStyle::gameTimeLimit},
    {"AI Frequency", FieldKind::Single, &GameStyle::aiFrequency},
    {"Lap Multiplier", FieldKind::Integer, &GameStyle::lapMultiplier},
    {"Mouse Radius", FieldKind::Skip, {}},  // the control set carries the mouse radius
    {"Free Ship every", FieldKind::Long, &GameStyle::bonusShipEvery},
    {"Allow Screen shaking", FieldKind::Bool, &GameStyle::screenShake},
    {"Allow Screen Wrap", FieldKind::Bool, &GameStyle::wrapEdges},
    {"Mute Sounds", FieldKind::BoolInverted, &GameStyle::soundOn},
    {"Show Framerate", FieldKind::Bool, &GameStyle::showFramerate},
    {"TTP Collisions", FieldKind::BoolInverted, &GameStyle::simpleCollisions},
    {"Use Gravity", FieldKind::Bool, &GameStyle::gravityOn},
    {"Junk contains pickups", FieldKind::Bool, &GameStyle::junkPickups},
    {"Use HitPoints", FieldKind::Bool, &GameStyle::useHitPoints},
    {"Bullets hit Teammates", FieldKind::Bool, &GameStyle::bulletsHitTeammates},
    {"Bullets Damage Players", FieldKind::Bool, &GameStyle::bulletsDamagePlayers},
    {"Enable AI ships", FieldKind::Bool, &GameStyle::aiShipsOn},
    {"zarvo Rally", FieldKind::Bool, &GameStyle::raceMode},
    {"Enable Weapons", FieldKind::Bool, &GameStyle::raceWeapons},
    {"Bullets match ship color", FieldKind::Bool, &GameStyle::bulletsShipColor},
    {"Forcefield Color (red)", FieldKind::Integer, &GameStyle::forcefieldRed},
    {"Forcefield Color (green)", FieldKind::Integer, &GameStyle::forcefieldGreen},
    {"Forcefield Color (blue)", FieldKind::Integer, &GameStyle::forcefieldBlue},
    {"Checkpoint Color", FieldKind::Long, &GameStyle::checkpointColor},
    {"Fence Color", FieldKind::Long, &GameStyle::fenceColor},
    {"Max Junk pieces", FieldKind::Integer, &GameStyle::maxJunk},
};

constexpr int CountStyleFields() {
  int n = 0;
  for (const StyleField& f : kStyleFields) n += f.count;
  return n;
}
static_assert(CountStyleFields() == 108, "a GameStyle file has 108 fields");

void ReadStyleField(FieldReader& r, const StyleField& f, GameStyle& st) {
  switch (f.kind) {
    case FieldKind::String: st.*std::get<std::string GameStyle::*>(f.member) = ReadStringField(r); break;
    case FieldKind::Skip: ReadStringField(r); break;
    case FieldKind::Single: st.*std::get<float GameStyle::*>(f.member) = ReadF32(r); break;
    case FieldKind::Integer: st.*std::get<int16_t GameStyle::*>(f.member) = ReadI16(r); break;
    case FieldKind::Long: st.*std::get<int32_t GameStyle::*>(f.member) = ReadI32(r); break;
    case FieldKind::Bool: st.*std::get<int16_t GameStyle::*>(f.member) = ReadBool16(r); break;
    case FieldKind::BoolInverted:
      st.*std::get<int16_t GameStyle::*>(f.member) = ReadBool16(r) ? 0 : -1;
      break;
  }
}

const char* CaptionOfField(int field) {
  int first = 1;
  for (const StyleField& f : kStyleFields) {
    if (field < first + f.count) return f.caption;
    first += f.count;
  }
  return "past the last field";
}

// The reader's message with the field's caption put after its number.
[[noreturn]] void RethrowWithCaption(const DataError& e) {
  std::string message = e.what();
  std::string prefix = e.file + ", field " + std::to_string(e.field);
  if (e.field <= 0 || message.compare(0, prefix.size(), prefix) != 0) throw e;
  message.insert(prefix.size(), std::string(" (") + CaptionOfField(e.field) + ")");
  throw DataError(e.number, e.file, e.field, message);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Game time has to move forward: a time scale or frame limit of 0 or below
// would freeze or reverse the whole game. The editor saves any number in these
// fields, so such a value is raised to the least one that keeps the game going,
// and the player is told, instead of ending the program over an editor's file.
constexpr float kLeastTimeScale = 0.01f;      // game ms per real ms
constexpr float kLeastFrameTimeLimit = 1.0f;  // game ms

struct LeastValue {
  int field;
  float GameStyle::*member;
  float least;
};

constexpr LeastValue kLeastValues[] = {
    {59, &GameStyle::normalTimeScale, kLeastTimeScale},
    {60, &GameStyle::slowmoTimeScale, kLeastTimeScale},
    {61, &GameStyle::frameTimeLimit, kLeastFrameTimeLimit},
};

// One line per value raised, naming the file and field; "" when none was.
std::string RaiseTooSmallValues(GameStyle& st, const std::string& path) {
  std::string told;
  for (const LeastValue& v : kLeastValues) {
    float& value = st.*v.member;
    if (value >= v.least) continue;  // nan fails this test and is raised too
    if (!told.empty()) told += "\n";
    told += path + ", field " + std::to_string(v.field) + " (" + CaptionOfField(v.field) + "): " +
            FormatNumber(value, true) + " is too small; " + FormatNumber(v.least, true) + " is used instead.";
    value = v.least;
  }
  return told;
}

// zarvo.ini's global scales and switches, applied over a GameStyle just read.
void ApplyIniAdjustments(const IniSettings& ini, GameStyle& st) {
  st.globalGameScale *= ini.iniGameScale;
  st.normalTimeScale *= ini.iniTimeScale;
  st.slowmoTimeScale *= ini.iniTimeScale;
  // The ini's "Time Scale" may be 0 or below as well.
  st.normalTimeScale = std::max(st.normalTimeScale, kLeastTimeScale);
  st.slowmoTimeScale = std::max(st.slowmoTimeScale, kLeastTimeScale);
  if (ini.iniNoSlomo) st.slowmoTimeScale = st.normalTimeScale;
  // The title screen's saved copy follows the new GameStyle, or a game started
  // after a switch on the title screen would bring back the old slow rate.
  st.savedSlowmoTimeScale = st.slowmoTimeScale;
  if (ini.iniMuteAll) st.soundOn = 0;
  if (ini.iniNoShake) st.screenShake = 0;
  st.savedScreenShake = st.screenShake;
}

}  // namespace

void ListGameStyles(GameWindow& g, const std::string& preferredName) {
  Settings& s = g.settings;
  std::string pattern = ThemedPath(g, "Configs\\*.cfg", true);
  s.configsFolder = pattern.substr(0, pattern.size() - 5);  // keeps the separator
  s.styleFiles.clear();
  s.styleLast = -1;
  std::vector<std::string> files = ListDirectorySorted(s.configsFolder, "*.cfg");
  if (files.empty()) {
    ShowMessageBox(g, "Error! No config files found in the Configs folder!", "zarvo", BoxButtons::Ok,
                      BoxIcon::Error);
    return;
  }
  bool found = false;
  for (const std::string& file : files) {
    if (static_cast<int>(s.styleFiles.size()) == kMaxGameStyles) break;
    if (!preferredName.empty() && SameIgnoringCase(file, preferredName)) {
      s.styleIndex = static_cast<int16_t>(s.styleFiles.size());
      found = true;
    }
    s.styleFiles.push_back(file);
  }
  s.styleLast = static_cast<int16_t>(s.styleFiles.size() - 1);
  // An index kept from a longer list (another theme's Configs folder) would point nowhere.
  if (s.styleIndex < 0 || s.styleIndex > s.styleLast) s.styleIndex = 0;
  // The player is told which file replaces the one asked for; zarvo.ini then saves that one.
  if (!preferredName.empty() && !found)
    ShowMessageBox(g, "The GameStyle \"" + preferredName + "\" was not found.\n\"" +
                               s.styleFiles[s.styleIndex] + "\" is used instead.",
                           "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
}

void ReadGameStyle(GameWindow& g) {
  Settings& s = g.settings;
  if (s.styleIndex < 0 || s.styleIndex > s.styleLast)
    ThrowDataError(kErrorFileNotFound, s.configsFolder + "*.cfg", 0, "there is no GameStyle file to read");
  GameStyle st = s.style;
  FieldReader r = OpenFieldFile(s.configsFolder + s.styleFiles[s.styleIndex]);
  try {
    for (const StyleField& f : kStyleFields)
      for (int i = 0; i < f.count; ++i) ReadStyleField(r, f, st);
  } catch (const DataError& e) {
    RethrowWithCaption(e);
  }
  const std::string told = RaiseTooSmallValues(st, r.path);
  if (!told.empty()) ShowMessageBox(g, told, "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
  ApplyIniAdjustments(s.ini, st);
  HoldRaceModeWithoutTracks(g, st);
  s.style = st;
  NoteNamesInUse(g);
}
