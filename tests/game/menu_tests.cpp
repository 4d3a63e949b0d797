// The in-game menu, the console and the display-mode choice on the headless backend.
#include <sstream>

#include "common/paths.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/online/online.h"
#include "game/players/controls.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// A started window on the title (settings and assets loaded, no loop running).
struct Started : TestWindow {
  explicit Started(const std::string& mode = "1920\n1080\n32\n1920 * 1080 * 32\n") {
    folder.Write("resolution.txt", mode);
    g.options.commandLine = "notest";
    EXPECT_TRUE(Form_Load(g));
    Form_Resize(g);
  }
  // Runs the menu with keys held one after another, each read exactly once.
  bool Menu(const std::vector<std::string>& keys) {
    std::string script;
    int64_t f = platform->passCount + 25;
    for (const std::string& k : keys) script += std::to_string(f) + " hold " + k + " 6\n", f += 20;
    std::string error;
    EXPECT_TRUE(platform->ParseScript(script, error)) << error;
    g.shell.menuOpen = -1;
    bool quit = ShowGameMenu(g);
    g.shell.menuOpen = 0;
    return quit;
  }
  std::vector<int> Plays() const {
    std::vector<int> out;
    for (const SoundRecord& r : platform->sounds)
      if (r.action == "play") out.push_back(r.number);
    return out;
  }
};

TEST(Menu, EscapeWithoutChangesKeepsTheGameAndPlaysOpenAndCloseSounds) {
  Started t;
  t.platform->sounds.clear();
  EXPECT_FALSE(t.Menu({"DOWN", "UP", "ESCAPE"}));
  EXPECT_EQ(t.Plays(), (std::vector<int>{10, 4, 4, 7}));
  EXPECT_FALSE(t.g.shell.abortGame);  // no re-initialisation
  EXPECT_FALSE(t.g.shell.menuOpen);
  for (int s = kFirstDynamicSlot; s < kMaxTextObjects; ++s) EXPECT_FALSE(t.g.gfx.textObjects[s].inUse) << s;
}

// Taps shorter than one pass, quick presses one after another and a held key
// all move the selection: three steps up from the first row reach "Quit".
TEST(Menu, EveryPressCountsAndAHeldKeyRepeats) {
  const std::string cases[] = {
      "1 down UP\n1 up UP\n2 down UP\n2 up UP\n3 down UP\n3 up UP\n",  // each tap within one pass
      "1 press UP\n3 press UP\n5 press UP\n",
      "1 hold UP 40\n",  // the press, then repeats after 250 and 500 ms
  };
  for (const std::string& keys : cases) {
    Started t;
    std::string script;
    std::istringstream in(keys + "60 press RETURN\n");
    for (std::string line; std::getline(in, line);) {
      size_t blank = line.find(' ');
      script += std::to_string(t.platform->passCount + 5 + std::stoll(line.substr(0, blank))) + line.substr(blank) + "\n";
    }
    std::string error;
    ASSERT_TRUE(t.platform->ParseScript(script, error)) << error;
    t.g.options.frames = t.g.shell.eventPasses + 120;  // a menu left open ends the test
    t.g.shell.menuOpen = -1;
    bool quit = false;
    try {
      quit = ShowGameMenu(t.g);
    } catch (const ProgramExit&) {
    }
    EXPECT_TRUE(quit) << keys;
  }
}

TEST(Menu, QuitRowAsksToQuit) { EXPECT_TRUE(Started().Menu({"UP", "UP", "UP", "RETURN"})); }

// Online play sits below the three set-up rows; a running game keeps it shut.
TEST(Menu, HostAndJoinRowsWaitForTheTitle) {
  Started t;
  GameWindow& g = t.g;
  GameMenu m;
  EXPECT_EQ(MenuRowText(g, m, 3), "HOST GAME");
  EXPECT_EQ(MenuRowText(g, m, 4), "JOIN GAME");
  g.shell.gameRunning = -1;
  for (int row : {3, 4}) {
    m.menuRow = row;
    MenuEnter(g, m);
    EXPECT_FALSE(m.closing) << row;
    EXPECT_FALSE(IsOnline(g)) << row;
  }
}

// In a session the menu offers only the volume and leaving, Up and Down skip
// the rest, and its help line tells the round trip and the input delay.
TEST(Menu, OnlineMenuOffersVolumeAndLeaving) {
  struct Case {
    std::vector<std::string> keys;
    bool stillOnline;
  };
  const Case cases[] = {
      {{"RETURN"}, false},                  // opens on the leaving row
      {{"DOWN", "RETURN", "ESCAPE"}, true},  // Volume: Enter does nothing
      {{"DOWN", "DOWN", "RETURN"}, false},  // past Volume back to leaving
      {{"UP", "UP", "RETURN"}, false},
  };
  for (const Case& c : cases) {
    Started t;
    GameWindow& g = t.g;
    g.online.role = OnlineState::Joiner;  // no network: nothing to send
    g.online.fromMenu = true;
    GameMenu m;
    EXPECT_EQ(MenuRowText(g, m, 8), "LEAVE THE SESSION");
    EXPECT_EQ(MenuHelpText(g, 8), "round trip --, delay 4 frames");
    for (int r = 0; r < kMenuRows; ++r) EXPECT_EQ(MenuRowOffered(g, r), r == 8 || r == 9) << r;
    t.g.options.frames = t.g.shell.eventPasses + 200;  // a menu left open ends the test
    EXPECT_FALSE(t.Menu(c.keys));
    EXPECT_EQ(IsOnline(g), c.stillOnline) << c.keys.size();
    EXPECT_TRUE(g.online.message.empty());  // the player who left needs no box saying so
  }
}

// The join address is typed as a console line: the colon comes from its key
// (shift or not), Up recalls the last address, Escape cancels.
TEST(Menu, AddressLineTypesHostAndPort) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"1", "0", "PERIOD", "0", "PERIOD", "0", "PERIOD", "2", "SEMICOLON", "9", "RETURN"}, "10.0.0.2:9"},
      {{"M", "Y", "MINUS", "P", "C", "SPACE", "RETURN"}, "MY-PC"},
      {{"UP", "RETURN"}, "192.168.1.7:27961"},
      {{"UP", "BACK", "ESCAPE"}, ""},
  };
  for (const auto& [keys, typed] : cases) {
    Started t;
    std::string script;
    int64_t f = t.platform->passCount + 5;
    for (const std::string& k : keys) script += std::to_string(f) + " press " + k + "\n", f += 3;
    std::string error;
    ASSERT_TRUE(t.platform->ParseScript(script, error)) << error;
    TypedLine how;
    how.prompt = "JOIN ";
    how.recalled = "192.168.1.7:27961";
    how.address = true;
    EXPECT_EQ(ReadTypedLine(t.g, how), typed);
  }
}

TEST(Menu, GameStyleRowWrapsAndReadsTheFileAtOnce) {
  Started t;
  Settings& s = t.g.settings;
  ASSERT_GE(s.styleLast, 2);
  GameMenu m;
  m.menuRow = 1;
  s.styleIndex = s.styleLast;
  MenuNext(t.g, m, 1);
  EXPECT_EQ(s.styleIndex, 0);
  EXPECT_EQ(s.ini.gameStyleName, s.styleFiles[0]);
  MenuNext(t.g, m, -1);
  EXPECT_EQ(s.styleIndex, s.styleLast);
  EXPECT_EQ(s.ini.gameStyleName, s.styleFiles[s.styleLast]);
}

// A GameStyle taken in the menu plays as it does when the program starts with it.
TEST(Menu, GameStyleSwitchedInTheMenuPlaysAsAtStart) {
  Started t;
  GameMenu m;
  m.menuRow = 1;
  int index = -1;
  for (size_t i = 0; i < t.g.settings.styleFiles.size(); ++i)
    if (t.g.settings.styleFiles[i] == "OneHit.cfg") index = static_cast<int>(i);
  ASSERT_GE(index, 1);
  t.g.settings.styleIndex = static_cast<int16_t>(index - 1);
  MenuNext(t.g, m, 1);
  Started u;
  u.g.settings.styleIndex = static_cast<int16_t>(index);
  LoadSettings(u.g);
  int16_t r = 0;
  ReloadAssets(u.g, r);
  EXPECT_FLOAT_EQ(t.g.settings.style.maxShipSpeed, u.g.settings.style.maxShipSpeed);
  EXPECT_FLOAT_EQ(t.g.settings.style.thrustStrength, u.g.settings.style.thrustStrength);
  EXPECT_FLOAT_EQ(t.g.gfx.junkSpeedCap, u.g.gfx.junkSpeedCap);
}

TEST(Menu, BrokenGameStyleOrControlSetKeepsTheLastGoodOne) {
  Started t;
  t.folder.Write("Configs/AAA.cfg", "\"Broken\"\r\nnot a number\r\n");
  t.folder.Write("Configs/AAA.Controls", "\"Broken\"\r\nwide\r\n");
  ListGameStyles(t.g, "Default.cfg");
  ListControlSets(t.g, "Default.Controls");
  const std::string style = t.g.settings.style.styleName, controls = t.g.players.controlSetName;
  GameMenu m;
  m.menuRow = 1;
  t.g.settings.styleIndex = 1;
  MenuNext(t.g, m, -1);  // to AAA.cfg, index 0
  EXPECT_EQ(t.g.settings.styleIndex, 1);
  EXPECT_EQ(t.g.settings.style.styleName, style);
  m.menuRow = 2;
  t.g.players.controlSetIndex = 1;
  MenuNext(t.g, m, -1);
  EXPECT_EQ(t.g.players.controlSetIndex, 1);
  EXPECT_EQ(t.g.players.controlSetName, controls);
  ASSERT_GE(t.platform->messageBoxes.size(), 2u);
  const auto& boxes = t.platform->messageBoxes;
  EXPECT_NE(boxes[boxes.size() - 2].find("AAA.cfg"), std::string::npos) << boxes[boxes.size() - 2];
  EXPECT_NE(boxes.back().find("AAA.Controls"), std::string::npos) << boxes.back();
}

TEST(Menu, RowsLeftRightAndEnter) {
  Started t;
  GameWindow& g = t.g;
  GameMenu m;
  // Volume: limits do nothing, each step plays one sample sound.
  m.menuRow = 9;
  g.settings.ini.soundVolume = 0;
  t.platform->sounds.clear();
  MenuNext(g, m, 1);
  EXPECT_TRUE(t.Plays().empty());
  MenuNext(g, m, -1);
  EXPECT_EQ(g.settings.ini.soundVolume, -500);
  ASSERT_EQ(t.Plays().size(), 1u);
  EXPECT_GE(t.Plays()[0], 14);
  EXPECT_LE(t.Plays()[0], 24);
  EXPECT_EQ(MenuRowText(g, m, 9), "Volume 95%");
  g.settings.ini.soundVolume = -10000;
  MenuNext(g, m, -1);
  EXPECT_EQ(g.settings.ini.soundVolume, -10000);
  EXPECT_EQ(MenuRowText(g, m, 9), "Volume 0%");
  MenuEnter(g, m);
  EXPECT_FALSE(m.closing);
  // Themes: with fewer than two the row is bracketed and does not move.
  g.settings.themes.themeLast = 0;
  EXPECT_EQ(MenuRowText(g, m, 0), "Theme <No themes>");
  // Display modes wrap both ways.
  m.menuRow = 10;
  m.browsedMode = 0;
  MenuNext(g, m, -1);
  EXPECT_EQ(m.browsedMode, static_cast<int>(g.shell.modeList.size()) - 1);
  EXPECT_EQ(MenuRowText(g, m, 10), "1920 * 1080 * 32");
  // Game Over while a game runs.
  g.shell.gameRunning = -1;
  EXPECT_EQ(MenuRowText(g, m, 10), "Game Over");
  MenuEnter(g, m);
  EXPECT_EQ(g.shell.gameOverCountdown, 100);
  EXPECT_TRUE(m.closing);
}

// The theme and the GameStyle of a fresh install are both "Classic": each row
// says what it chooses. Two control sets with one description show their files.
TEST(Menu, RowsSayWhatTheyChooseAndTellLikeEntriesApart) {
  Started t;
  GameWindow& g = t.g;
  GameMenu m;
  EXPECT_EQ(MenuRowText(g, m, 0), "Theme \x02" "CLASSIC\x01");
  EXPECT_EQ(MenuRowText(g, m, 1), "Rules \x02" "Classic\x01");
  EXPECT_EQ(MenuRowText(g, m, 2), "Controls \x02" "Default Controls\x01");
  // A copy of the default set under another name, description unchanged.
  t.folder.Write("Configs/Zz Copy.Controls", t.folder.Read("Configs/Default.Controls"));
  ListControlSets(g, "Default.Controls");
  EXPECT_EQ(MenuRowText(g, m, 2), "Controls \x02" "Default\x01");
  m.menuRow = 2;
  while (g.players.controlSetFiles[g.players.controlSetIndex] != "Zz Copy.Controls") MenuNext(g, m, 1);
  EXPECT_EQ(MenuRowText(g, m, 2), "Controls \x02" "Zz Copy\x01");
  // A set of its own keeps its description.
  while (g.players.controlSetFiles[g.players.controlSetIndex] != "FourPads.Controls") MenuNext(g, m, 1);
  EXPECT_EQ(MenuRowText(g, m, 2), "Controls \x02" "Four Gamepads\x01");
}

TEST(Menu, ThemeChangeWritesThemeTxtAndReinitialises) {
  Started t;
  ASSERT_GE(t.g.settings.themes.themeLast, 1);
  t.g.settings.ini.soundVolume = -2000;
  EXPECT_FALSE(t.Menu({"RIGHT", "ESCAPE"}));
  EXPECT_EQ(t.g.settings.themes.themeIndex, 1);
  EXPECT_EQ(t.folder.Read("Theme.txt").find(" 1 "), 0u) << t.folder.Read("Theme.txt");
  EXPECT_TRUE(t.g.shell.abortGame);  // the running loop ends; the title comes back
  EXPECT_EQ(t.g.settings.ini.soundVolume, -2000);
}

// The display mode switch rescales the assets exactly once: the same sizes as a
// program started in that mode.
TEST(Menu, DisplayModeSwitchRescalesOnce) {
  Started t;
  int index = -1;
  for (size_t i = 0; i < t.g.shell.modeList.size(); ++i)
    if (t.g.shell.modeList[i].text == "1024 * 768 * 32") index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  std::vector<std::string> keys = {"UP"};  // the last row, the display mode
  for (int i = t.g.shell.chosenModeIndex; i > index; --i) keys.push_back("LEFT");
  keys.push_back("RETURN");
  t.Menu(keys);
  EXPECT_EQ(t.platform->canvas.width, 1024);
  EXPECT_EQ(t.g.shell.chosenModeIndex, index);
  Started u("1024\n768\n32\n1024 * 768 * 32\n");
  EXPECT_FLOAT_EQ(t.g.gfx.shipRadius, u.g.gfx.shipRadius);
  EXPECT_FLOAT_EQ(t.g.settings.style.maxShipSpeed, u.g.settings.style.maxShipSpeed);
}

// ---- console

TEST(Console, CommandWordAndArgument) {
  EXPECT_EQ(CommandWord("give nova bomb"), "give");
  EXPECT_EQ(CommandArgument("give nova bomb"), "nova bomb");
  EXPECT_EQ(CommandWord("god"), "god");
  EXPECT_EQ(CommandArgument("god"), "");
  EXPECT_EQ(CommandArgument("shipspd "), "");
}

std::string LastReply(const GameWindow& g) {
  std::string text;
  for (int s = kFirstDynamicSlot; s < kMaxTextObjects; ++s)
    if (g.gfx.textObjects[s].inUse) text = g.gfx.textObjects[s].text;
  return text;
}

TEST(Console, CommandTable) {
  struct Case {
    std::vector<std::string> lines;
    std::string reply;  // the newest text object afterwards ("" none)
  } cases[] = {
      {{"shipspd 1", "shipspd"}, "1"},
      {{"SHIPSPD 1", "shipspd ?"}, "1"},
      {{"shipspd fast", "shipspd ?"}, "0"},
      {{"junkspd 0.5", "junkspd ?"}, "0.5"},
      {{"mute 1", "mute ?"}, "TRUE"},
      {{"mute false", "mute"}, "FALSE"},
      {{"rain true", "rain"}, "TRUE"},
      {{"idkfa"}, "THIS ISN'T DOOM, SILLY!"},
      {{"explode 51"}, "NO EXPLOSION"},
      {{"explode"}, "NO EXPLOSION"},
      // Every command answers: an unknown word, a setting set, what was dropped.
      {{"foobar 9"}, "UNKNOWN COMMAND FOOBAR"},
      {{"shipspd 2"}, "SHIPSPD IS NOW 2"},
      {{"mute yes"}, "MUTE TAKES TRUE OR FALSE"},
      {{"fps 1"}, "FPS IS NOW TRUE"},
      {{"give wowser"}, "DROPPED WOWSER"},
      {{"give"}, "GIVE WHAT?"},
      {{"spawn 999"}, "NO PICKUP 999"},
      {{"bonus"}, "NOBODY TO GIVE A SHIP"},
      {{"killpickups"}, "0 PICKUPS REMOVED"},
      {{"level 5"}, "LEVEL 5 NEXT"},
      {{"explode 3"}, "EXPLOSION 3"},
      {{"enemy 0"}, "ENEMY SHIP 0 COMES"},  // spawned, below
  };
  for (const Case& c : cases) {
    Started t;
    for (const std::string& line : c.lines) ExecuteConsoleCommand(t.g, line);
    EXPECT_EQ(LastReply(t.g), c.reply) << c.lines.back();
  }
  // "enemy N" brings in an enemy ship of kind N; with no kinds loaded it says so.
  Started t;
  ExecuteConsoleCommand(t.g, "enemy 1");
  int active = 0;
  for (const EnemyShip& e : t.g.world.enemies.enemies) active += e.active ? 1 : 0;
  EXPECT_EQ(active, 1);
  t.g.world.enemies.lastEnemyType = -1;
  ExecuteConsoleCommand(t.g, "enemy 0");
  EXPECT_EQ(LastReply(t.g), "NO ENEMY SHIPS");
}

int FloatingPickups(const GameWindow& g, int type) {
  int n = 0;
  for (const Weapon& w : g.players.weapons.weapons) n += w.inUse && w.floating && (type < 0 || w.typeIndex == type);
  return n;
}

TEST(Console, SpawnLevelShipsAndJunk) {
  Started t;
  GameWindow& g = t.g;
  ExecuteConsoleCommand(g, "GOD");
  EXPECT_EQ(FloatingPickups(g, -1), 1);
  int16_t invulnerable = -1;
  for (const Weapon& w : g.players.weapons.weapons)
    if (w.inUse) invulnerable = w.typeIndex;
  EXPECT_EQ(g.players.weapons.weaponTypes[invulnerable].name, "invulnerable");
  ExecuteConsoleCommand(g, "spawn 999");
  ExecuteConsoleCommand(g, "spawn");
  EXPECT_EQ(FloatingPickups(g, -1), 1);
  ExecuteConsoleCommand(g, "killpickups");
  EXPECT_EQ(FloatingPickups(g, -1), 0);
  ResetJunkField(g);
  ExecuteConsoleCommand(g, "level 5");
  EXPECT_EQ(g.world.level, 4);
  EXPECT_EQ(CountActiveJunk(g), 0);
  ExecuteConsoleCommand(g, "level 2000");
  EXPECT_EQ(g.world.level, 999);
  g.players.players[0].joined = -1;
  g.players.players[0].lives = 3;
  ExecuteConsoleCommand(g, "bonus");
  EXPECT_EQ(g.players.players[0].lives, 4);
}

TEST(Console, TypingBackspaceRecallEscapeAndLongLines) {
  Started t;
  GameWindow& g = t.g;
  auto type = [&](const std::string& script) {
    std::string shifted, error;
    std::istringstream in(script);
    int64_t base = t.platform->passCount;
    for (std::string line; std::getline(in, line);) {
      size_t blank = line.find(' ');
      shifted += std::to_string(base + std::stoll(line.substr(0, blank))) + line.substr(blank) + "\n";
    }
    ASSERT_TRUE(t.platform->ParseScript(shifted, error)) << error;
    RunConsole(g);
  };
  // Shift does not matter, keys in one pass keep their order, Backspace mends.
  type("2 press SHIFT\n2 down S\n3 press H\n3 press I\n3 press P\n4 up S\n5 press X\n6 press BACK\n"
       "7 press SPACE\n8 press 1\n9 press RETURN\n");
  EXPECT_EQ(g.front.lastConsoleCommand, "SHIP 1");
  type("2 press UP\n3 press ESCAPE\n");  // Escape runs nothing and keeps the last command
  EXPECT_EQ(g.front.lastConsoleCommand, "SHIP 1");
  std::string longLine;
  for (int i = 0; i < 200; ++i) longLine += std::to_string(2 + i) + " press A\n";
  type(longLine + "210 press RETURN\n");
  EXPECT_EQ(g.front.lastConsoleCommand, std::string(200, 'A'));
  EXPECT_FALSE(g.shell.menuOpen);
}

// ---- display-mode choice

TEST(DisplayChoice, AnswersPickTheMode) {
  struct Case {
    std::string answers;
    bool started;
    std::string stored;
  } cases[] = {
      {"", true, " 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n"},
      {"1 answer ok\n1 answer no\n1 answer yes\n", true, " 1680 \r\n 1050 \r\n 32 \r\n1680 * 1050 * 32\r\n"},
      {"1 answer ok\n1 answer cancel\n", false, ""},
  };
  for (const Case& c : cases) {
    TestWindow t(false);
    std::string error;
    ASSERT_TRUE(t.platform->ParseScript(c.answers, error));
    t.platform->PumpEvents();
    EXPECT_EQ(GetUserResNow(t.g), c.started) << c.answers;
    EXPECT_EQ(t.folder.Read("resolution.txt"), c.stored) << c.answers;
  }
  // No on every entry stores the desktop mode, all four lines.
  TestWindow t(false);
  std::string answers = "1 answer ok\n";
  for (size_t i = 0; i < CommonDisplayModes({1920, 1080, 32}).size(); ++i) answers += "1 answer no\n";
  std::string error;
  ASSERT_TRUE(t.platform->ParseScript(answers, error));
  t.platform->PumpEvents();
  EXPECT_TRUE(GetUserResNow(t.g));
  EXPECT_EQ(t.folder.Read("resolution.txt"), " 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n");
}

// On a desktop that cannot show boxes (a bare X server) the first start draws
// the question itself and waits for the player: No on the largest mode, then
// Yes, stores the next one down.
TEST(DisplayChoice, FirstStartDrawsItsQuestionsAndWaitsForTheKeys) {
  TestWindow t;
  t.platform->messageSystem = false;
  t.g.options.frames = 100;  // a box left waiting ends the test, not the run
  std::string error;
  ASSERT_TRUE(t.platform->ParseScript("2 press RETURN\n5 press N\n8 press Y\n", error)) << error;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Form_Load(t.g));
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(t.folder.Read("resolution.txt"), " 1680 \r\n 1050 \r\n 32 \r\n1680 * 1050 * 32\r\n") << printed;
  EXPECT_NE(printed.find("1920 * 1080 * 32\nDo you want to use this resolution? -> No"), std::string::npos)
      << printed;
}

TEST(DisplayChoice, CommonModesFitTheDesktopAndEndWithIt) {
  std::vector<ModeEntry> modes = CommonDisplayModes({1700, 1000, 24});
  ASSERT_GE(modes.size(), 3u);
  EXPECT_EQ(modes.front().text, "640 * 480 * 24");
  EXPECT_EQ(modes.back().text, "1700 * 1000 * 24");
  for (const ModeEntry& m : modes) EXPECT_TRUE(m.width <= 1700 && m.height <= 1000) << m.text;
  EXPECT_EQ(CommonDisplayModes({640, 480, 32}).size(), 1u);
}

TEST(DisplayChoice, TestPatternBorderAndSquares) {
  TestWindow t(false, 800, 600);
  DrawSquares(t.g);
  const Canvas& c = t.platform->canvas;
  EXPECT_EQ(GetCanvasPixel(c, 400, 1), 0xFFFFFFu);
  EXPECT_EQ(GetCanvasPixel(c, 400, 2), 0xFFFFFFu);  // a 2-pixel pen
  EXPECT_EQ(GetCanvasPixel(c, 400, 75), 255u << 8);
  EXPECT_EQ(GetCanvasPixel(c, 400, 100), 0u);
}

TEST(Volume, EveryStepIsHeardAndZeroIsSilent) {
  EXPECT_EQ(MixerVolume(-10000, 128), 0);
  EXPECT_EQ(MixerVolume(0, 128), 128);
  int last = 0;
  for (int v = -9500; v <= 0; v += 500) {
    EXPECT_GT(MixerVolume(v, 128), last) << v;
    last = MixerVolume(v, 128);
  }
}

}  // namespace

namespace {

// The whole program: the menu switches GameStyle and theme, the console gives
// a wowser, and the menu's Quit ends the program.
TEST(Program, MenuConsoleAndQuitEndToEnd) {
  TestWindow t;
  t.folder.Write("resolution.txt", "1920\n1080\n32\n1920 * 1080 * 32\n");
  std::string script = "30 press ESCAPE\n";  // menu over the title
  int f = 55;
  for (const char* k : {"DOWN", "RIGHT", "UP", "RIGHT", "ESCAPE"}) script += std::to_string(f) + " hold " + k + " 6\n", f += 20;
  f += 60;  // the reload and the title
  script += std::to_string(f) + " press SPACE\n";  // a game
  f += 40;
  script += std::to_string(f) + " press ESCAPE\n";
  f += 25;
  for (const char* k : {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RETURN"}) script += std::to_string(f) + " hold " + k + " 6\n", f += 20;
  for (const char* k : {"G", "I", "V", "E", "SPACE", "W", "O", "W", "S", "E", "R", "RETURN"})
    script += std::to_string(f++) + " press " + k + "\n";
  const int gaveAt = f;
  script += QuitThroughMenu(f + 20) + std::to_string(f + 130) + " press Y\n";
  std::string error;
  ASSERT_TRUE(t.platform->ParseScript(script, error)) << error;
  t.g.options.commandLine = "notest";
  EXPECT_EQ(RunGameProgram(t.g), 0);
  EXPECT_EQ(t.g.settings.themes.themeIndex, 1);
  EXPECT_EQ(t.g.front.lastConsoleCommand, "GIVE WOWSER");
  EXPECT_NE(t.g.settings.ini.gameStyleName, "Default.cfg");
  EXPECT_GT(t.platform->passCount, gaveAt);
  EXPECT_LT(t.platform->passCount, gaveAt + 200);
  bool wowser = false;
  for (const Weapon& w : t.g.players.weapons.weapons)
    wowser = wowser || (w.inUse && t.g.players.weapons.weaponTypes[w.typeIndex].name == "wowser");
  EXPECT_TRUE(wowser);
  std::string ini = t.folder.Read("Neon/zarvo.ini");
  EXPECT_NE(ini.find(t.g.settings.ini.gameStyleName), std::string::npos) << ini;
}

}  // namespace

namespace {

// A theme or a GameStyle with other gravity, chosen during a standard game,
// reloads the files and so ends the game: its scores are saved as "Game Over"
// saves them, into the table of the theme it was played under. A race keeps no
// high scores, however it ends.
TEST(Menu, AGameEndedByAReloadSavesItsScores) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    bool standardGame;
  };
  const Case cases[] = {
      {"theme", {"RIGHT", "ESCAPE"}, true},
      {"GameStyle with gravity", {"DOWN", "RIGHT", "ESCAPE"}, true},  // Default to Downpull
      {"theme during a race", {"RIGHT", "ESCAPE"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Started t;
    GameWindow& g = t.g;
    ASSERT_EQ(g.settings.themes.themeIndex, 0);
    g.shell.gameRunning = -1;
    g.front.scoresAtGameEnd = c.standardGame ? -1 : 0;
    g.front.tookPart[0] = -1;
    g.players.players[0].score = 1840;
    EXPECT_NE(MenuHelpText(g, 0).find("ends this game"), std::string::npos);
    EXPECT_NE(MenuHelpText(g, 1).find("ends this game"), std::string::npos);
    t.Menu(c.keys);
    EXPECT_TRUE(g.shell.abortGame);  // the reload happened
    const bool saved = t.folder.Read("HighScores.txt").find(" 1840 ") != std::string::npos;
    EXPECT_EQ(saved, c.standardGame) << t.folder.Read("HighScores.txt");
    EXPECT_EQ(t.folder.Read("Neon/HighScores.txt").find("1840"), std::string::npos);
  }
}

TEST(Menu, AReloadWithAnEmptyConfigsFolderKeepsTheRulesAndControlsInForce) {
  Started t;
  GameWindow& g = t.g;
  g.settings.style.startLives = 7;
  g.players.players[0].keyLeft = 65;
  for (const std::string& name : ListDirectorySorted(t.folder / "Configs", "*"))
    std::filesystem::remove(t.folder / ("Configs/" + name));
  t.platform->messageBoxes.clear();
  LoadSettings(g);  // as the menu's re-initialisation does
  EXPECT_EQ(g.settings.style.startLives, 7);
  EXPECT_EQ(g.players.players[0].keyLeft, 65);
  std::string boxes;
  for (const std::string& b : t.platform->messageBoxes) boxes += b + "\n";
  EXPECT_NE(boxes.find("No config files"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("The rules in force are kept"), std::string::npos) << boxes;
}

}  // namespace
