// Weapons: the definition files, the shipped arsenal, firing rules, items, pickups and the instance table.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// Degrees in the files become radians, and the expected values use this float π.
constexpr float kPi = 3.1415927f;

// The fields of a weapon file, field n at index n; field 2 holds all points, field 11 all 36 angles.
struct WeaponText {
  std::map<int, std::string> f;
  WeaponText() {
    // Field 1 is the index of the last file point: 3 for the four points in field 2. Multi-line
    // fields carry their own CRLF breaks.
    f = {{1, "3"},  {2, "0, -10\r\n5, 5\r\n-3, 7\r\n-5, 5"}, {3, "\"label\""}, {4, "1"}, {5, "0"}, {6, "\"\""},
         {7, "0"},  {8, "0"}, {9, "5"}, {10, "False"}, {11, "0"}, {12, "0"}, {13, "10000"}, {14, "20"},
         {15, "100"}, {16, "False"}, {17, "0"}, {18, "0"}, {19, "\"\""}, {20, "0"}, {21, "0"}, {22, "0"},
         {23, "Gun.Shot"}, {24, "\"gun\""}, {25, "1"}};
    std::string angles = "0";
    for (int k = 1; k < 36; ++k) angles += ", 0";
    f[11] = angles;
  }
  std::string Text() const {
    std::string t;
    for (const auto& [n, v] : f) t += v + "\r\n";
    return t;
  }
};

struct ShotText {
  std::map<int, std::string> f;
  ShotText() {
    // In the shot file, field 20 of -1 means no child shot. Field 21 holds red, green and blue,
    // and field 23 is the random-damage flag.
    f = {{1, "1"},      {2, "0, -4\r\n0, 4"}, {3, "\"label\""}, {4, "1"}, {5, "0"}, {6, "1"}, {7, "2"},
         {8, "False"},  {9, "False"}, {10, "\"\""}, {11, "False"}, {12, "False"}, {13, "False"}, {14, "3"},
         {15, "1000"},  {16, "2"}, {17, "0"}, {18, "1"}, {19, "False"}, {20, "-1"}, {21, "10, 20, 30"},
         {22, "5"},     {23, "#FALSE#"}};
  }
  std::string Text() const {
    std::string t;
    for (const auto& [n, v] : f) t += v + "\r\n";
    return t;
  }
};

std::string ListText(const std::vector<std::string>& names) {
  // The list has three quoted header lines, then the index of the last entry (one less than the
  // count), then one name per line.
  std::string t = "\"a\"\r\n\"b\"\r\n\"c\"\r\n" + std::to_string(static_cast<int>(names.size()) - 1) + "\r\n";
  for (const std::string& n : names) t += n + "\r\n";
  return t;
}

// A program folder with one weapon list and the files it names.
struct WeaponFolder : TestWindow {
  // No data is copied, so the folder holds only what a test writes.
  WeaponFolder() : TestWindow(false, 1024, 768) {}
  void Write(const std::string& name, const std::string& text) { folder.Write("Weapons/" + name, text); }
  // The list names Gun.Weapon, whose field 23 names Gun.Shot.
  void WriteGun(const WeaponText& w = {}, const ShotText& s = {}) {
    Write("WeaponList.txt", ListText({"Gun.Weapon"}));
    Write("Gun.Weapon", w.Text());
    Write("Gun.Shot", s.Text());
  }
  // Weapon type i and shot type i belong together: each weapon file's shot is loaded at the same
  // index.
  const WeaponType& type(int i) { return g.players.weapons.weaponTypes[i]; }
  const ShotType& shotType(int i) { return g.players.weapons.shotTypes[i]; }
};

TEST(WeaponFiles, ReadsEveryFieldInOrder) {
  WeaponFolder t;
  WeaponText w;
  w.f[4] = "1.5";  // 5 x 1.5 = 7.5 -> 8, -3 x 1.5 = -4.5 -> -4, 7 x 1.5 = 10.5 -> 10
  w.f[5] = "10";
  w.f[6] = "\"Sounds\\Empty.wav\"";
  w.f[7] = "6000";
  w.f[8] = "3";
  w.f[9] = "7";
  // Angles are in degrees: 90 → π/2, −45 → −π/4, 180 → π, and each of the 33 trailing 1s → π/180.
  w.f[11] = "90, -45, 180";
  for (int k = 3; k < 36; ++k) w.f[11] += ", 1";
  // Field 12 is the last angle index used, so 2 means three shots per volley.
  w.f[12] = "2";
  w.f[13] = "9000";
  w.f[14] = "25";
  w.f[15] = "150";
  // Field 16 turns bursts on. Field 17 gives the shots per burst and field 18 the ms between them.
  w.f[16] = "True";
  w.f[17] = "4";
  w.f[18] = "60";
  w.f[19] = "\"Sounds\\FireBurst.wav\"";
  w.f[20] = "1";
  w.f[21] = "6";
  w.f[22] = "2.5";
  w.f[24] = "\"test gun\"";
  w.f[25] = "0.75";
  ShotText s;
  s.f[4] = "0.5";  // 4 x 0.5 = 2
  s.f[5] = "0.01";
  s.f[6] = "1.25";
  s.f[7] = "3";
  s.f[8] = "TRUE";
  s.f[9] = "true";
  s.f[10] = "\"Sounds\\HitBig.wav\"";
  s.f[11] = "True";
  s.f[12] = "True";
  s.f[13] = "True";
  s.f[14] = "9";
  s.f[15] = "1100";
  s.f[16] = "1.6";
  s.f[18] = "0.5";
  s.f[19] = "True";
  s.f[20] = "0";
  s.f[21] = "170, 210, 255";
  s.f[22] = "60";
  s.f[23] = "#TRUE#";
  t.WriteGun(w, s);
  LoadWeapons(t.g);

  // With one list entry, the last type index is 0.
  ASSERT_EQ(t.g.players.weapons.lastWeaponType, 0);
  const WeaponType& a = t.type(0);
  EXPECT_TRUE(a.defined);
  EXPECT_EQ(a.typeIndex, 0);
  // The outline holds the four file points plus a copy of the first, which closes it.
  ASSERT_EQ(a.lastPoint, 4);  // four file points, closed
  const int expected[5][2] = {{0, -15}, {8, 8}, {-4, 10}, {-8, 8}, {0, -15}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(a.icon[k].x, expected[k][0]) << k;
    EXPECT_EQ(a.icon[k].y, expected[k][1]) << k;
  }
  // The field 5 spread of 10 degrees is stored in radians.
  EXPECT_FLOAT_EQ(a.spread, 10 * kPi / 180);
  EXPECT_EQ(a.emptySoundFile, "Sounds\\Empty.wav");
  EXPECT_FLOAT_EQ(a.duration, 6000);
  EXPECT_EQ(a.ammo, 3);
  EXPECT_EQ(a.maxShots, 7);
  EXPECT_FLOAT_EQ(a.shotAngles[0], kPi / 2);
  EXPECT_FLOAT_EQ(a.shotAngles[1], -kPi / 4);
  EXPECT_FLOAT_EQ(a.shotAngles[2], kPi);
  EXPECT_FLOAT_EQ(a.shotAngles[35], kPi / 180);
  EXPECT_EQ(a.lastShot, 2);
  EXPECT_FLOAT_EQ(a.pickupLife, 9000);
  EXPECT_FLOAT_EQ(a.pickupRadius, 25);
  EXPECT_FLOAT_EQ(a.fireInterval, 150);
  EXPECT_TRUE(a.burst);
  EXPECT_EQ(a.burstCount, 4);
  EXPECT_FLOAT_EQ(a.burstInterval, 60);
  EXPECT_EQ(a.fireSoundFile, "Sounds\\FireBurst.wav");
  EXPECT_EQ(a.slot, 1);
  EXPECT_EQ(a.kind, 6);
  EXPECT_FLOAT_EQ(a.factor, 2.5f);
  EXPECT_EQ(a.name, "test gun");
  EXPECT_FLOAT_EQ(a.weight, 0.75f);

  // The shot's field 4 scale of 0.5 halves its points, so ±4 becomes ±2. The first point is
  // repeated at index 2 to close the outline.
  const ShotType& b = t.shotType(0);
  ASSERT_EQ(b.lastPoint, 2);
  EXPECT_EQ(b.outline[0].y, -2);
  EXPECT_EQ(b.outline[1].y, 2);
  EXPECT_EQ(b.outline[2].y, -2);
  EXPECT_FLOAT_EQ(b.acceleration, 0.01f);
  EXPECT_FLOAT_EQ(b.speed, 1.25f);
  EXPECT_FLOAT_EQ(b.reach, 3);
  EXPECT_TRUE(b.hitsShots);
  EXPECT_TRUE(b.explodeOnExpiry);
  EXPECT_EQ(b.hitSoundFile, "Sounds\\HitBig.wav");
  EXPECT_TRUE(b.steered);
  EXPECT_TRUE(b.attached);
  EXPECT_TRUE(b.explodeOnHit);
  EXPECT_EQ(b.explosionKind, 9);
  EXPECT_FLOAT_EQ(b.lifetime, 1100);
  EXPECT_FLOAT_EQ(b.maxSpeed, 1.6f);
  EXPECT_FLOAT_EQ(b.explosionSize, 0.5f);
  EXPECT_TRUE(b.inheritVelocity);
  EXPECT_EQ(b.childType, 0);
  // Red, green and blue pack as red + 256 × green + 65536 × blue.
  EXPECT_EQ(b.colour, 170 + 256 * 210 + 65536 * 255);
  EXPECT_FLOAT_EQ(b.damage, 60);
  EXPECT_TRUE(b.randomDamage);
  EXPECT_EQ(b.typeIndex, 0);
  // Sound numbers are the sound load's to fill in.
  EXPECT_EQ(a.fireSound, -1);
  EXPECT_EQ(b.hitSound, -1);
}

// Each component is clamped to 0..255 before packing: 300 → 255 and −5 → 0.
TEST(WeaponFiles, ShotColourComponentsAreKeptWithin0To255) {
  const struct {
    const char* field;
    int32_t expected;
  } cases[] = {
      {"300, 20, 30", 255 + 256 * 20 + 65536 * 30},
      {"10, 256, 30", 10 + 256 * 255 + 65536 * 30},
      {"10, 20, 999", 10 + 256 * 20 + 65536 * 255},
      {"-5, 20, -1", 0 + 256 * 20},
      {"255, 255, 255", 0xFFFFFF},
      {"32767, 32767, 32767", 0xFFFFFF},  // composing these unclamped overflowed
  };
  for (const auto& c : cases) {
    WeaponFolder t;
    ShotText s;
    s.f[21] = c.field;
    t.WriteGun({}, s);
    LoadWeapons(t.g);
    EXPECT_EQ(t.shotType(0).colour, c.expected) << c.field;
  }
}

TEST(WeaponFiles, FlagsAreTrueOnlyWhenTheyBeginWithTrue) {
  const std::pair<const char*, bool> cases[] = {{"TRUE", true},  {"True", true},  {"trueblue", true},
                                                {"yes", false},  {"-1", false},   {"1", false},
                                                {"\"\"", false}, {"tru", false}};
  // Burst (weapon field 16) and inherit velocity (shot field 19) are read the same way. Only text
  // starting with "true" in any case counts, so "trueblue" is true while "tru", "1" and "-1" are
  // false.
  for (const auto& [text, expected] : cases) {
    WeaponFolder t;
    WeaponText w;
    w.f[16] = text;
    ShotText s;
    s.f[19] = text;
    t.WriteGun(w, s);
    LoadWeapons(t.g);
    EXPECT_EQ(t.type(0).burst != 0, expected) << text;
    EXPECT_EQ(t.shotType(0).inheritVelocity != 0, expected) << text;
  }
  // The random-damage field is a true/false field: #TRUE#, #FALSE# or a number.
  const std::pair<const char*, bool> damage[] = {{"#TRUE#", true}, {"#FALSE#", false}, {"0", false}, {"-1", true}};
  // In this field any non-zero number is true as well: "-1" is true and "0" is not.
  for (const auto& [text, expected] : damage) {
    WeaponFolder t;
    ShotText s;
    s.f[23] = text;
    t.WriteGun({}, s);
    LoadWeapons(t.g);
    EXPECT_EQ(t.shotType(0).randomDamage != 0, expected) << text;
  }
}

TEST(WeaponFiles, ListEntriesFollowTheThemeExceptThoseMarkedWithLessThan) {
  WeaponFolder t;
  // gun builds a weapon file with the given display name and shot file. shot builds a shot file
  // that can be told apart by its red value.
  auto gun = [](const char* name, const char* shot) {
    WeaponText w;
    w.f[24] = std::string("\"") + name + "\"";
    w.f[23] = shot;
    return w.Text();
  };
  auto shot = [](const char* colour) {
    ShotText s;
    s.f[21] = colour;
    return s.Text();
  };
  // The program folder.
  t.Write("Gun.Weapon", gun("program gun", "Gun.Shot"));
  t.Write("Gun.Shot", shot("1, 0, 0"));
  t.Write("Own.Weapon", gun("program only", "Own.Shot"));
  t.Write("Own.Shot", shot("2, 0, 0"));
  // The theme's Weapons folder, with its own list and its own copy of Gun.
  t.folder.Write("Alt/Weapons/WeaponList.txt",
                 ListText({"<Gun.Weapon", "Gun.Weapon", "Own.Weapon", "abc", "\"\""}));
  t.folder.Write("Alt/Weapons/Gun.Weapon", gun("theme gun", "Gun.Shot"));
  t.folder.Write("Alt/Weapons/Gun.Shot", shot("3, 0, 0"));
  // themeIndex 1 picks "ALT", whose folder is "Alt".
  t.g.settings.themes.themeNames = {"CLASSIC", "ALT"};
  t.g.settings.themes.themeFolders = {"", "Alt"};
  t.g.settings.themes.themeIndex = 1;
  LoadWeapons(t.g);

  const Weapons& ws = t.g.players.weapons;
  // The folder used is the theme's, resolved against the program folder.
  EXPECT_EQ(ws.weaponsFolder, ResolvePath(t.g.programFolder, "Alt/Weapons"));
  ASSERT_EQ(ws.lastWeaponType, 4);
  EXPECT_EQ(t.type(0).name, "program gun");
  // The shot named by a program-folder weapon also comes from the program folder: red 1 rather
  // than the theme's 3.
  EXPECT_EQ(t.shotType(0).colour, 1);  // its shot from the program folder too
  EXPECT_EQ(t.type(1).name, "theme gun");
  EXPECT_EQ(t.shotType(1).colour, 3);
  EXPECT_EQ(t.type(2).name, "program only");  // not in the theme: the program's
  EXPECT_EQ(t.shotType(2).colour, 2);
  // Names of three characters or fewer leave their index undefined; such a
  // type gives no instance.
  EXPECT_FALSE(t.type(3).defined);
  EXPECT_FALSE(t.type(4).defined);
  EXPECT_EQ(CreateWeapon(t.g, 3, 0, 0, 0, 0), -1);
  // Type 1, a defined type, does give an instance.
  EXPECT_GE(CreateWeapon(t.g, 1, 0, 0, 0, 0), 0);
}

TEST(WeaponFiles, BadFilesEndTheLoadNamingTheFile) {
  // Each case changes one file of a valid set. The load must throw a DataError whose number
  // matches and whose message names that file.
  struct Case {
    const char* what;
    std::function<void(WeaponText&, ShotText&, std::string& list)> change;
    int error;
    const char* file;
  };
  const Case cases[] = {
      {"weapon file ends early", [](WeaponText& w, ShotText&, std::string&) { w.f.erase(25), w.f.erase(24); },
       kErrorPastEndOfFile, "Gun.Weapon"},
      {"shot file ends early", [](WeaponText&, ShotText& s, std::string&) { s.f.erase(23); },
       kErrorPastEndOfFile, "Gun.Shot"},
      {"not a number", [](WeaponText& w, ShotText&, std::string&) { w.f[15] = "fast"; }, kErrorTypeMismatch,
       "Gun.Weapon"},
      {"shot file missing", [](WeaponText& w, ShotText&, std::string&) { w.f[23] = "Nothing.Shot"; },
       kErrorFileNotFound, "Nothing.Shot"},
      {"weapon file missing", [](WeaponText&, ShotText&, std::string& l) { l = ListText({"Nothing.Weapon"}); },
       kErrorFileNotFound, "Nothing.Weapon"},
      {"outline of 101 file points",
       [](WeaponText& w, ShotText&, std::string&) {
         // Field 1 = 100 announces 101 points, and 101 points are written to match.
         w.f[1] = "100";
         std::string pts = "0, 0";
         for (int k = 1; k <= 100; ++k) pts += "\r\n1, 1";
         w.f[2] = pts;
       },
       kErrorOverflow, "Gun.Weapon"},
      {"37 shots per volley", [](WeaponText& w, ShotText&, std::string&) { w.f[12] = "36"; }, kErrorOverflow,
       "Gun.Weapon"},
      {"slot 3", [](WeaponText& w, ShotText&, std::string&) { w.f[20] = "3"; }, kErrorOverflow, "Gun.Weapon"},
      {"child type beyond the table", [](WeaponText&, ShotText& s, std::string&) { s.f[20] = "100"; },
       kErrorOverflow, "Gun.Shot"},
      {"101 list entries",
       [](WeaponText&, ShotText&, std::string& l) { l = ListText(std::vector<std::string>(101, "Gun.Weapon")); },
       kErrorOverflow, "WeaponList.txt"},
      {"list count not a number",
       [](WeaponText&, ShotText&, std::string& l) { l = "\"a\"\r\n\"b\"\r\n\"c\"\r\nmany\r\nGun.Weapon\r\n"; },
       kErrorTypeMismatch, "WeaponList.txt"},
      {"list shorter than its count",
       [](WeaponText&, ShotText&, std::string& l) { l = "\"a\"\r\n\"b\"\r\n\"c\"\r\n3\r\nGun.Weapon\r\n"; },
       kErrorPastEndOfFile, "WeaponList.txt"},
  };
  for (const Case& c : cases) {
    WeaponFolder t;
    WeaponText w;
    ShotText s;
    // The list starts out valid. Cases that break the list replace it.
    std::string list = ListText({"Gun.Weapon"});
    c.change(w, s, list);
    t.Write("Gun.Weapon", w.Text());
    t.Write("Gun.Shot", s.Text());
    t.Write("WeaponList.txt", list);
    try {
      LoadWeapons(t.g);
      // Reaching this line means the load ended without an error.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.number, c.error) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // Without a list at all.
  WeaponFolder t;
  try {
    LoadWeapons(t.g);
    ADD_FAILURE() << "no error without WeaponList.txt";
  } catch (const DataError& e) {
    EXPECT_EQ(e.number, kErrorFileNotFound);
  }
}

// Scaling multiplies by pixelScale × globalGameScale, here 1 × 0.5.
TEST(WeaponFiles, ScalingMultipliesOutlinesRadiusAndSpeeds) {
  WeaponFolder t;
  WeaponText w;
  // Icon values 5, −5, 7 and 9 halve to 2.5, −2.5, 3.5 and 4.5, which are expected as 3, −3, 4 and
  // 5.
  w.f[2] = "5, 0\r\n-5, 0\r\n7, 9\r\n0, 0";
  ShotText s;
  s.f[2] = "0, -5\r\n0, 5";
  s.f[5] = "0.04";
  s.f[6] = "2";
  s.f[7] = "1";    // 0.5 after scaling: raised to 1
  s.f[16] = "3";
  t.WriteGun(w, s);
  LoadWeapons(t.g);
  t.g.area.pixelScale = 1.0f;
  t.g.settings.style.globalGameScale = 0.5f;
  ScaleWeaponTypes(t.g);
  const WeaponType& a = t.type(0);
  EXPECT_EQ(a.icon[0].x, 3);  // halves away from zero
  EXPECT_EQ(a.icon[1].x, -3);
  EXPECT_EQ(a.icon[2].x, 4);
  EXPECT_EQ(a.icon[2].y, 5);
  EXPECT_EQ(a.icon[4].x, 3);  // the closing point too
  // The default pickup radius of 20 (field 14) becomes 10.
  EXPECT_FLOAT_EQ(a.pickupRadius, 10);
  const ShotType& b = t.shotType(0);
  EXPECT_EQ(b.outline[0].y, -3);
  // Shot acceleration goes from 0.04 to 0.02, speed from 2 to 1 and max speed from 3 to 1.5. The
  // outline point −5 becomes −2.5, then −3.
  EXPECT_FLOAT_EQ(b.acceleration, 0.02f);
  EXPECT_FLOAT_EQ(b.speed, 1);
  EXPECT_FLOAT_EQ(b.maxSpeed, 1.5f);
  EXPECT_FLOAT_EQ(b.reach, 1);
  // A fixed-step shot (reach 0 or less) stays one.
  t.g.players.weapons.shotTypes[0].reach = 0;
  t.g.players.weapons.shotTypes[1].reach = -2;
  ScaleWeaponTypes(t.g);
  EXPECT_FLOAT_EQ(t.shotType(0).reach, 0);
  EXPECT_FLOAT_EQ(t.shotType(1).reach, -2);
}

// The shipped list, as every GameStyle and the console use it.
TEST(ShippedArsenal, NamesEverythingTheGameStylesAndTheConsoleAskFor) {
  // This window uses the repository's data folder.
  TestWindow t(true, 1920, 1080);
  LoadWeapons(t.g);
  const Weapons& ws = t.g.players.weapons;
  ASSERT_GE(ws.lastWeaponType, 2);
  // Every listed index, 0 to lastWeaponType, must load as defined.
  for (int i = 0; i <= ws.lastWeaponType; ++i) EXPECT_TRUE(ws.weaponTypes[i].defined) << i;

  // Starting weapon, secondary and item of every shipped GameStyle.
  const std::string configs = ResolvePath(t.g.programFolder, "Configs");
  const auto styles = ListDirectorySorted(configs, "*.cfg");
  ASSERT_FALSE(styles.empty());
  for (const std::string& name : styles) {
    FieldReader r = OpenFieldFile(JoinPath(configs, name));
    std::vector<std::string> fields;
    while (!AtEndOfFields(r)) fields.push_back(ReadStringField(r));
    ASSERT_GE(fields.size(), 79u) << name;
    // Fields 77 to 79 of a GameStyle file (indexes 76 to 78) name the start weapons for slots 0, 1
    // and 2. Each must belong to the slot it is given for.
    const int start[3] = {std::stoi(fields[76]), std::stoi(fields[77]), std::stoi(fields[78])};
    for (int slot = 0; slot < 3; ++slot) {
      ASSERT_TRUE(start[slot] >= 0 && start[slot] <= ws.lastWeaponType) << name;
      const WeaponType& w = ws.weaponTypes[start[slot]];
      EXPECT_EQ(w.slot, slot) << name << " " << w.name;
    }
    EXPECT_EQ(ws.weaponTypes[start[0]].ammo, 0) << name << ": the starting gun never runs dry";
    EXPECT_GT(ws.weaponTypes[start[1]].ammo, 0) << name << ": the secondary has ammunition";
  }

  // Console aliases look these names up; one item of every kind.
  std::set<std::string> names;
  std::set<int> itemKinds;
  for (int i = 0; i <= ws.lastWeaponType; ++i) {
    names.insert(ws.weaponTypes[i].name);
    // Items are collected by kind, and the shipped list must cover kinds 1 to 8.
    if (ws.weaponTypes[i].slot == kSlotItem) itemKinds.insert(ws.weaponTypes[i].kind);
  }
  for (const char* n : {"invulnerable", "ghostcloak", "rapid fire", "wowser", "nova bomb", "spreadfire cannon",
                        "turbolaser"})
    EXPECT_TRUE(names.count(n)) << n;
  EXPECT_EQ(itemKinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  // Every weapon looks different as a pickup; every gun's shot looks different.
  std::set<std::vector<int>> icons, outlines;
  int guns = 0;
  for (int i = 0; i <= ws.lastWeaponType; ++i) {
    const WeaponType& w = ws.weaponTypes[i];
    std::vector<int> icon;
    for (int k = 0; k <= w.lastPoint; ++k) icon.insert(icon.end(), {w.icon[k].x, w.icon[k].y});
    EXPECT_TRUE(icons.insert(icon).second) << w.name << ": icon shared";
    // shotTypes[i] is weapon i's shot.
    const ShotType& s = ws.shotTypes[i];
    if (w.kind == kKindGun) {
      ++guns;
      std::vector<int> outline;
      for (int k = 0; k <= s.lastPoint; ++k) outline.insert(outline.end(), {s.outline[k].x, s.outline[k].y});
      EXPECT_TRUE(outlines.insert(outline).second) << w.name << ": shot outline shared";
      // For a gun, the shot must have an explosion kind from 0 to 50 and a positive lifetime. When
      // it is not fixed-step, its top speed must be no lower than its start speed, and any child
      // type must lie inside the list.
      EXPECT_TRUE(s.explosionKind >= 0 && s.explosionKind <= 50) << w.name;
      EXPECT_GT(s.lifetime, 0) << w.name;
      if (s.reach > 0) {
        EXPECT_GE(s.maxSpeed, s.speed) << w.name;
      }
      if (s.childType >= 0) {
        EXPECT_LE(s.childType, ws.lastWeaponType) << w.name;
      }
    }
    for (const std::string* sound : {&w.fireSoundFile, &w.emptySoundFile, &s.hitSoundFile})
      if (!sound->empty()) {
        // rfind from position 0 tests only the start, so the path must begin with Sounds\.
        EXPECT_EQ(sound->rfind("Sounds\\", 0), 0u) << w.name << ": " << *sound;
      }
  }
  EXPECT_GE(guns, 10);
}

// The shipped arsenal on a 1920x1080 screen with the default GameStyle, scaled as in play.
struct ShippedWeapons : TestWindow {
  // Weapons are scaled after loading, because scaling multiplies the loaded values.
  ShippedWeapons() : TestWindow(true, 1920, 1080) {
    LoadSettings(g);
    ComputePlayArea(g);
    InitTextSlotNumbers(g);
    BuildRainbowPalette(g);
    LoadWeapons(g);
    ScaleShipRules(g);
    ScaleWeaponTypes(g);
    GameStyle& st = g.settings.style;
    st.gravityOn = 0;
    st.useHitPoints = -1;
    st.junkPickups = 0;
  }
  // A missing name records a failure and falls back to type 0, so the test can go on.
  int16_t TypeNamed(const std::string& name) {
    for (int i = 0; i <= g.players.weapons.lastWeaponType; ++i)
      if (g.players.weapons.weaponTypes[i].name == name) return static_cast<int16_t>(i);
    ADD_FAILURE() << "no weapon named " << name;
    return 0;
  }
};

// How far a rail gun shot travels before it ends, in frames of the given length.
float RailGunRange(float frameMs) {
  // Each call makes a fresh window, so the two frame lengths share no state.
  ShippedWeapons t;
  GameWindow& g = t.g;
  g.settings.style.wrapEdges = -1;  // no bounces: every frame's step is x - prevX
  // The shot has owner −1 and heading π/2, and starts ten pixels in from the left edge at
  // mid-height.
  const int16_t s = CreateShot(g, -1, t.TypeNamed("rail gun"), kPi / 2, g.area.playLeft + 10, g.area.playCentreY, 0, 0);
  const Shot& shot = g.players.weapons.shots[s];
  float range = 0;
  g.area.frameScale = frameMs;
  // The 10000-frame cap ends the loop if the shot never expires. The range is the sum of each
  // frame's step.
  for (int frame = 0; frame < 10000 && shot.active; ++frame) {
    UpdateShots(g);
    range += std::hypot(shot.x - shot.prevX, shot.y - shot.prevY);
  }
  return range;
}

TEST(ShippedArsenal, TheRailGunReachesAsFarAtEveryFrameRate) {
  ShippedWeapons t;
  const float fast = RailGunRange(8), slow = RailGunRange(33);
  // Ranges at 8 ms and 33 ms frames must agree within 10%.
  EXPECT_NEAR(slow / fast, 1, 0.1f) << fast << " against " << slow;
  EXPECT_GT(fast, t.g.area.playWidth / 2) << "a rail gun reaches far";
}

TEST(ShippedArsenal, TheRamLanceShovesTheJunkAheadOfIt) {
  // There is one run per frame length, each in a fresh window.
  for (float ms : {8.0f, 16.0f, 33.0f}) {
    ShippedWeapons t;
    GameWindow& g = t.g;
    JoinPlayer(g, 0);
    Player& ship = g.players.players[0];
    // alive uses -1 for true. With heading 0 the nose points toward smaller y, where the junk is
    // placed.
    ship.alive = -1;
    ship.x = g.area.playCentreX, ship.y = g.area.playCentreY, ship.heading = ship.prevHeading = 0;
    const int16_t type = t.TypeNamed("ram lance");
    const int16_t lance = CreateWeapon(g, type, 0, 0, 0, 0);
    GiveWeapon(g, 0, lance, false);
    // The lance shot belongs to the lance instance and starts at the ship.
    ASSERT_GE(CreateShot(g, lance, type, 0, ship.x, ship.y, 0, 0), 0);
    // A resting square of junk just ahead of the nose, within the lance's reach.
    JunkType square;
    // A 40 × 40 square, closed by repeating its first corner. Placed 45 px ahead with a half-size
    // of 20, its near edge is 25 px from the ship's centre.
    const CanvasPoint outline[5] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}};
    std::copy(outline, outline + 5, square.vertices);
    square.closeIndex = 4;
    square.radius = 30;
    square.hitPoints = 100;
    g.world.junkTypes.push_back(square);
    g.world.lastJunkType = 0;
    JunkPiece& j = g.world.junk[0];
    j.active = -1;
    j.closeIndex = 4;
    std::copy(outline, outline + 5, j.modelPoints);
    j.radius = square.radius;
    j.hitPoints = square.hitPoints;
    j.x = ship.x, j.y = ship.y - 45;
    // The box and placed outline are set up before the collision pass reads them.
    SetJunkBox(j);
    PlaceJunkOutline(j);
    g.area.frameScale = ms;
    UpdateShots(g);
    CollideShots(g);
    EXPECT_TRUE(j.active) << ms;
    // The junk must still be active, so the lance shoves it rather than destroying it. Its vy is
    // more negative than half the junk speed cap, and its vx stays near zero.
    EXPECT_LT(j.vy, -g.gfx.junkSpeedCap / 2) << ms << ": pushed forwards";
    EXPECT_NEAR(j.vx, 0, 1e-4) << ms;
  }
}

// ---------------------------------------------------------------------------
// Instances and firing, on types set up in memory.

// A 1024x768 play area with player 0 in play at the centre, heading up.
struct Armoury : TestWindow {
  Armoury() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    InitTextSlotNumbers(g);
    BuildRainbowPalette(g);
    g.gfx.shipRadius = 10;
    GameStyle& st = g.settings.style;
    st.raceMode = 0;
    st.pickupStayTime = 1;
    st.maxShipSpeed = 0.5f;
    // Setting the last type to the table's end puts every table index inside the list, since types
    // are made in memory by Gun and Item.
    g.players.weapons.lastWeaponType = kMaxWeaponTypes - 1;
    JoinPlayer(g, 0);
    ship(0).alive = -1;
    ship(0).colour = 0x40FF40;
  }
  Player& ship(int p) { return g.players.players[p]; }
  Weapon& weapon(int i) { return g.players.weapons.weapons[i]; }
  // A gun of one shot per volley; its shot flies for 10 s.
  WeaponType& Gun(int type, float interval = 100, int16_t maxShots = 50, int16_t ammo = 0) {
    WeaponType& w = g.players.weapons.weaponTypes[type];
    w = WeaponType{};
    w.defined = -1;
    w.typeIndex = static_cast<int16_t>(type);
    w.fireInterval = interval;
    w.maxShots = maxShots;
    w.ammo = ammo;
    w.pickupLife = 10000;
    w.pickupRadius = 10;
    w.name = "gun " + std::to_string(type);
    const ShapePoint square[5] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}};
    for (int k = 0; k < 5; ++k) w.icon[k] = square[k];
    w.lastPoint = 4;
    ShotType& s = g.players.weapons.shotTypes[type];
    s = ShotType{};
    s.speed = 0.5f;
    s.maxSpeed = 1;
    // A positive reach makes the shot a moving one rather than a fixed-step one.
    s.reach = 1;
    s.lifetime = 10000;
    s.lastPoint = 1;
    s.typeIndex = static_cast<int16_t>(type);
    return w;
  }
  // An item is a gun type moved into the item slot, with its kind, factor and duration.
  WeaponType& Item(int type, int16_t kind, float factor = 0, float duration = 0) {
    WeaponType& w = Gun(type);
    w.slot = kSlotItem;
    w.kind = kind;
    w.factor = factor;
    w.duration = duration;
    return w;
  }
  // A new instance of type in player p's hands.
  int16_t Give(int type, int p = 0) {
    const int16_t i = CreateWeapon(g, static_cast<int16_t>(type), 0, 0, 0, 0);
    if (i >= 0) GiveWeapon(g, p, i, false);
    return i;
  }
  void Frame(float ms) {
    g.area.frameScale = ms;
    UpdateWeapons(g);
  }
  // Holds fire 1 for one frame.
  void FireFrame(float ms, int slot = kSlotFire1) {
    RequestFire(g, 0, slot);
    Frame(ms);
  }
  // Counts active entries across the whole shot table.
  int ActiveShots() {
    int n = 0;
    for (const Shot& s : g.players.weapons.shots) n += s.active ? 1 : 0;
    return n;
  }
};

TEST(Firing, AmmunitionOfThreeFiresThreeVolleysThenTheGunIsReleased) {
  Armoury a;
  // A fire-2 gun with ammunition 3.
  a.Gun(1, 100, 50, 3).slot = kSlotFire2;
  const int16_t w = a.Give(1);
  ASSERT_GE(w, 0);
  EXPECT_FLOAT_EQ(a.weapon(w).cooldown, 150);  // a new instance waits 1.5 intervals
  // 200 ms clears the 150 ms start wait.
  a.Frame(200);
  for (int volley = 1; volley <= 3; ++volley) {
    a.FireFrame(10, kSlotFire2);
    EXPECT_EQ(a.ActiveShots(), volley);
    // 100 ms, one full interval, passes before the next pull.
    a.Frame(100);  // cool down
  }
  EXPECT_FALSE(a.weapon(w).inUse);
  EXPECT_EQ(a.ship(0).weaponSlot[kSlotFire2], -1);
  EXPECT_EQ(a.weapon(w).ammoLeft, 0);
  // The third volley used it up: it went in the frame it was fired.
  Armoury b;
  b.Gun(1, 100, 50, 1).slot = kSlotFire2;
  const int16_t v = b.Give(1);
  b.Frame(200);
  b.FireFrame(10, kSlotFire2);
  EXPECT_TRUE(b.weapon(v).usedUp);
  EXPECT_FALSE(b.weapon(v).inUse);
  EXPECT_EQ(b.ActiveShots(), 1);
}

TEST(Firing, ALongFrameFiresSeveralVolleys) {
  Armoury a;
  a.Gun(0, 30);
  const int16_t w = a.Give(0);
  // The start wait is 1.5 × 30 = 45 ms, so one 100 ms frame ends it.
  a.Frame(100);
  ASSERT_LE(a.weapon(w).cooldown, 0);
  a.FireFrame(100);  // t: 100, 70, 40, 10, then -20
  EXPECT_EQ(a.ActiveShots(), 4);
  EXPECT_EQ(a.weapon(w).liveShots, 4);
  EXPECT_FLOAT_EQ(a.weapon(w).cooldown, 20);  // 20 + 100, less this frame's 100
  // No trigger, no volley; cooling down, no volley either.
  a.Frame(10);
  a.FireFrame(5);
  EXPECT_EQ(a.ActiveShots(), 4);
  // The shots-in-flight limit holds the trigger back.
  Armoury b;
  // At most two shots may be in flight. Each lives 10 s, so none expires during the three pulls.
  b.Gun(0, 30, 2);
  b.Give(0);
  b.Frame(100);
  b.FireFrame(10);
  b.Frame(100);
  b.FireFrame(10);
  b.Frame(100);
  b.FireFrame(10);
  EXPECT_EQ(b.ActiveShots(), 2);
}

// With a 1000 ms interval, every later volley here comes from the burst, not from a new pull.
TEST(Firing, ABurstTakesOneUnitOfAmmunitionPerTriggerPull) {
  Armoury a;
  WeaponType& t = a.Gun(1, 1000, 50, 5);
  t.slot = kSlotFire2;
  t.burst = -1;
  t.burstCount = 2;
  t.burstInterval = 40;
  const int16_t w = a.Give(1);
  a.Frame(2000);
  a.FireFrame(10, kSlotFire2);  // the pull: one volley, the burst timer at 40 - 10
  EXPECT_EQ(a.ActiveShots(), 1);
  EXPECT_TRUE(a.weapon(w).inBurst);
  const int expected[] = {1, 1, 2, 2, 2, 2, 3, 3};  // after each further 10 ms frame
  // The burst timer is at 30 after the pull, fires at 0 and restarts at 40. That gives volleys in
  // the third and seventh further frames, three in all with the pull.
  for (int n : expected) {
    a.Frame(10);
    EXPECT_EQ(a.ActiveShots(), n);
  }
  EXPECT_FALSE(a.weapon(w).inBurst);
  // Ammunition is 5 less one for the single pull.
  EXPECT_EQ(a.weapon(w).ammoLeft, 4);
}

TEST(Firing, OnlyShotsReallyCreatedCountAgainstTheGun) {
  Armoury a;
  // A 10 ms interval with up to three shots.
  a.Gun(0, 10, 3);
  const int16_t w = a.Give(0);
  a.Frame(100);
  // Filling the shot table leaves no shot to create, so the pull fires nothing.
  for (Shot& s : a.g.players.weapons.shots) s.active = -1;
  a.FireFrame(10);
  EXPECT_EQ(a.weapon(w).liveShots, 0);
  // Room again: the gun is not stuck at its limit.
  for (Shot& s : a.g.players.weapons.shots) s.active = 0;
  a.Frame(100);
  a.FireFrame(10);
  EXPECT_EQ(a.weapon(w).liveShots, 1);
  EXPECT_EQ(a.ActiveShots(), 1);
}

TEST(Items, RapidFireHalvesTheIntervalAndDoublesTheShotLimit) {
  Armoury a;
  a.Gun(0, 100, 4);
  a.Gun(1, 60, 3);
  // Factor 0.5 gives an interval of 100 × 0.5 = 50 and a shot limit of 4 / 0.5 = 8, applied on the
  // next update pass.
  a.Item(2, kKindRapidFire, 0.5f);
  const int16_t gun = a.Give(0);
  const int16_t item = a.Give(2);
  a.Frame(10);
  EXPECT_FLOAT_EQ(a.weapon(gun).fireInterval, 50);
  EXPECT_EQ(a.weapon(gun).maxShots, 8);
  // A new fire-1 gun gets the same treatment.
  const int16_t other = a.Give(1);
  // Gun 1 also takes the fire-1 slot, so gun 0 is released.
  EXPECT_FALSE(a.weapon(gun).inUse);
  a.Frame(10);
  EXPECT_FLOAT_EQ(a.weapon(other).fireInterval, 30);
  EXPECT_EQ(a.weapon(other).maxShots, 6);  // 3 / 0.5
  // Releasing the item restores the type's own 60 ms and 3 shots.
  ReleaseWeapon(a.g, item);
  EXPECT_FLOAT_EQ(a.weapon(other).fireInterval, 60);
  EXPECT_EQ(a.weapon(other).maxShots, 3);
}

TEST(Items, EffectsLastWhileTheItemIsCarried) {
  struct Case {
    int16_t kind;
    int16_t Player::*flag;
  };
  // Each kind is paired with the player flag it sets, read through a member pointer.
  const Case cases[] = {{kKindInvulnerable, &Player::invulnerable},
                        {kKindGhost, &Player::ghost},
                        {kKindPiercing, &Player::piercing},
                        {kKindDamageBoost, &Player::damageBoost}};
  for (const Case& c : cases) {
    Armoury a;
    a.Item(3, c.kind, 2);
    const int16_t i = a.Give(3);
    a.Frame(10);
    // One update pass sets the flag. Releasing clears it and empties the item slot.
    EXPECT_TRUE(a.ship(0).*c.flag) << c.kind;
    ReleaseWeapon(a.g, i);
    EXPECT_FALSE(a.ship(0).*c.flag) << c.kind;
    EXPECT_EQ(a.ship(0).weaponSlot[kSlotItem], -1);
  }
  // The thrust booster multiplies the thrust once and gives it back at the end.
  Armoury a;
  a.ship(0).thrust = 0.002f;
  a.Item(3, kKindThrustBooster, 1.5f);
  const int16_t i = a.Give(3);
  a.Frame(10);
  // A second pass leaves 0.002 × 1.5 = 0.003 unchanged, because the factor applies once.
  a.Frame(10);
  EXPECT_FLOAT_EQ(a.ship(0).thrust, 0.003f);
  EXPECT_FLOAT_EQ(ThrustItemFactor(a.g, 0), 1.5f);
  ReleaseWeapon(a.g, i);
  EXPECT_FLOAT_EQ(a.ship(0).thrust, 0.002f);
  EXPECT_FLOAT_EQ(ThrustItemFactor(a.g, 0), 1.0f);
  // A booster released before it took effect leaves the thrust alone.
  const int16_t j = a.Give(3);
  ReleaseWeapon(a.g, j);
  EXPECT_FLOAT_EQ(a.ship(0).thrust, 0.002f);
}

TEST(Items, AHealthPackHealsAtOnceAndIsFreed) {
  Armoury a;
  a.Item(4, kKindHealthPack, 30);
  a.ship(0).health = 90;
  const int16_t i = CreateWeapon(a.g, 4, 0, 0, 0, 0);
  // Given with the last argument true, the pack heals 90 + 30, capped at 100, and its instance is
  // freed at once.
  GiveWeapon(a.g, 0, i, true);
  EXPECT_FLOAT_EQ(a.ship(0).health, 100);
  EXPECT_FALSE(a.weapon(i).inUse);
  EXPECT_EQ(a.ship(0).weaponSlot[kSlotItem], -1);
}

// Counts the in-use, visible text objects that read exactly text.
int TextsReading(const GameWindow& g, const std::string& text) {
  int n = 0;
  for (const TextObject& t : g.gfx.textObjects) n += t.inUse && t.visible && t.text == text ? 1 : 0;
  return n;
}

TEST(Items, RevengeStrikesBackWhenItsCarrierIsDestroyed) {
  // Destroyed by another ship: the killer goes too. When both carry revenge,
  // the first victim is still destroyed only once.
  Armoury a;
  a.Item(6, kKindRevenge);
  JoinPlayer(a.g, 1);
  a.ship(1).alive = -1;
  a.ship(1).team = 1;
  a.Give(6, 0);
  a.Give(6, 1);
  const int16_t lives0 = a.ship(0).lives, lives1 = a.ship(1).lives;
  // Player 0 takes 1000 damage from player 1.
  DamageShip(a.g, 0, 1, 1000);
  EXPECT_FALSE(a.ship(0).alive);
  EXPECT_FALSE(a.ship(1).alive);
  EXPECT_EQ(a.ship(0).lives, lives0 - 1);
  EXPECT_EQ(a.ship(1).lives, lives1 - 1);
  // Each revenge item shows its text once, two in all, and each ship loses exactly one life.
  EXPECT_EQ(TextsReading(a.g, "AVENGED!"), 2);

  // Destroyed by nothing in particular: every piece of junk, children included,
  // breaks and scores for the carrier.
  Armoury b;
  b.Item(6, kKindRevenge);
  b.g.settings.style.junkPickups = 0;
  World& w = b.g.world;
  // Type 0 is worth 10 and type 1 is worth 5.
  w.junkTypes.assign(2, JunkType{});
  w.junkTypes[0].points = 10;
  w.junkTypes[1].points = 5;  // breaks out of type 0
  w.lastJunkType = 1;
  for (int j = 0; j < 2; ++j) {
    w.junk[j].active = -1;
    w.junk[j].type = 0;
    w.junk[j].hitPoints = 50;
    w.junk[j].x = 100.0f + 200 * j;
    w.junk[j].y = 100;
  }
  b.Give(6);
  // A source of −1 means no ship did it.
  DamageShip(b.g, 0, -1, 1000);
  for (const JunkPiece& j : w.junk) EXPECT_FALSE(j.active);
  // The score of 30 counts the two type-0 pieces at 10 and two type-1 pieces at 5.
  EXPECT_EQ(b.ship(0).score, 2 * 10 + 2 * 5);
  EXPECT_EQ(TextsReading(b.g, "AVENGED!"), 1);
  // Without the item nothing strikes back.
  Armoury c;
  JoinPlayer(c.g, 1);
  c.ship(1).alive = -1;
  DamageShip(c.g, 0, 1, 1000);
  EXPECT_TRUE(c.ship(1).alive);
}

TEST(Items, ATimedItemCountsItsLastFiveSecondsAboveTheShip) {
  Armoury a;
  a.Item(5, kKindGhost, 0, 6000);
  const int16_t i = a.Give(5);
  const TextObject& line5 = a.g.gfx.textObjects[a.g.gfx.slotHud[4][0]];
  std::vector<std::string> shown;  // one entry per 500 ms frame: 5500 left, 5000, 4500, ...
  for (int k = 0; k < 12 && a.weapon(i).inUse; ++k) {
    a.Frame(500);
    if (a.weapon(i).inUse) shown.push_back(line5.visible ? line5.text : "-");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"-", "-", "5", "5", "4", "4", "3", "3", "2", "2", "1"}));
  EXPECT_FALSE(a.weapon(i).inUse);
  EXPECT_FALSE(a.ship(0).ghost);
  EXPECT_FALSE(line5.visible);
}

TEST(Instances, AllThirtyTwoInUseMakeCreateWeaponFailSafely) {
  Armoury a;
  a.Gun(0);
  // Instances are handed out in order from 0 to 31, and the 33rd request gets -1.
  for (int k = 0; k < kMaxWeapons; ++k) EXPECT_EQ(CreateWeapon(a.g, 0, 10, 10, 0, 0), k);
  EXPECT_EQ(CreateWeapon(a.g, 0, 10, 10, 0, 0), -1);
  // The fire-1 refill of a flying ship copes with no instance to spare.
  a.ship(0).weaponSlot[kSlotFire1] = -1;
  // With fire 1 empty and a start weapon set, the ship update tries to refill the slot and finds
  // no instance.
  a.g.settings.style.startWeapon = 0;
  a.g.area.frameScale = 10;
  UpdateShips(a.g);
  EXPECT_EQ(a.ship(0).weaponSlot[kSlotFire1], -1);
  // -1 is passed to give, release and fire. The test only needs these calls to return.
  GiveWeapon(a.g, 0, -1, true);
  ReleaseWeapon(a.g, -1);
  RequestFire(a.g, 0, kSlotFire1);
  // Out-of-list and undefined types give nothing either.
  ReleaseWeapon(a.g, 0);
  EXPECT_EQ(CreateWeapon(a.g, -1, 0, 0, 0, 0), -1);
  a.g.players.weapons.lastWeaponType = 5;
  // Type 6 lies past lastWeaponType 5. Type 3 was never set up, so it is undefined.
  EXPECT_EQ(CreateWeapon(a.g, 6, 0, 0, 0, 0), -1);
  EXPECT_EQ(CreateWeapon(a.g, 3, 0, 0, 0, 0), -1);
  EXPECT_EQ(CreateWeapon(a.g, 0, 0, 0, 0, 0), 0);
}

TEST(Instances, AWeaponReplacesTheOneInTheSameSlot) {
  Armoury a;
  a.Gun(0);
  a.Gun(1);
  a.Gun(2).slot = kSlotFire2;
  // The second gun goes to fire 2, and the third replaces the first in fire 1.
  const int16_t first = a.Give(0);
  const int16_t second = a.Give(2);
  const int16_t third = a.Give(1);
  EXPECT_FALSE(a.weapon(first).inUse);
  EXPECT_TRUE(a.weapon(second).inUse);
  EXPECT_EQ(a.ship(0).weaponSlot[kSlotFire1], third);
  EXPECT_EQ(a.ship(0).weaponSlot[kSlotFire2], second);
  EXPECT_EQ(a.weapon(third).owner, 0);
  EXPECT_FALSE(a.weapon(third).floating);
  // The head-up display names the weapons, grey while cooling down.
  a.Frame(10);
  const TextObject& line3 = a.g.gfx.textObjects[a.g.gfx.slotHud[2][0]];
  EXPECT_EQ(line3.text, "GUN 1");
  EXPECT_EQ(line3.colour, 160 | 160 << 8 | 160 << 16);
  a.Frame(200);
  // Once the wait is over, the name takes the ship's colour.
  EXPECT_EQ(line3.colour, a.ship(0).colour);
  // The cooldown stops at 0 while the gun is idle.
  EXPECT_FLOAT_EQ(a.weapon(third).cooldown, 0);
  // The game start clears every instance and every shot.
  a.FireFrame(10);
  ASSERT_GT(a.ActiveShots(), 0);
  ClearPickupsAndShots(a.g);
  EXPECT_EQ(a.ActiveShots(), 0);
  for (int k = 0; k < kMaxWeapons; ++k) EXPECT_FALSE(a.weapon(k).inUse);
}

TEST(Pickups, DriftFadeAndGoToTheLowerNumberedShip) {
  Armoury a;
  a.Gun(0).pickupLife = 5000;
  JoinPlayer(a.g, 1);
  a.ship(1).alive = -1;
  // Both ships are at the centre, so both touch a pickup there.
  const float cx = a.g.area.playCentreX, cy = a.g.area.playCentreY;
  a.ship(0).x = a.ship(1).x = cx;
  a.ship(0).y = a.ship(1).y = cy;
  // A floating pickup 100 px left of centre, drifting right at 0.1 px per ms.
  const int16_t i = CreateWeapon(a.g, 0, cx - 100, cy, 0.1f, 0);
  ASSERT_GE(i, 0);
  a.Frame(100);  // 4900 left: full colour, 90 pixels away
  EXPECT_FLOAT_EQ(a.weapon(i).x, cx - 90);
  EXPECT_TRUE(a.weapon(i).floating);
  // At full life the outline is drawn in the palette entry at the pickup cycle.
  const int32_t full = a.g.gfx.rainbowRgb[a.g.players.weapons.pickupCycle];
  const CanvasPoint& p = a.weapon(i).screenPoints[0];
  EXPECT_EQ(GetCanvasPixel(a.platform->canvas, p.x, p.y), static_cast<uint32_t>(full));
  a.weapon(i).lifeLeft = 1600;
  a.Frame(100);  // 1500 left: half as bright
  const int32_t now = a.g.gfx.rainbowRgb[a.g.players.weapons.pickupCycle];
  const uint32_t faded = GetCanvasPixel(a.platform->canvas, a.weapon(i).screenPoints[0].x,
                                        a.weapon(i).screenPoints[0].y);
  // With 1500 ms left, red and green are half the palette's values.
  EXPECT_NEAR(static_cast<int>(faded & 255), (now & 255) / 2.0, 1);
  EXPECT_NEAR(static_cast<int>(faded >> 8 & 255), (now >> 8 & 255) / 2.0, 1);
  // Both ships touch it in the frame its life runs out: player 0 takes it all the same.
  a.weapon(i).x = cx;
  a.weapon(i).vx = 0;
  a.weapon(i).lifeLeft = 50;
  a.Frame(100);
  // Player 0 gets the instance in fire 1, and it stays in use.
  EXPECT_EQ(a.ship(0).weaponSlot[kSlotFire1], i);
  EXPECT_EQ(a.ship(1).weaponSlot[kSlotFire1], -1);
  EXPECT_TRUE(a.weapon(i).inUse);
  EXPECT_EQ(a.weapon(i).owner, 0);
  // Without a taker it is gone, and so is its outline.
  const int16_t j = CreateWeapon(a.g, 0, cx + 300, cy, 0, 0);
  a.Frame(100);
  // The point is copied, because it is read again after the instance is freed.
  const CanvasPoint q = a.weapon(j).screenPoints[0];
  EXPECT_NE(GetCanvasPixel(a.platform->canvas, q.x, q.y), 0u);
  a.weapon(j).lifeLeft = 50;
  a.Frame(100);
  EXPECT_FALSE(a.weapon(j).inUse);
  // The outline is erased on the pass after the instance ends.
  a.Frame(100);
  EXPECT_EQ(GetCanvasPixel(a.platform->canvas, q.x, q.y), 0u);
  EXPECT_FALSE(a.weapon(j).drawn);
}

TEST(Pickups, RandomChoiceKeepsToTheWantedSlotAndSparesRevengeInCompany) {
  Armoury a;
  // Four types: a fire-1 gun, a fire-2 gun of weight 0, a revenge item and a ghost item. All but
  // the fire-2 gun have weight 1.
  a.g.players.weapons.lastWeaponType = 3;
  a.Gun(0).weight = 1;
  WeaponType& never = a.Gun(1);
  never.slot = kSlotFire2;
  never.weight = 0;
  a.Item(2, kKindRevenge).weight = 1;
  a.Item(3, kKindGhost).weight = 1;
  std::map<int, int> alone, together;
  // 600 draws with one player, then 600 with two.
  for (int k = 0; k < 600; ++k) alone[ChooseRandomWeapon(a.g)]++;
  JoinPlayer(a.g, 1);
  for (int k = 0; k < 600; ++k) together[ChooseRandomWeapon(a.g)]++;
  EXPECT_GT(alone[2], 0);
  // With two players in the game, revenge is never drawn.
  EXPECT_EQ(together[2], 0);
  EXPECT_GT(together[3], 0);
  // Weight 0 is never chosen, with one player or two.
  EXPECT_EQ(alone[1] + together[1], 0);
  // Type 0 is also what a fruitless search for a fire-2 weapon gives.
  EXPECT_GT(together[0], 150);
  // Free pickups drift at up to half the junk speed limit.
  a.g.gfx.junkSpeedCap = 0.4f;
  // Each free pickup's speed along each axis stays within 0.4 / 2 = 0.2. It is released before the
  // next spawn.
  for (int k = 0; k < 20; ++k) {
    SpawnFreePickup(a.g);
    for (int w = 0; w < kMaxWeapons; ++w) {
      if (!a.weapon(w).inUse) continue;
      EXPECT_LE(std::fabs(a.weapon(w).vx), 0.2f);
      EXPECT_LE(std::fabs(a.weapon(w).vy), 0.2f);
      ReleaseWeapon(a.g, static_cast<int16_t>(w));
    }
  }
}

}  // namespace
