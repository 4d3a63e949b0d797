// The GameStyle file's field table and its reader, shared by the game and the editor.
#include "common/gamestyle_format.h"

#include <variant>

#include "common/data_error.h"
#include "common/text_fields.h"

namespace {

using MemberRef = std::variant<std::monostate, std::string GameStyleValues::*, float GameStyleValues::*,
                               int16_t GameStyleValues::*, int32_t GameStyleValues::*>;

// One row per field (or run of skipped fields) in file order.
struct StyleField {
  const char* caption;  // the editor's caption, for error messages
  StyleFieldType kind;
  // Holds monostate for Skipped rows. Otherwise it points at the GameStyleValues member the field
  // is stored in, and that pointer's type must match kind.
  MemberRef member;
  // The number of consecutive file fields this row covers. The 57-field Skipped block covers
  // fields 2..58, which puts "NormalTime scale" at field 59.
  int count = 1;
};

// Row order is the file order, so inserting, dropping or moving a row shifts the number of every
// later field. Field numbers are counted from 1 by adding up each row's count.
constexpr StyleField kStyleFields[] = {
    {"Description", StyleFieldType::String, &GameStyleValues::styleName},
    {"players-and-controls block", StyleFieldType::Skipped, {}, 57},
    {"NormalTime scale", StyleFieldType::Single, &GameStyleValues::normalTimeScale},
    {"SlowmoTime scale", StyleFieldType::Single, &GameStyleValues::slowmoTimeScale},
    {"FrameTime Limit", StyleFieldType::Single, &GameStyleValues::frameTimeLimit},
    {"Playing field aspect", StyleFieldType::Single, &GameStyleValues::fieldAspect},
    {"Global Game Scale", StyleFieldType::Single, &GameStyleValues::globalGameScale},
    {"Turning Rate", StyleFieldType::Single, &GameStyleValues::turnRate},
    {"Thrust Strength", StyleFieldType::Single, &GameStyleValues::thrustStrength},
    {"Max Ship Speed", StyleFieldType::Single, &GameStyleValues::maxShipSpeed},
    {"Max Junk Speed", StyleFieldType::Single, &GameStyleValues::maxJunkSpeed},
    {"Ship Scale", StyleFieldType::Single, &GameStyleValues::shipScale},
    {"Junk Scale", StyleFieldType::Single, &GameStyleValues::junkScale},
    {"Gravity File", StyleFieldType::String, &GameStyleValues::gravityFile},
    {"Starting pieces", StyleFieldType::Integer, &GameStyleValues::startingJunk},
    {"New Junk/Level", StyleFieldType::Integer, &GameStyleValues::newJunkPerLevel},
    {"Starting Game Level", StyleFieldType::Integer, &GameStyleValues::startingLevel},
    {"Pickup Chance", StyleFieldType::Single, &GameStyleValues::pickupChance},
    {"Free Pickup Interval", StyleFieldType::Integer, &GameStyleValues::freePickupInterval},
    {"Pickup Stay Time", StyleFieldType::Single, &GameStyleValues::pickupStayTime},
    {"Starting Weapon", StyleFieldType::Integer, &GameStyleValues::startWeapon},
    {"Starting Secondary", StyleFieldType::Integer, &GameStyleValues::startSecondary},
    {"Starting Item", StyleFieldType::Integer, &GameStyleValues::startItem},
    {"Starting Lives", StyleFieldType::Integer, &GameStyleValues::startLives},
    {"Max Lives", StyleFieldType::Integer, &GameStyleValues::maxLives},
    {"Damage Scale", StyleFieldType::Single, &GameStyleValues::damageScale},
    {"Player Kill Score", StyleFieldType::Long, &GameStyleValues::playerKillScore},
    {"Game Timer Limit", StyleFieldType::Long, &GameStyleValues::gameTimeLimit},
    {"AI Frequency", StyleFieldType::Single, &GameStyleValues::aiFrequency},
    {"Lap Multiplier", StyleFieldType::Integer, &GameStyleValues::lapMultiplier},
    {"Mouse Radius", StyleFieldType::Skipped, {}},  // the control set carries the mouse radius
    {"Free Ship every", StyleFieldType::Long, &GameStyleValues::bonusShipEvery},
    {"Allow Screen shaking", StyleFieldType::Bool, &GameStyleValues::screenShake},
    {"Allow Screen Wrap", StyleFieldType::Bool, &GameStyleValues::wrapEdges},
    {"Mute Sounds", StyleFieldType::BoolInverted, &GameStyleValues::soundOn},
    {"Show Framerate", StyleFieldType::Bool, &GameStyleValues::showFramerate},
    {"TTP Collisions", StyleFieldType::BoolInverted, &GameStyleValues::simpleCollisions},
    {"Use Gravity", StyleFieldType::Bool, &GameStyleValues::gravityOn},
    {"Junk contains pickups", StyleFieldType::Bool, &GameStyleValues::junkPickups},
    {"Use HitPoints", StyleFieldType::Bool, &GameStyleValues::useHitPoints},
    {"Bullets hit Teammates", StyleFieldType::Bool, &GameStyleValues::bulletsHitTeammates},
    {"Bullets Damage Players", StyleFieldType::Bool, &GameStyleValues::bulletsDamagePlayers},
    {"Enable AI ships", StyleFieldType::Bool, &GameStyleValues::aiShipsOn},
    {"zarvo Rally", StyleFieldType::Bool, &GameStyleValues::raceMode},
    {"Enable Weapons", StyleFieldType::Bool, &GameStyleValues::raceWeapons},
    {"Bullets match ship color", StyleFieldType::Bool, &GameStyleValues::bulletsShipColor},
    {"Forcefield Color (red)", StyleFieldType::Integer, &GameStyleValues::forcefieldRed},
    {"Forcefield Color (green)", StyleFieldType::Integer, &GameStyleValues::forcefieldGreen},
    {"Forcefield Color (blue)", StyleFieldType::Integer, &GameStyleValues::forcefieldBlue},
    {"Checkpoint Color", StyleFieldType::Long, &GameStyleValues::checkpointColor},
    {"Fence Color", StyleFieldType::Long, &GameStyleValues::fenceColor},
    {"Max Junk pieces", StyleFieldType::Integer, &GameStyleValues::maxJunk},
};

constexpr int CountStyleFields() {
  int n = 0;
  for (const StyleField& f : kStyleFields) n += f.count;
  return n;
}
// Stops the build if a table edit changes the total away from 108. The table gives 1 (Description)
// + 57 (block) + 50 single-field rows.
static_assert(CountStyleFields() == 108, "a GameStyle file has 108 fields");

// Dispatches on kind and takes the member pointer with std::get. That throws
// std::bad_variant_access when the row's member holds a pointer type that kind does not expect, so
// kind and member must agree for every row.
void ReadStyleField(FieldReader& r, const StyleField& f, GameStyleValues& st) {
  switch (f.kind) {
    case StyleFieldType::String: st.*std::get<std::string GameStyleValues::*>(f.member) = ReadStringField(r); break;
    // The field is read with ReadStringField and its value discarded.
    case StyleFieldType::Skipped: ReadStringField(r); break;
    case StyleFieldType::Single: st.*std::get<float GameStyleValues::*>(f.member) = ReadF32(r); break;
    case StyleFieldType::Integer: st.*std::get<int16_t GameStyleValues::*>(f.member) = ReadI16(r); break;
    case StyleFieldType::Long: st.*std::get<int32_t GameStyleValues::*>(f.member) = ReadI32(r); break;
    case StyleFieldType::Bool: st.*std::get<int16_t GameStyleValues::*>(f.member) = ReadBool16(r); break;
    case StyleFieldType::BoolInverted:
      // These fields are stored inverted in the file. A true "Mute Sounds" in the file gives
      // soundOn 0, and a false one gives -1.
      st.*std::get<int16_t GameStyleValues::*>(f.member) = ReadBool16(r) ? 0 : -1;
      break;
  }
}

// The row holding field `field` (1-based); null beyond the last field.
const StyleField* RowOfField(int field) {
  // Walks the rows, adding each count to first. For field 59: Description moves first from 1 to 2,
  // the block moves it from 2 to 59, then 59 < 59 + 1 selects "NormalTime scale".
  if (field < 1) return nullptr;
  int first = 1;
  for (const StyleField& f : kStyleFields) {
    if (field < first + f.count) return &f;
    first += f.count;
  }
  return nullptr;
}

// The reader's message with the field's caption put after its number.
[[noreturn]] void RethrowWithCaption(const DataError& e) {
  std::string message = e.what();
  std::string prefix = e.file + ", field " + std::to_string(e.field);
  if (e.field <= 0 || message.compare(0, prefix.size(), prefix) != 0) throw e;
  // Inserts the caption right after the prefix. For example, "a.cfg, field 60: bad" becomes
  // "a.cfg, field 60 (SlowmoTime scale): bad".
  message.insert(prefix.size(), std::string(" (") + GameStyleFieldCaption(e.field) + ")");
  throw DataError(e.number, e.file, e.field, message);
}

}  // namespace

StyleFieldType GameStyleFieldType(int field) {
  const StyleField* row = RowOfField(field);
  // Field numbers below 1 or above 108 report Skipped.
  return row ? row->kind : StyleFieldType::Skipped;
}

const char* GameStyleFieldCaption(int field) {
  const StyleField* row = RowOfField(field);
  return row ? row->caption : "past the last field";
}

void ReadGameStyleField(FieldReader& reader, int field, GameStyleValues& values) {
  const StyleField* row = RowOfField(field);
  // Out-of-range fields read nothing. Errors pass through without the caption that
  // ReadGameStyleFields adds.
  if (row) ReadStyleField(reader, *row, values);
}

// Reads every field in table order, repeating each row count times, so the reader must stand at
// field 1. The first DataError stops the loop, and fields read before it stay set in values.
void ReadGameStyleFields(FieldReader& reader, GameStyleValues& values) {
  try {
    for (const StyleField& f : kStyleFields)
      for (int i = 0; i < f.count; ++i) ReadStyleField(reader, f, values);
  } catch (const DataError& e) {
    RethrowWithCaption(e);
  }
}

bool GameStyleFieldValue(const GameStyleValues& values, int field, double& number, std::string& text) {
  const StyleField* row = RowOfField(field);
  if (!row) return false;
  // A row of several fields holds one member only when it holds one field.
  if (row->count != 1) return false;
  // A String field fills text and leaves number untouched, and numeric fields do the reverse.
  // Boolean fields come out as whatever int16_t they hold.
  if (auto s = std::get_if<std::string GameStyleValues::*>(&row->member)) text = values.**s;
  else if (auto f = std::get_if<float GameStyleValues::*>(&row->member)) number = values.**f;
  else if (auto i = std::get_if<int16_t GameStyleValues::*>(&row->member)) number = values.**i;
  else if (auto l = std::get_if<int32_t GameStyleValues::*>(&row->member)) number = values.**l;
  else return false;
  return true;
}
