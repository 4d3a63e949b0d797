// Settings files: the GameStyle reader and list, themes and ThemedPath, zarvo.ini, the settings load.
#include <cmath>
#include <functional>
#include <set>

#include "common/data_error.h"
#include "common/paths.h"
#include "game/players/controls.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// The 108 fields of a GameStyle as the editor writes them, field n at index n - 1.
struct StyleText {
  std::vector<std::string> fields;
  StyleText() {
    fields.push_back("Test Style");
    // Field 2 is "1" and fields 3 to 58 are "0", so together with the name the first 58 fields are
    // filled before the tail below.
    for (int i = 2; i <= 58; ++i) fields.push_back(i == 2 ? "1" : "0");
    // These 50 values are fields 59 to 108: 1 + 57 + 50 makes the 108 fields. Field 59 (normal
    // time scale 1), 60 (slow motion 0.35) and 61 (frame time limit 100) come first, "Grav1.grav"
    // is field 70, "128", "255", "255" are fields 103 to 105 and "20" is field 108.
    const char* rest[] = {"1",   "0.35", "100", "1.333333", "0.5", "0.0035", "0.00025", "0.6666667", "0.4",
                          "0.5", "0.5",  "Grav1.grav", "16", "1", "0", "0.1", "15", "1", "0", "1", "2", "4",
                          "6",   "1",    "500", "0", "18", "1", "250", "15000",
                          "0",   "1",    "0",   "0", "1",  "0", "1",  "1", "1", "1", "1", "0", "0", "1",
                          "128", "255",  "255", "7368816", "16711680", "20"};
    for (const char* r : rest) fields.push_back(r);
  }
  // Takes the 1-based field number the messages use, so s[108] is the last field; 0 or anything
  // above 108 indexes out of range.
  std::string& operator[](int field) { return fields[field - 1]; }
  // One value per line; the forcefield colour's three numbers share a line.
  std::string Text() const {
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
      text += fields[i];
      // Indices 102 and 103 are fields 103 and 104, so fields 103 to 105 end up on one line and
      // the text has 106 lines, each ending in CRLF.
      text += (i == 102 || i == 103) ? " " : "\r\n";
    }
    return text;
  }
};

// A program folder holding just the settings files LoadSettings needs.
void WriteSettingsFiles(const ScratchFolder& f, const std::string& iniStyle = "Default.cfg") {
  // Theme 0 is current, and it is the CLASSIC theme with an empty folder, so everything is read
  // from the program folder itself.
  f.Write("Theme.txt", "0\r\n");
  f.Write("zarvothemes.txt", "\"CLASSIC\",\"\"\r\n\"ALT\",\"Alt\"\r\n");
  // The nine zarvo.ini lines in order: control set, GameStyle name, game scale, time scale, the
  // three True/False switches, star count and sound volume, the order the round-trip test writes
  // them in.
  f.Write("zarvo.ini", "Default.Controls\r\n" + iniStyle + "\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n 0 \r\n");
  f.Write("SpreeMessages.txt", "ONE\r\nTWO\r\nTHREE\r\n");
}

// Lists Configs of a test window and reads the style `name` written from `text`.
void ReadStyleText(TestWindow& t, const std::string& text, const std::string& name = "Test.cfg") {
  // The file must be written before the listing, or ListGameStyles would not offer it; the listing
  // selects `name`, and ReadGameStyle then reads whichever file is selected.
  t.folder.Write("Configs/" + name, text);
  ListGameStyles(t.g, name);
  ReadGameStyle(t.g);
}

// Returns the DataError number and fills `message` with its text, or returns 0 when `run` throws
// nothing; any other exception is not caught here.
int ErrorOf(const std::function<void()>& run, std::string& message) {
  try {
    run();
  } catch (const DataError& e) {
    message = e.what();
    return e.number;
  }
  return 0;
}

}  // namespace

TEST(GameStyleFile, EveryFieldLandsInItsMember) {
  // A fresh window with no shipped data, so the style read here is the only one in Configs.
  TestWindow t(false);
  StyleText s;
  // `member` pulls the field's value out as a double so that float, integer and boolean members
  // can share one check.
  struct Case {
    int field;
    const char* text;
    std::function<double(const GameStyle&)> member;
    double expected;
  } cases[] = {
      {59, "1.25", [](const GameStyle& st) { return st.normalTimeScale; }, 1.25},
      {60, "0.25", [](const GameStyle& st) { return st.slowmoTimeScale; }, 0.25},
      {61, "80", [](const GameStyle& st) { return st.frameTimeLimit; }, 80},
      {62, "1.6", [](const GameStyle& st) { return st.fieldAspect; }, 1.6},
      {63, "0.75", [](const GameStyle& st) { return st.globalGameScale; }, 0.75},
      {64, "0.004", [](const GameStyle& st) { return st.turnRate; }, 0.004},
      {65, "0.0003", [](const GameStyle& st) { return st.thrustStrength; }, 0.0003},
      {66, "0.9", [](const GameStyle& st) { return st.maxShipSpeed; }, 0.9},
      {67, "0.3", [](const GameStyle& st) { return st.maxJunkSpeed; }, 0.3},
      {68, "0.6", [](const GameStyle& st) { return st.shipScale; }, 0.6},
      {69, "0.7", [](const GameStyle& st) { return st.junkScale; }, 0.7},
      {71, "7", [](const GameStyle& st) { return st.startingJunk; }, 7},
      {72, "3", [](const GameStyle& st) { return st.newJunkPerLevel; }, 3},
      {73, "2", [](const GameStyle& st) { return st.startingLevel; }, 2},
      {74, "0.2", [](const GameStyle& st) { return st.pickupChance; }, 0.2},
      {75, "25", [](const GameStyle& st) { return st.freePickupInterval; }, 25},
      {76, "1.5", [](const GameStyle& st) { return st.pickupStayTime; }, 1.5},
      {77, "5", [](const GameStyle& st) { return st.startWeapon; }, 5},
      {78, "6", [](const GameStyle& st) { return st.startSecondary; }, 6},
      {79, "8", [](const GameStyle& st) { return st.startItem; }, 8},
      {80, "9", [](const GameStyle& st) { return st.startLives; }, 9},
      {81, "11", [](const GameStyle& st) { return st.maxLives; }, 11},
      {82, "2.5", [](const GameStyle& st) { return st.damageScale; }, 2.5},
      {83, "-70000", [](const GameStyle& st) { return st.playerKillScore; }, -70000},
      {84, "180", [](const GameStyle& st) { return st.gameTimeLimit; }, 180},
      {85, "12.5", [](const GameStyle& st) { return st.aiFrequency; }, 12.5},
      {86, "3", [](const GameStyle& st) { return st.lapMultiplier; }, 3},
      {88, "100000", [](const GameStyle& st) { return st.bonusShipEvery; }, 100000},
      {89, "1", [](const GameStyle& st) { return st.screenShake; }, -1},
      {90, "0", [](const GameStyle& st) { return st.wrapEdges; }, 0},
      {91, "1", [](const GameStyle& st) { return st.soundOn; }, 0},
      {92, "1", [](const GameStyle& st) { return st.showFramerate; }, -1},
      {93, "0", [](const GameStyle& st) { return st.simpleCollisions; }, -1},
      {94, "1", [](const GameStyle& st) { return st.gravityOn; }, -1},
      {95, "0", [](const GameStyle& st) { return st.junkPickups; }, 0},
      {96, "0", [](const GameStyle& st) { return st.useHitPoints; }, 0},
      {97, "0", [](const GameStyle& st) { return st.bulletsHitTeammates; }, 0},
      {98, "0", [](const GameStyle& st) { return st.bulletsDamagePlayers; }, 0},
      {99, "0", [](const GameStyle& st) { return st.aiShipsOn; }, 0},
      {100, "1", [](const GameStyle& st) { return st.raceMode; }, -1},
      {101, "1", [](const GameStyle& st) { return st.raceWeapons; }, -1},
      {102, "0", [](const GameStyle& st) { return st.bulletsShipColor; }, 0},
      {103, "10", [](const GameStyle& st) { return st.forcefieldRed; }, 10},
      {104, "200", [](const GameStyle& st) { return st.forcefieldGreen; }, 200},
      {105, "300", [](const GameStyle& st) { return st.forcefieldBlue; }, 300},
      {106, "123456", [](const GameStyle& st) { return st.checkpointColor; }, 123456},
      {107, "654321", [](const GameStyle& st) { return st.fenceColor; }, 654321},
      {108, "33", [](const GameStyle& st) { return st.maxJunk; }, 33},
  };
  // The case values go in first; fields 1, 70, 87 and 40 are not in the table and are set on their
  // own below.
  for (const Case& c : cases) s[c.field] = c.text;
  s[1] = "Big Rocks";
  s[70] = "Other.grav";
  s[87] = "not a number";  // mouse radius: read and ignored
  s[40] = "anything";      // inside the skipped players-and-controls block
  ReadStyleText(t, s.Text());
  const GameStyle& st = t.g.settings.style;
  EXPECT_EQ(st.styleName, "Big Rocks");
  EXPECT_EQ(st.gravityFile, "Other.grav");
  // The tolerance is a millionth of the expected value, so expected zeros must match exactly; the
  // booleans show that fields 91 and 93 read inverted ("1" gives 0) while the other switches give
  // -1 for "1".
  for (const Case& c : cases)
    EXPECT_NEAR(c.member(st), c.expected, std::fabs(c.expected) * 1e-6) << "field " << c.field;
  // Reading a style also records the listed file name as the ini's GameStyle name.
  EXPECT_EQ(t.g.settings.ini.gameStyleName, "Test.cfg");
}

// Integers round half to even (1.5 and 2.5 both give 2, 3.5 gives 4, -0.5 gives 0, 180.5 gives
// 180). For booleans "True", -1 and 7 all count as true and "false" is matched ignoring case.
TEST(GameStyleFile, BooleansAndHalfEvenIntegers) {
  struct Case {
    int field;
    const char* text;
    int expected;
  } cases[] = {
      {86, "1.5", 2},    {86, "2.5", 2},  {86, "3.5", 4},    {86, "-0.5", 0},  {84, "180.5", 180},
      {91, "True", 0},   {91, "-1", 0},   {91, "7", 0},      {91, "False", -1}, {91, "0", -1},
      {93, "1", 0},      {93, "0", -1},   {90, "0", 0},      {90, "True", -1},  {89, "false", 0},
  };
  for (const Case& c : cases) {
    // A new window and a new StyleText for each case, so no earlier case's value can leak into
    // this one.
    TestWindow t(false);
    StyleText s;
    s[c.field] = c.text;
    ReadStyleText(t, s.Text());
    const GameStyle& st = t.g.settings.style;
    // Chooses the member that belongs to the field under test; every field other than 86, 84, 91,
    // 93 and 90 is read as screen shake.
    int got = c.field == 86 ? st.lapMultiplier
              : c.field == 84 ? st.gameTimeLimit
              : c.field == 91 ? st.soundOn
              : c.field == 93 ? st.simpleCollisions
              : c.field == 90 ? st.wrapEdges
                              : st.screenShake;
    EXPECT_EQ(got, c.expected) << "field " << c.field << " = " << c.text;
  }
}

// Each case breaks one field and expects the DataError number, the file name and the field's
// number and label in the message.
TEST(GameStyleFile, BadFilesNameTheFileAndField) {
  struct Case {
    int cutAfter;  // keep this many lines; 0 keeps the whole file
    int field;
    const char* text;
    int number;
    const char* inMessage;
  } cases[] = {
      {105, 0, nullptr, kErrorPastEndOfFile, "field 108 (Max Junk pieces)"},
      {40, 0, nullptr, kErrorPastEndOfFile, "field 41 (players-and-controls block)"},
      {0, 64, "fast", kErrorTypeMismatch, "field 64 (Turning Rate): \"fast\" is not a number"},
      {0, 71, "40000", kErrorOverflow, "field 71 (Starting pieces)"},
      {0, 84, "3000000000", kErrorOverflow, "field 84 (Game Timer Limit)"},
      {0, 96, "maybe", kErrorTypeMismatch, "field 96 (Use HitPoints)"},
  };
  for (const Case& c : cases) {
    TestWindow t(false);
    // A sentinel name set before the read, checked afterwards to show that a failed read replaces
    // none of the style.
    t.g.settings.style.styleName = "before";
    StyleText s;
    if (c.field) s[c.field] = c.text;
    std::string text = s.Text();
    if (c.cutAfter) {
      size_t pos = 0;
      // Each pass moves past the next CRLF, so after cutAfter passes `pos` is the length of the
      // first cutAfter lines, line ends included.
      for (int i = 0; i < c.cutAfter; ++i) pos = text.find("\r\n", pos) + 2;
      text.resize(pos);
    }
    std::string message;
    EXPECT_EQ(ErrorOf([&] { ReadStyleText(t, text, "Broken.cfg"); }, message), c.number) << c.inMessage;
    EXPECT_NE(message.find("Broken.cfg"), std::string::npos) << message;
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
    EXPECT_EQ(t.g.settings.style.styleName, "before");  // nothing half read is kept
  }
}

// Scales below 0.01 and frame time limits below 1 are raised to those floors; each case expects
// exactly one box naming the file and field, and the other two values keep the file's 1, 0.35 and
// 100.
TEST(GameStyleFile, TimeThatWouldStopOrRunBackIsRaisedAndTold) {
  struct Case {
    int field;
    const char* text;
    float normal, slowmo, limit;
  } cases[] = {
      {59, "0", 0.01f, 0.35f, 100},  {60, "-0.5", 1, 0.01f, 100}, {61, "0", 1, 0.35f, 1},
      {61, "-100", 1, 0.35f, 1},     {59, "0.001", 0.01f, 0.35f, 100},
  };
  for (const Case& c : cases) {
    TestWindow t(false);
    StyleText s;
    s[c.field] = c.text;
    ReadStyleText(t, s.Text(), "Still.cfg");
    const GameStyle& st = t.g.settings.style;
    // The trace tags every failure in this pass with the field and the text that was written.
    SCOPED_TRACE(testing::Message() << "field " << c.field << " = " << c.text);
    EXPECT_FLOAT_EQ(st.normalTimeScale, c.normal);
    EXPECT_FLOAT_EQ(st.slowmoTimeScale, c.slowmo);
    EXPECT_FLOAT_EQ(st.frameTimeLimit, c.limit);
    ASSERT_EQ(t.platform->messageBoxes.size(), 1u);
    const std::string field = "Still.cfg, field " + std::to_string(c.field) + " (";
    EXPECT_NE(t.platform->messageBoxes[0].find(field), std::string::npos) << t.platform->messageBoxes[0];
  }

  // The editor's empty form saves 0 in all three: one box names them all.
  TestWindow t(false);
  StyleText s;
  s[59] = s[60] = s[61] = "0";
  ReadStyleText(t, s.Text(), "Still.cfg");
  ASSERT_EQ(t.platform->messageBoxes.size(), 1u);
  const std::string& box = t.platform->messageBoxes[0];
  EXPECT_NE(box.find("Still.cfg, field 59 (NormalTime scale): 0 is too small; 0.01 is used instead.\n"),
            std::string::npos) << box;
  EXPECT_NE(box.find("Still.cfg, field 61 (FrameTime Limit): 0 is too small; 1 is used instead."), std::string::npos)
      << box;

  // A "Time Scale" of 0 in zarvo.ini would stop time just the same.
  TestWindow u(false);
  u.g.settings.ini.iniTimeScale = 0;
  ReadStyleText(u, StyleText().Text());
  EXPECT_FLOAT_EQ(u.g.settings.style.normalTimeScale, 0.01f);
  EXPECT_FLOAT_EQ(u.g.settings.style.slowmoTimeScale, 0.01f);
  EXPECT_TRUE(u.platform->messageBoxes.empty());
}

// The ini values are applied on top of the file: the file's game scale of 0.5 times an ini scale
// of 2 gives 1.0; muting, or a file value of "1" in field 91, turns sound off; "no shake" forces
// shake to 0; "no slow motion" makes slow motion equal to normal time (1.5 and 1.5). The saved
// copies must match what was applied.
TEST(GameStyleFile, IniAdjustments) {
  struct Case {
    float gameScale, timeScale;
    int16_t mute, noShake, noSlomo;
    const char* fileMute;
    const char* fileShake;
    float global, normal, slowmo;
    int16_t soundOn, shake;
  } cases[] = {
      {1, 2, 0, 0, 0, "0", "1", 0.5f, 2.0f, 0.7f, -1, -1},
      {2, 1, 0, 0, 0, "0", "0", 1.0f, 1.0f, 0.35f, -1, 0},
      {1, 1, -1, 0, 0, "0", "1", 0.5f, 1.0f, 0.35f, 0, -1},
      {1, 1, 0, 0, 0, "1", "1", 0.5f, 1.0f, 0.35f, 0, -1},
      {1, 1.5f, 0, 0, -1, "0", "1", 0.5f, 1.5f, 1.5f, -1, -1},
      {1, 1, 0, -1, 0, "0", "1", 0.5f, 1.0f, 0.35f, -1, 0},
  };
  for (const Case& c : cases) {
    TestWindow t(false);
    IniSettings& ini = t.g.settings.ini;
    ini.iniGameScale = c.gameScale;
    ini.iniTimeScale = c.timeScale;
    ini.iniMuteAll = c.mute;
    ini.iniNoShake = c.noShake;
    ini.iniNoSlomo = c.noSlomo;
    StyleText s;
    s[91] = c.fileMute;
    s[89] = c.fileShake;
    ReadStyleText(t, s.Text());
    const GameStyle& st = t.g.settings.style;
    SCOPED_TRACE(testing::Message() << c.gameScale << " " << c.timeScale << " " << c.mute << c.noShake << c.noSlomo);
    EXPECT_FLOAT_EQ(st.globalGameScale, c.global);
    EXPECT_FLOAT_EQ(st.normalTimeScale, c.normal);
    EXPECT_FLOAT_EQ(st.slowmoTimeScale, c.slowmo);
    EXPECT_FLOAT_EQ(st.savedSlowmoTimeScale, c.slowmo);
    EXPECT_EQ(st.soundOn, c.soundOn);
    EXPECT_EQ(st.screenShake, c.shake);
    EXPECT_EQ(st.savedScreenShake, c.shake);
  }
}

// Seventy files are written in reverse order, from Style169 down to Style100, to show that the
// list is sorted by name and not kept in the order found; only the first 64 are kept, which is
// Style100 to Style163, and Notes.txt is skipped as not being a .cfg file.
TEST(GameStyleList, SortedCappedAndPreferred) {
  TestWindow t(false);
  StyleText s;
  for (int i = 69; i >= 0; --i) t.folder.Write("Configs/Style" + std::to_string(100 + i) + ".cfg", s.Text());
  t.folder.Write("Configs/Notes.txt", "not a GameStyle");
  ListGameStyles(t.g, "");
  const Settings& st = t.g.settings;
  ASSERT_EQ(st.styleFiles.size(), 64u);
  EXPECT_EQ(st.styleLast, 63);
  EXPECT_EQ(st.styleFiles.front(), "Style100.cfg");
  EXPECT_EQ(st.styleFiles.back(), "Style163.cfg");
  EXPECT_EQ(st.styleIndex, 0);
  // The folder is kept with a trailing "/" so that file names can be appended to it directly.
  EXPECT_EQ(st.configsFolder, JoinPath(t.folder.path.string(), "Configs") + "/");

  ListGameStyles(t.g, "STYLE105.CFG");  // names match ignoring case
  EXPECT_EQ(st.styleIndex, 5);
  // A preferred name that is missing, or that sorted past the 64 kept, leaves the earlier
  // selection as it was.
  ListGameStyles(t.g, "Style199.cfg");  // not listed: the index stays
  EXPECT_EQ(st.styleIndex, 5);
  ListGameStyles(t.g, "Style170.cfg");  // beyond the 64 offered
  EXPECT_EQ(st.styleIndex, 5);
}

TEST(GameStyleList, NoFilesShowsTheMessageThenTheReadFails) {
  TestWindow t(false);
  // A stale index is set beforehand; with nothing listed, styleLast becomes -1 and the read that
  // follows has no file to open.
  t.g.settings.styleIndex = 3;
  ListGameStyles(t.g, "");
  EXPECT_EQ(t.g.settings.styleLast, -1);
  ASSERT_EQ(t.platform->messageBoxes.size(), 1u);
  EXPECT_EQ(t.platform->messageBoxes[0], "zarvo|Error! No config files found in the Configs folder!");
  std::string message;
  EXPECT_EQ(ErrorOf([&] { ReadGameStyle(t.g); }, message), kErrorFileNotFound);
  EXPECT_NE(message.find("Configs"), std::string::npos) << message;
}

// In the short form a file the theme holds is given as "\Folder\name", one it lacks falls back to
// "\name" (a leading backslash is added once), and theme 0 returns the name unchanged. The full
// form joins the program folder with "/" separators and takes the case of the file on disk, and a
// wildcard uses the theme's folder only when something there matches it.
TEST(Themes, ThemedPathBothForms) {
  TestWindow t(false);
  t.folder.Write("Sounds/Item.wav", "x");
  t.folder.Write("Sounds/Bonus.wav", "x");
  t.folder.Write("Alt/Sounds/Item.wav", "x");
  t.folder.Write("Alt/Configs/Mine.cfg", "x");
  t.folder.Write("Configs/Default.cfg", "x");
  Themes& th = t.g.settings.themes;
  th.themeNames = {"CLASSIC", "ALT", "GONE"};
  th.themeFolders = {"", "Alt", "Gone"};
  // Theme 2's folder "Gone" is never created, so each of its paths falls back to the program
  // folder.
  th.themeLast = 2;
  const std::string p = t.folder.path.string();
  struct Case {
    int theme;
    const char* name;
    bool full;
    std::string expected;
  } cases[] = {
      {0, "Sounds\\Item.wav", false, "Sounds\\Item.wav"},
      {0, "Sounds\\Item.wav", true, p + "/Sounds/Item.wav"},
      {1, "Sounds\\Item.wav", false, "\\Alt\\Sounds\\Item.wav"},
      {1, "Sounds\\Item.wav", true, p + "/Alt/Sounds/Item.wav"},
      {1, "sounds\\ITEM.WAV", true, p + "/Alt/Sounds/Item.wav"},
      {1, "Sounds\\Bonus.wav", false, "\\Sounds\\Bonus.wav"},
      {1, "\\Sounds\\Bonus.wav", false, "\\Sounds\\Bonus.wav"},
      {1, "Sounds\\Bonus.wav", true, p + "/Sounds/Bonus.wav"},
      {1, "Configs\\*.cfg", true, p + "/Alt/Configs/*.cfg"},
      {1, "Configs\\*.controls", true, p + "/Configs/*.controls"},
      {2, "Sounds\\Item.wav", false, "\\Sounds\\Item.wav"},
      {2, "Sounds\\Item.wav", true, p + "/Sounds/Item.wav"},
  };
  for (const Case& c : cases) {
    th.themeIndex = c.theme;
    EXPECT_EQ(ThemedPath(t.g, c.name, c.full), c.expected) << c.theme << " " << c.name << " " << c.full;
  }
  // Whole folders: the theme's when it has one.
  th.themeIndex = 1;
  // Whole folders follow the same rule: Alt/Configs exists, so it is used, while Objects has no
  // theme copy and falls back.
  EXPECT_EQ(ThemedFolder(t.g, "Configs"), p + "/Alt/Configs");
  EXPECT_EQ(ThemedFolder(t.g, "Objects"), p + "/Objects");
  // The theme's Configs replaces the program's Configs instead of adding to it, so Default.cfg is
  // not offered.
  ListGameStyles(t.g, "");
  EXPECT_EQ(t.g.settings.styleFiles, std::vector<std::string>{"Mine.cfg"});
}

// Theme.txt is found whatever its case; a number outside 0 to themeLast, such as 5 or -1, falls
// back to theme 0 without a box. Only Neon's folder is created, and DUST's missing folder raises
// nothing because DUST is never current.
TEST(Themes, ThemeNumberAndList) {
  struct Case {
    const char* themeTxtName;
    const char* number;
    int16_t expectedIndex;
  } cases[] = {{"Theme.txt", "1", 1}, {"theme.txt", "1", 1}, {"THEME.TXT", "0", 0}, {"Theme.txt", "5", 0}, {"Theme.txt", "-1", 0}};
  for (const Case& c : cases) {
    TestWindow t(false);
    t.folder.Write(c.themeTxtName, std::string(c.number) + "\r\n");
    t.folder.Write("zarvothemes.txt", "\"CLASSIC\",\"\"\r\n\"NEON\",\"Neon\"\r\n\"DUST\",\"Themes\\Dust\"\r\n");
    t.folder.Write("Neon/x.txt", "");
    ReadThemeNumber(t.g);
    ListThemes(t.g);
    const Themes& th = t.g.settings.themes;
    EXPECT_EQ(th.themeIndex, c.expectedIndex) << c.themeTxtName << " " << c.number;
    EXPECT_EQ(th.themeLast, 2);
    EXPECT_EQ(th.themeNames, (std::vector<std::string>{"CLASSIC", "NEON", "DUST"}));
    EXPECT_EQ(th.themeFolders, (std::vector<std::string>{"", "Neon", "Themes\\Dust"}));
    EXPECT_TRUE(t.platform->messageBoxes.empty());
  }
}

// Theme 1's folder is missing, so the index drops to 0, one box names the folder, and the theme
// folder path becomes the program folder.
TEST(Themes, MissingCurrentFolderFallsBackToTheDefault) {
  TestWindow t(false);
  t.folder.Write("Theme.txt", "1\r\n");
  t.folder.Write("zarvothemes.txt", "\"CLASSIC\",\"\"\r\n\"GONE\",\"Gone\"\r\n");
  ReadThemeNumber(t.g);
  ListThemes(t.g);
  EXPECT_EQ(t.g.settings.themes.themeIndex, 0);
  ASSERT_EQ(t.platform->messageBoxes.size(), 1u);
  EXPECT_NE(t.platform->messageBoxes[0].find("Gone"), std::string::npos);
  EXPECT_EQ(ThemeFolderPath(t.g), t.g.programFolder);
}

// In zarvothemes.txt the fields are counted across the whole file, so a second theme with only a
// name is missing field 4. Folders that climb out with "..", even when that follows a real folder,
// absolute paths and drive letters are all refused, even for a theme that is not current.
TEST(Themes, MissingOrIncompleteFilesAreErrors) {
  struct Case {
    const char* theme;   // nullptr: no Theme.txt
    const char* themes;  // nullptr: no zarvothemes.txt
    int number;
    const char* inMessage;
  } cases[] = {
      {nullptr, "\"A\",\"\"\r\n", kErrorFileNotFound, "Theme.txt"},
      {"", "\"A\",\"\"\r\n", kErrorPastEndOfFile, "Theme.txt, field 1"},
      {"two", "\"A\",\"\"\r\n", kErrorTypeMismatch, "Theme.txt, field 1"},
      {"0", nullptr, kErrorFileNotFound, "zarvothemes.txt"},
      {"0", "", kErrorPastEndOfFile, "zarvothemes.txt"},
      {"0", "\"A\",\"\"\r\n\"B\"\r\n", kErrorPastEndOfFile, "zarvothemes.txt, field 4"},
      // zarvo.ini and HighScores.txt are written into the theme folder: one
      // outside the program folder is refused, whichever theme is current.
      {"0", "\"A\",\"\"\r\n\"EVIL\",\"../../elsewhere\"\r\n", kErrorPathAccess,
       "zarvothemes.txt, field 4: the folder \"../../elsewhere\" of the theme \"EVIL\" climbs out"},
      {"0", "\"A\",\"\"\r\n\"B\",\"Neon\\..\\..\"\r\n", kErrorPathAccess, "field 4"},
      {"0", "\"A\",\"/tmp/elsewhere\"\r\n", kErrorPathAccess, "is an absolute path"},
      {"0", "\"A\",\"\"\r\n\"B\",\"C:\\Themes\"\r\n", kErrorPathAccess, "names a drive"},
  };
  for (const Case& c : cases) {
    TestWindow t(false);
    if (c.theme) t.folder.Write("Theme.txt", c.theme);
    if (c.themes) t.folder.Write("zarvothemes.txt", c.themes);
    std::string message;
    // Both reads run inside one call, so a failure from either one is caught and compared.
    EXPECT_EQ(ErrorOf([&] { ReadThemeNumber(t.g); ListThemes(t.g); }, message), c.number) << c.inMessage;
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
  }
}

TEST(IniFile, WriteThenReadRoundTrip) {
  TestWindow t(false);
  IniSettings& ini = t.g.settings.ini;
  // The fields in order: control set, GameStyle, game scale, time scale, mute, no shake, no slow
  // motion, star count and volume; -1 is written as True and 0 as False.
  ini = IniSettings{"Pads.Controls", "Arena.cfg", 1.5f, 0.75f, -1, 0, -1, 250, -2500};
  WriteIniFile(t.g);
  // Numbers are written with a space after them and a space in front unless they are negative: "
  // 250 " but "-2500 ".
  EXPECT_EQ(t.folder.Read("zarvo.ini"),
            "Pads.Controls\r\nArena.cfg\r\n 1.5 \r\n 0.75 \r\nTrue\r\nFalse\r\nTrue\r\n 250 \r\n-2500 \r\n");
  // Resetting to defaults first proves that every value checked below came from the file.
  ini = IniSettings{};
  ReadIniFile(t.g);
  EXPECT_EQ(ini.controlSetName, "Pads.Controls");
  EXPECT_EQ(ini.gameStyleName, "Arena.cfg");
  EXPECT_FLOAT_EQ(ini.iniGameScale, 1.5f);
  EXPECT_FLOAT_EQ(ini.iniTimeScale, 0.75f);
  EXPECT_EQ(ini.iniMuteAll, -1);
  EXPECT_EQ(ini.iniNoShake, 0);
  EXPECT_EQ(ini.iniNoSlomo, -1);
  EXPECT_EQ(ini.starCount, 250);
  EXPECT_EQ(ini.soundVolume, -2500);

  // A theme reads its own zarvo.ini when it has one and is written back there.
  t.folder.Write("Alt/zarvo.ini", "a\r\nb\r\n 2 \r\n 1 \r\nFalse\r\nTrue\r\nFalse\r\n 10 \r\n 0 \r\n");
  // ALT becomes current, and its folder already holds a zarvo.ini, so the read takes ALT's game
  // scale of 2 and its "True" for no shake.
  t.g.settings.themes = Themes{{"CLASSIC", "ALT"}, {"", "Alt"}, 1, 1};
  ReadIniFile(t.g);
  EXPECT_FLOAT_EQ(ini.iniGameScale, 2.0f);
  EXPECT_EQ(ini.iniNoShake, -1);
  ini.starCount = 11;
  WriteIniFile(t.g);
  // The write goes only to the theme's copy; the program's zarvo.ini still holds the 250 written
  // earlier.
  EXPECT_NE(t.folder.Read("Alt/zarvo.ini").find(" 11 "), std::string::npos);
  EXPECT_NE(t.folder.Read("zarvo.ini").find(" 250 "), std::string::npos);

  // A short file is an error naming the file and field.
  t.folder.Write("Alt/zarvo.ini", "a\r\nb\r\n 2 \r\n");
  std::string message;
  EXPECT_EQ(ErrorOf([&] { ReadIniFile(t.g); }, message), kErrorPastEndOfFile);
  EXPECT_NE(message.find("zarvo.ini, field 4"), std::string::npos) << message;
}

// A Configs file whose name zarvo.ini cannot hold (a quote and a comma) is
// left out of the lists with a message, so every name saved reads back.
TEST(IniFile, ConfigsNamesTheIniCannotHoldAreLeftOut) {
  TestWindow t(false);
  StyleText s;
  // Only a name holding both a quote and a comma is refused; "Say \"hi\".cfg", with quotes alone,
  // is still listed.
  for (const char* name : {"Arena.cfg", "a \"b\",c.cfg", "Say \"hi\".cfg"}) t.folder.Write(std::string("Configs/") + name, s.Text());
  for (const char* name : {"Pads,\"two.Controls", "Keys.Controls", "\"Quoted\".Controls"})
    t.folder.Write(std::string("Configs/") + name, "x");
  ListGameStyles(t.g, "");
  ListControlSets(t.g, "");
  EXPECT_EQ(t.g.settings.styleFiles, (std::vector<std::string>{"Arena.cfg", "Say \"hi\".cfg"}));
  // "\"Quoted\".Controls" is missing from the control sets as well, while the two boxes name the
  // refused style first and the refused control set second.
  EXPECT_EQ(t.g.players.controlSetFiles, (std::vector<std::string>{"Keys.Controls"}));
  ASSERT_EQ(t.platform->messageBoxes.size(), 2u);
  EXPECT_NE(t.platform->messageBoxes[0].find("\"a \"b\",c.cfg\""), std::string::npos) << t.platform->messageBoxes[0];
  EXPECT_NE(t.platform->messageBoxes[1].find("Pads,\"two.Controls"), std::string::npos) << t.platform->messageBoxes[1];

  for (const std::string& name : t.g.settings.styleFiles) {
    // The element's address minus the start of the array gives its position, which is used as the
    // style index to save.
    t.g.settings.styleIndex = static_cast<int16_t>(&name - t.g.settings.styleFiles.data());
    WriteIniFile(t.g);
    ReadIniFile(t.g);
    EXPECT_EQ(t.g.settings.ini.gameStyleName, name);
  }
}

TEST(SettingsLoad, StartsWithTheIniChoiceAndKeepsTheMenuChoiceLater) {
  TestWindow t(false);
  // The ini names "timed.CFG"; it matches "Timed.cfg" ignoring case, which sorts third, giving
  // index 2, and the ini name is replaced by the listed spelling.
  WriteSettingsFiles(t.folder, "timed.CFG");
  StyleText s;
  for (const char* name : {"Arena", "Default", "Timed"}) {
    s[1] = name;
    t.folder.Write(std::string("Configs/") + name + ".cfg", s.Text());
  }
  // The file's field 92 is "0", so the -1 set here must be overwritten by the load.
  t.g.settings.style.showFramerate = -1;
  LoadSettings(t.g);
  EXPECT_EQ(t.g.settings.styleIndex, 2);
  EXPECT_EQ(t.g.settings.style.styleName, "Timed");
  EXPECT_EQ(t.g.settings.ini.gameStyleName, "Timed.cfg");
  EXPECT_EQ(t.g.settings.style.showFramerate, 0);

  // The menu picks another GameStyle; a later settings load keeps it.
  t.g.shell.gameInitialised = -1;
  t.g.settings.styleIndex = 0;
  ReadGameStyle(t.g);
  EXPECT_EQ(t.g.settings.ini.gameStyleName, "Arena.cfg");
  LoadSettings(t.g);
  EXPECT_EQ(t.g.settings.style.styleName, "Arena");

  // A name the folder does not hold starts with the first file listed.
  TestWindow u(false);
  WriteSettingsFiles(u.folder, "Gone.cfg");
  u.folder.Write("Configs/Only.cfg", s.Text());
  LoadSettings(u.g);
  EXPECT_EQ(u.g.settings.styleIndex, 0);
  EXPECT_EQ(u.g.settings.ini.gameStyleName, "Only.cfg");
}

TEST(SettingsLoad, NamesThatAreGoneAreToldAndTheFilesInUseSaved) {
  // This window has the shipped data, so the fallbacks are the shipped Arena.cfg and
  // Default.Controls.
  TestWindow t(true);
  t.folder.Write("zarvo.ini", "Gone.Controls\r\nGone.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n 0 \r\n");
  // Gathers only the boxes that report a missing name, so any other boxes the load shows do not
  // matter here.
  auto toldOfMissing = [&] {
    std::vector<std::string> boxes;
    for (const std::string& box : t.platform->messageBoxes)
      if (box.find("was not found") != std::string::npos) boxes.push_back(box);
    return boxes;
  };
  LoadSettings(t.g);
  EXPECT_EQ(toldOfMissing(), (std::vector<std::string>{
                                 "zarvo|The GameStyle \"Gone.cfg\" was not found.\n\"Arena.cfg\" is used instead.",
                                 "zarvo|The control set \"Gone.Controls\" was not found.\n\"Default.Controls\" is used "
                                 "instead."}));
  WriteIniFile(t.g);
  // The first 31 characters are "Default.Controls\r\n" (18), "Arena.cfg\r\n" (11) and " 1" (2):
  // the names in use replaced the missing ones.
  EXPECT_EQ(t.folder.Read("zarvo.ini").substr(0, 31), "Default.Controls\r\nArena.cfg\r\n 1");

  // The menu's later loads keep its choice and say nothing more.
  t.g.shell.gameInitialised = -1;
  LoadSettings(t.g);
  EXPECT_EQ(toldOfMissing().size(), 2u);
}

// Theme 1 is ALT, so its SpreeMessages.txt is read; commas split the fields and a quoted field
// keeps its comma.
TEST(SettingsLoad, SpreeTextsAndSoundNamesFollowTheTheme) {
  TestWindow t(false);
  WriteSettingsFiles(t.folder);
  t.folder.Write("Theme.txt", "1\r\n");
  t.folder.Write("Configs/Default.cfg", StyleText().Text());
  t.folder.Write("Alt/Sounds/Bonus.wav", "x");
  t.folder.Write("Alt/SpreeMessages.txt", "A,B\r\n\"C, TOO\"\r\n");
  LoadSettings(t.g);
  const Settings& st = t.g.settings;
  EXPECT_EQ(st.spreeMessages[0], "A");
  EXPECT_EQ(st.spreeMessages[1], "B");
  EXPECT_EQ(st.spreeMessages[2], "C, TOO");
  // Only Bonus.wav has a theme copy; the other sound names fall back to the short form with its
  // leading backslash.
  EXPECT_EQ(st.soundNames[3], "\\Alt\\Sounds\\Bonus.wav");
  EXPECT_EQ(st.soundNames[0], "\\Sounds\\Spree1.wav");
  EXPECT_EQ(st.soundNames[10], "\\Sounds\\Spree.wav");

  // Three spree messages are needed, so a one-line file fails at field 2.
  t.folder.Write("Alt/SpreeMessages.txt", "ONLY ONE\r\n");
  std::string message;
  EXPECT_EQ(ErrorOf([&] { LoadSettings(t.g); }, message), kErrorPastEndOfFile);
  EXPECT_NE(message.find("SpreeMessages.txt, field 2"), std::string::npos) << message;
}

TEST(ShippedSettings, EveryGameStyleAndThemeReads) {
  TestWindow t(true);
  LoadSettings(t.g);
  Settings& st = t.g.settings;
  EXPECT_EQ(st.styleFiles[st.styleIndex], "Default.cfg");
  EXPECT_EQ(st.style.raceMode, 0);
  EXPECT_GE(st.styleLast, 4);
  std::set<std::string> names;
  // Every shipped GameStyle must read without error, have a name of at most 16 characters, and
  // have a name no other style uses.
  for (int i = 0; i <= st.styleLast; ++i) {
    st.styleIndex = static_cast<int16_t>(i);
    ASSERT_NO_THROW(ReadGameStyle(t.g)) << st.styleFiles[i];
    EXPECT_LE(st.style.styleName.size(), 16u);
    names.insert(st.style.styleName);
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(st.styleLast + 1));
  // Default.cfg holds the initial values from field 59 on, as a plain shooting game
  // (no race mode) with the editor's 20 junk pieces and the forcefield colour capped at 255.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    // Each piece ends at a CRLF; any text after the last CRLF is dropped.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      out.push_back(text.substr(start, end - start));
    return out;
  };
  std::vector<std::string> shipped = lines(t.folder.Read("Configs/Default.cfg"));
  std::vector<std::string> initial = lines(StyleText().Text());
  ASSERT_EQ(shipped.size(), initial.size());
  // From the 59th text line on; because fields 103 to 105 share one line, the later line numbers
  // differ from the field numbers.
  for (size_t i = 58; i < initial.size(); ++i) EXPECT_EQ(shipped[i], initial[i]) << "line " << i + 1;
  for (const std::string& text : st.spreeMessages) {
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), 32u);
  }
  // Every listed theme exists, and the alternative theme brings its own ship.
  ASSERT_GE(st.themes.themeLast, 1);
  // The alternative themes must each have a folder, their own Objects and their own
  // SpreeMessages.txt, so neither lookup may fall back to the program folder.
  for (int i = 1; i <= st.themes.themeLast; ++i) {
    st.themes.themeIndex = static_cast<int16_t>(i);
    EXPECT_TRUE(DirectoryExists(ThemeFolderPath(t.g))) << st.themes.themeFolders[i];
    EXPECT_NE(ThemedFolder(t.g, "Objects"), JoinPath(t.g.programFolder, "Objects"));
    EXPECT_NE(ThemedPath(t.g, "SpreeMessages.txt", false), "\\SpreeMessages.txt");
  }
}

TEST(ShippedSettings, ProgramSavesTheNamesInUse) {
  // The GameStyle named in zarvo.ini is used at start and saved again at exit;
  // with the alternative theme current, its own zarvo.ini is read and written.
  ScratchFolder f;
  f.CopyData();
  f.Write("Theme.txt", "1\r\n");
  f.Write("Neon/zarvo.ini", "Default.Controls\r\nArena.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 250 \r\n 0 \r\n");
  const std::string programIni = f.Read("zarvo.ini");
  std::string err;
  // Runs the built game headless for 100 frames, which must exit with 0.
  EXPECT_EQ(RunGameExe("--headless --data " + f.path.string() + " --frames 100", &err), 0) << err;
  std::string ini = f.Read("Neon/zarvo.ini");
  // The text up to the first space is the two name lines, since the third line " 1 " starts with a
  // space; the program's own zarvo.ini must be left as it was and no crash logged.
  EXPECT_EQ(ini.substr(0, ini.find(" ")), "Default.Controls\r\nArena.cfg\r\n") << ini;
  EXPECT_EQ(f.Read("zarvo.ini"), programIni);
  EXPECT_EQ(f.Read("crashlog.txt"), "");
}
