// Control sets: the initial controls, listing the Configs folder, reading a set,
// the shipped sets, and the joystick set-up.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/paths.h"
#include "common/text_fields.h"
#include "game/players/controls.h"
#include "tests/game/test_window.h"

namespace {

// The fields of a control set as the editor writes them, one per line; the
// last line holds fields 103 to 105. Tests change single fields by number.
struct ControlSetText {
  std::vector<std::string> fields;  // fields 1..102; fields[0] is field 1
  ControlSetText() {
    fields = {"Test Set", " 1 "};
    const char* players[4][8] = {{" 255 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "},
                                 {" 65280 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "},
                                 {" 16711680 ", " 2 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "},
                                 {" 16777215 ", " 3 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}};
    for (auto& p : players) fields.insert(fields.end(), p, p + 8);
    for (int i = 35; i <= 58; ++i) fields.push_back(" " + std::to_string(i) + " ");  // binding = its field number
    for (int i = 59; i <= 86; ++i) fields.push_back("0.0");
    fields.push_back("250");
    fields.push_back("250");
    for (int i = 89; i <= 102; ++i) fields.push_back(" 0 ");
  }
  ControlSetText& Set(int field, const std::string& value) {
    fields[field - 1] = value;
    return *this;
  }
  std::string Text(int lastField = 105) const {
    std::string text;
    for (int i = 1; i <= 102 && i <= lastField; ++i) text += fields[i - 1] + "\r\n";
    if (lastField >= 103) text += " 0  128  255 \r\n";
    return text;
  }
};

// A window whose program folder holds the given control sets and nothing else.
struct ControlsWindow : TestWindow {
  ControlsWindow() : TestWindow(false) {}
  void Add(const std::string& name, const std::string& text) { folder.Write("Configs/" + name, text); }
  // Lists with the given file preferred and reads it.
  void Read(const std::string& name) {
    ListControlSets(g, name);
    ReadControlSet(g);
  }
  Player& P(int p) { return g.players.players[p]; }
};

// The control members of a player, for comparing whole sets.
std::vector<long> ControlsOf(const Player& p) {
  return {p.colour, p.team, p.controlType, p.gamepadMode, p.joystickId, p.deadZone, p.thrustButtons,
          p.warpButtons, p.keyThrust, p.keyLeft, p.keyRight, p.keyFire1, p.keyFire2, p.keyWarp};
}

std::vector<std::vector<long>> InitialControls() {
  TestWindow t(false);
  SetInitialControls(t.g);
  std::vector<std::vector<long>> all;
  for (const Player& p : t.g.players.players) all.push_back(ControlsOf(p));
  return all;
}

std::vector<std::vector<long>> ControlsOf(const GameWindow& g) {
  std::vector<std::vector<long>> all;
  for (const Player& p : g.players.players) all.push_back(ControlsOf(p));
  return all;
}

}  // namespace

TEST(InitialControls, StepEightValues) {
  TestWindow t(false);
  t.g.players.playersMask = 15;
  t.g.players.mouseRadius = 9;
  SetInitialControls(t.g);
  const PlayersState& ps = t.g.players;
  EXPECT_EQ(ps.playersMask, 1);
  EXPECT_EQ(ps.mouseRadius, 250);
  // colour, team, type, pad, joystick, dead zone, thrust mask, warp mask, then
  // thrust, left, right, fire 1, fire 2, warp; the mouse's buttons as numbers.
  std::vector<std::vector<long>> expected = {
      {96 + 256 * 255 + 65536 * 96, 0, kControlKeyboard, 0, 0, 0, 0, 0, 190, 90, 88, 188, 191, 32},
      {96 + 256 * 255 + 65536 * 255, 1, kControlMouse, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 13},
      {255 + 256 * 255 + 65536 * 96, 2, kControlJoystick, 0, 0, 17000, 8, 4, 0, 0, 0, 1, 2, 0},
      {255 + 256 * 128 + 65536 * 128, 3, kControlKeyboard, 0, 0, 0, 0, 0, 98, 37, 40, 97, 99, 96},
  };
  EXPECT_EQ(ControlsOf(t.g), expected);
}

TEST(ControlSetFile, FieldsGoToTheirPlayersWithTheDeviceMapping) {
  ControlsWindow w;
  ControlSetText text;
  text.Set(1, "Mixed").Set(2, " 5 ");
  // Player 1: joystick entry 5, a pad, joystick 3, dead zone 4000, masks 8 and 4.
  text.Set(5, " 5 ").Set(6, " 2 ").Set(7, " 3 ").Set(8, " 4000 ").Set(9, " 8 ").Set(10, " 4 ");
  // Player 2: the mouse, fire on the left and right buttons, thrust on the middle one.
  text.Set(13, " 1 ").Set(41, " 13 ").Set(42, " 2 ").Set(43, " 1 ").Set(46, " 4 ");
  // Player 3: a device number below 0 stays; player 4: entry 2 is a joystick too.
  text.Set(21, "-3 ").Set(29, " 2 ");
  text.Set(87, "312.5");
  w.Add("Mixed.Controls", text.Text());
  w.Read("Mixed.Controls");
  ASSERT_TRUE(w.platform->messageBoxes.empty()) << w.platform->messageBoxes[0];
  EXPECT_EQ(w.g.players.controlSetName, "Mixed");
  EXPECT_EQ(w.g.players.playersMask, 5);
  EXPECT_EQ(w.g.players.mouseRadius, 312.5f);
  // Player 1's bindings run thrust, left, right, fire 1, fire 2, warp (fields 35-40);
  // the others' run backwards. A joystick keeps its fire masks as they are.
  std::vector<std::vector<long>> expected = {
      {255, 0, kControlJoystick, -1, 3, 4000, 8, 4, 35, 36, 37, 38, 39, 40},
      {65280, 1, kControlMouse, 0, 0, 0, 0, 0, 2, 45, 44, 0, 1, 13},
      {16711680, 2, -3, 0, 0, 0, 0, 0, 52, 51, 50, 49, 48, 47},
      {16777215, 3, kControlJoystick, 0, 0, 0, 0, 0, 58, 57, 56, 55, 54, 53},
  };
  EXPECT_EQ(ControlsOf(w.g), expected);
}

TEST(ControlSetFile, ReadingStopsAfterFieldEightySeven) {
  ControlsWindow w;
  w.Add("Short.Controls", ControlSetText().Set(2, " 9 ").Text(87));
  w.Read("Short.Controls");
  EXPECT_TRUE(w.platform->messageBoxes.empty());
  EXPECT_EQ(w.g.players.playersMask, 9);
  EXPECT_EQ(w.P(3).keyThrust, 58);
}

// A bad file names itself and the field at fault, and the players get the
// initial controls, not the part of the file read before the fault.
TEST(ControlSetFile, BadFilesFallBackToTheInitialControls) {
  struct Case {
    const char* what;
    ControlSetText text;
    int lastField;
    const char* field;
  } cases[] = {
      {"cut short", ControlSetText(), 50, "field 51"},
      {"word in a number", ControlSetText().Set(8, "lots"), 105, "field 8"},
      {"team beyond 16 bits", ControlSetText().Set(12, " 40000 "), 105, "field 12"},
      {"mask beyond 16 bits", ControlSetText().Set(26, " 70000 "), 105, "field 26"},
      {"radius not a number", ControlSetText().Set(87, "wide"), 105, "field 87"},
      {"comma in the description", ControlSetText().Set(1, "Mine, yours"), 105, "field 2"},
  };
  for (Case& c : cases) {
    ControlsWindow w;
    c.text.Set(2, " 6 ").Set(3, " 12345 ");  // differs from the initial controls
    w.Add("Bad.Controls", c.text.Text(c.lastField));
    w.g.players.controlSetName = "Before";
    w.Read("Bad.Controls");
    ASSERT_EQ(w.platform->messageBoxes.size(), 1u) << c.what;
    const std::string& box = w.platform->messageBoxes[0];
    EXPECT_NE(box.find("Bad.Controls"), std::string::npos) << c.what << ": " << box;
    EXPECT_NE(box.find(c.field), std::string::npos) << c.what << ": " << box;
    EXPECT_EQ(ControlsOf(w.g), InitialControls()) << c.what;
    EXPECT_EQ(w.g.players.playersMask, 1) << c.what;
    EXPECT_EQ(w.g.players.controlSetName, "Before") << c.what;
  }
  // A file that went away between listing and reading is reported the same way.
  ControlsWindow w;
  w.Add("Gone.Controls", ControlSetText().Text());
  ListControlSets(w.g, "");
  std::filesystem::remove(w.folder / "Configs/Gone.Controls");
  ReadControlSet(w.g);
  ASSERT_EQ(w.platform->messageBoxes.size(), 1u);
  EXPECT_NE(w.platform->messageBoxes[0].find("Gone.Controls"), std::string::npos);
  EXPECT_EQ(ControlsOf(w.g), InitialControls());
}

TEST(ControlSetList, SortedCappedAndChosenByName) {
  ControlsWindow w;
  for (int i = 69; i >= 0; --i) w.Add("Set" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".Controls", "");
  w.Add("notes.txt", "");
  w.Add("lower.controls", "");  // the extension matches in any case, and sorts after the capitals
  w.g.players.controlSetIndex = 7;
  ListControlSets(w.g, "");
  const PlayersState& ps = w.g.players;
  ASSERT_EQ(ps.controlSetFiles.size(), 64u);
  EXPECT_EQ(ps.controlSetFiles.front(), "Set00.Controls");
  EXPECT_EQ(ps.controlSetFiles.back(), "Set63.Controls");
  EXPECT_EQ(ps.controlSetFolder, JoinPath(w.folder.path.string(), "Configs") + "/");
  EXPECT_EQ(ps.controlSetIndex, 7);  // no name given: the index stays
  struct Case {
    const char* name;
    int16_t index;
  } cases[] = {{"SET12.CONTROLS", 12}, {"Set69.Controls", 12}, {"Missing.Controls", 12}, {"set05.controls", 5}};
  for (const Case& c : cases) {
    ListControlSets(w.g, c.name);
    EXPECT_EQ(ps.controlSetIndex, c.index) << c.name;
  }
  // A name asked for and not offered is told, with the set used instead.
  EXPECT_EQ(w.platform->messageBoxes,
            (std::vector<std::string>{
                "zarvo|The control set \"Set69.Controls\" was not found.\n\"Set12.Controls\" is used instead.",
                "zarvo|The control set \"Missing.Controls\" was not found.\n\"Set12.Controls\" is used instead."}));
}

TEST(ControlSetList, ThemeFolderOnlyWhenItHoldsControlSets) {
  ControlsWindow w;
  w.Add("Default.Controls", ControlSetText().Set(1, "Plain").Text());
  w.folder.Write("Dark/Configs/Night.controls", ControlSetText().Set(1, "Night").Text());
  w.folder.Write("Bare/Configs/Style.cfg", "");
  Themes& th = w.g.settings.themes;
  th.themeNames = {"CLASSIC", "DARK", "BARE"};
  th.themeFolders = {"", "Dark", "Bare"};
  th.themeLast = 2;
  struct Case {
    int16_t theme;
    const char* folder;
    const char* name;
  } cases[] = {{1, "Dark/Configs", "Night"}, {2, "Configs", "Plain"}, {0, "Configs", "Plain"}};
  for (const Case& c : cases) {
    th.themeIndex = c.theme;
    w.Read("");
    EXPECT_EQ(w.g.players.controlSetFolder, JoinPath(w.folder.path.string(), c.folder) + "/") << c.theme;
    EXPECT_EQ(w.g.players.controlSetName, c.name) << c.theme;
  }
}

TEST(ControlSetList, NoFilesShowsTheMessageAndKeepsTheInitialControls) {
  ControlsWindow w;
  w.g.players.controlSetIndex = 3;
  w.g.players.playersMask = 15;
  w.Read("Default.Controls");
  EXPECT_TRUE(w.g.players.controlSetFiles.empty());
  ASSERT_EQ(w.platform->messageBoxes.size(), 1u);
  EXPECT_EQ(w.platform->messageBoxes[0], "zarvo|Error! No control files found in the Configs folder!");
  EXPECT_EQ(ControlsOf(w.g), InitialControls());
  EXPECT_EQ(w.g.players.playersMask, 1);
  // A later listing that finds a set again must not point past its end.
  w.Add("Only.Controls", ControlSetText().Text());
  w.Read("");
  EXPECT_EQ(w.g.players.controlSetIndex, 0);
  EXPECT_EQ(w.g.players.controlSetName, "Test Set");
}

// The shipped sets are whole editor files (103 lines, 105 fields, CR LF) and read cleanly.
TEST(ShippedControlSets, CompleteAndReadable) {
  TestWindow t(true);
  struct Case {
    const char* file;
    const char* description;
    int16_t mask;
    std::vector<int16_t> types;
  } cases[] = {
      {"Default.Controls", "Default Controls", 1,
       {kControlKeyboard, kControlMouse, kControlJoystick, kControlKeyboard}},
      {"TwoKeyboard.Controls", "Two on Keyboard", 3,
       {kControlKeyboard, kControlKeyboard, kControlJoystick, kControlKeyboard}},
      {"FourPads.Controls", "Four Gamepads", 15,
       {kControlJoystick, kControlJoystick, kControlJoystick, kControlJoystick}},
  };
  for (const Case& c : cases) {
    std::string text = t.folder.Read("Configs/" + std::string(c.file));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 103) << c.file;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 103) << c.file;
    FieldReader r = FieldReaderFromText(text, c.file);
    for (int i = 1; i <= 102; ++i) ReadStringField(r);
    for (int i = 103; i <= 105; ++i) {
      int16_t component = ReadI16(r);
      EXPECT_TRUE(component >= 0 && component <= 255) << c.file;
    }
    EXPECT_TRUE(AtEndOfFields(r)) << c.file;

    t.platform->messageBoxes.clear();
    ListControlSets(t.g, c.file);
    ReadControlSet(t.g);
    EXPECT_TRUE(t.platform->messageBoxes.empty()) << c.file;
    const PlayersState& ps = t.g.players;
    EXPECT_EQ(ps.controlSetFiles[ps.controlSetIndex], c.file);
    EXPECT_EQ(ps.controlSetName, c.description);
    EXPECT_EQ(ps.playersMask, c.mask) << c.file;
    EXPECT_EQ(ps.mouseRadius, 250) << c.file;
    for (int p = 0; p < kMaxPlayers; ++p) EXPECT_EQ(ps.players[p].controlType, c.types[p]) << c.file << " " << p;
  }
  // The default set holds exactly the controls a settings load starts from.
  ListControlSets(t.g, "Default.Controls");
  ReadControlSet(t.g);
  EXPECT_EQ(ControlsOf(t.g), InitialControls());
  // Two players on one keyboard never share a key.
  ListControlSets(t.g, "TwoKeyboard.Controls");
  ReadControlSet(t.g);
  std::vector<int> used;
  for (int p = 0; p < 2; ++p) {
    const Player& pl = t.g.players.players[p];
    for (int key : {pl.keyThrust, pl.keyLeft, pl.keyRight, pl.keyFire1, pl.keyFire2, pl.keyWarp}) {
      EXPECT_GT(key, 0);
      EXPECT_EQ(std::count(used.begin(), used.end(), key), 0) << key;
      used.push_back(key);
    }
  }
  // Four pads on joysticks 0 to 3, read as digital pads.
  ListControlSets(t.g, "FourPads.Controls");
  ReadControlSet(t.g);
  for (int p = 0; p < kMaxPlayers; ++p) {
    EXPECT_EQ(t.g.players.players[p].joystickId, p);
    EXPECT_EQ(t.g.players.players[p].gamepadMode, -1);
  }
}

TEST(JoystickSetUp, CentresFromTheCapsOrOneMessageWithoutJoysticks) {
  TestWindow t(false);
  SetInitialControls(t.g);
  // The menu loads the settings again and again: the box comes once per run.
  for (int load = 0; load < 3; ++load) SetUpJoysticks(t.g);
  ASSERT_EQ(t.platform->messageBoxes.size(), 1u);
  EXPECT_EQ(t.platform->messageBoxes[0], "zarvo|No joystick detected...");

  // A stick plugged in since is found at the next load.
  t.platform->AddJoystick("Pad A", 2, 4);
  t.platform->AddJoystick("Pad B", 3, 8);
  t.g.players.players[1].joystickId = 1;
  t.g.players.players[2].joystickId = 7;  // not attached
  t.g.players.players[2].joyCaps.name = "stale";
  SetUpJoysticks(t.g);
  EXPECT_EQ(t.platform->messageBoxes.size(), 1u);
  const Player* pl = t.g.players.players;
  EXPECT_EQ(pl[0].joyCaps.name, "Pad A");
  EXPECT_EQ(pl[1].joyCaps.name, "Pad B");
  EXPECT_EQ(pl[1].joyCaps.numButtons, 8);
  EXPECT_EQ(pl[2].joyCaps.name, "");
  EXPECT_EQ(pl[2].joyCentreX, 0);
  // 0..65535: the centre 32767.5 rounds to the even 32768.
  EXPECT_EQ(pl[0].joyCentreX, 32768);
  EXPECT_EQ(pl[0].joyCentreY, 32768);
  EXPECT_EQ(pl[0].joyCentreZ, 32768);
}

// Where pads show only after their first press, finding none at start-up is no news.
TEST(JoystickSetUp, NoMessageWherePadsShowOnlyAfterAPress) {
  TestWindow t(false);
  SetInitialControls(t.g);
  t.platform->joysticksKnownAtStart = false;
  SetUpJoysticks(t.g);
  EXPECT_TRUE(t.platform->messageBoxes.empty());
  t.platform->AddJoystick("Pad A", 2, 4);  // pressed since: found at the next load
  SetUpJoysticks(t.g);
  EXPECT_EQ(t.g.players.players[0].joyCaps.name, "Pad A");
  EXPECT_TRUE(t.platform->messageBoxes.empty());
}

TEST(Heading, OfVectorsAndSmallestOfFour) {
  const float pi = 3.1415927f;
  struct Case {
    float dx, dy, heading;
  } cases[] = {{0, -1, 0},        {1, 0, pi / 2},       {0, 1, pi},          {-1, 0, -pi / 2},
               {0, 0, pi / 2},    {1, -1, pi / 4},      {-1, -1, -pi / 4},   {-1, 1, pi + pi / 4},
               {3, 4, pi - 0.6435011f}};
  for (const Case& c : cases) EXPECT_NEAR(HeadingOf(c.dx, c.dy), c.heading, 1e-6) << c.dx << "," << c.dy;
  EXPECT_EQ(SmallestOfFour(4, 3, 2, 1), 1);
  EXPECT_EQ(SmallestOfFour(-1, 3, 2, 5), -1);
  EXPECT_EQ(SmallestOfFour(4, 0.5f, 2, 1), 0.5f);
  EXPECT_EQ(SmallestOfFour(4, 3, -7, 1), -7);
}
