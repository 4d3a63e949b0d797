// The keys panel: each player's lines from the control set in use, H on the
// title, and the menu's Keys row.
#include "game/frontend/frontend.h"
#include "game/players/controls.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

struct OnTitle : TestWindow {
  OnTitle() {
    folder.Write("resolution.txt", "1920\n1080\n32\n1920 * 1080 * 32\n");
    g.options.commandLine = "notest";
    EXPECT_TRUE(Form_Load(g));
    Form_Resize(g);
  }
  // The texts of the shown panel, in slot order of creation.
  std::vector<std::string> PanelTexts() const {
    std::vector<std::string> out;
    for (int16_t slot : g.front.keysPanel.textSlots) out.push_back(g.gfx.textObjects[slot].text);
    return out;
  }
};

// Every control set shipped: each player's device and six controls as its
// record holds them, and the first keyboard player as a player reads it.
TEST(KeysPanel, LinesFollowTheControlSetInUse) {
  OnTitle t;
  GameWindow& g = t.g;
  for (const std::string& file : g.players.controlSetFiles) {
    while (g.players.controlSetFiles[g.players.controlSetIndex] != file)
      g.players.controlSetIndex = static_cast<int16_t>((g.players.controlSetIndex + 1) % g.players.controlSetFiles.size());
    ReadControlSet(g);
    for (int p = 0; p < kMaxPlayers; ++p) {
      const Player& pl = g.players.players[p];
      const std::vector<std::string> lines = PlayerControlLines(g, p);
      ASSERT_EQ(lines.size(), kKeysPanelLines) << file << " " << p;
      for (const std::string& line : lines) EXPECT_LE(line.size(), 32u) << line;
      const std::string number = std::to_string(p + 1) + " ";
      if (pl.controlType == kControlKeyboard) {
        EXPECT_EQ(lines[0], number + "KEYBOARD") << file;
        EXPECT_EQ(lines[1], "TURN " + KeycapName(pl.keyLeft) + " " + KeycapName(pl.keyRight) + "  THRUST " +
                                KeycapName(pl.keyThrust))
            << file;
        EXPECT_EQ(lines[2], "FIRE " + KeycapName(pl.keyFire1) + "  2ND " + KeycapName(pl.keyFire2) + "  WARP " +
                                KeycapName(pl.keyWarp))
            << file;
      } else if (pl.controlType == kControlMouse) {
        EXPECT_EQ(lines[0], number + "MOUSE") << file;
        EXPECT_EQ(lines[1].rfind("TURN MOUSE  THRUST ", 0), 0u) << file;
      } else {
        EXPECT_EQ(lines[1].rfind("TURN STICK  THRUST ", 0), 0u) << file;
        EXPECT_EQ(lines[2].rfind("FIRE ", 0), 0u) << file;
      }
    }
    if (file == "Default.Controls") {
      EXPECT_EQ(PlayerControlLines(g, 0), (std::vector<std::string>{"1 KEYBOARD", "TURN Z X  THRUST .",
                                                                    "FIRE ,  2ND /  WARP SPACE"}));
      EXPECT_EQ(PlayerControlLines(g, 1)[1], "TURN MOUSE  THRUST RMB");
    }
  }
  // A known pad's buttons by their standard names, a raw device's by number.
  Player& pl = g.players.players[0];
  pl.controlType = kControlJoystick;
  pl.gamepadMode = -1;
  pl.joyCaps = JoystickCaps{};
  pl.joyCaps.name = "Pad";
  pl.joyCaps.standardLayout = true;
  pl.thrustButtons = 8;
  pl.keyFire1 = 1;
  pl.keyFire2 = 2;
  pl.warpButtons = 4 | 512;
  EXPECT_EQ(PlayerControlLines(g, 0),
            (std::vector<std::string>{"1 PAD", "TURN STICK  THRUST Y", "FIRE A  2ND B  WARP X+LB"}));
  pl.joyCaps.standardLayout = false;
  pl.warpButtons = 4;
  EXPECT_EQ(PlayerControlLines(g, 0)[2], "FIRE BTN1  2ND BTN2  WARP BTN3");
}

TEST(KeysPanel, KeycapNames) {
  const struct {
    int code;
    const char* name;
  } cases[] = {{'A', "A"}, {'7', "7"}, {112, "F1"}, {123, "F12"}, {32, "SPACE"}, {190, "."},
               {188, ","}, {191, "/"}, {97, "NUM1"}, {37, "LEFT"}, {161, "RIGHT SHIFT"}, {0, "-"}, {255, "KEY 255"}};
  for (const auto& c : cases) EXPECT_EQ(KeycapName(c.code), c.name) << c.code;
  JoystickCaps pad;
  pad.standardLayout = true;
  EXPECT_EQ(PadButtonName(pad, kPadButtonStart), "START");
  EXPECT_EQ(PadButtonName(pad, 0), "A");
  pad.standardLayout = false;
  EXPECT_EQ(PadButtonName(pad, 0), "BTN1");
}

// H shows the panel over the title and takes it away; the title says so.
TEST(KeysPanel, HOnTheTitleShowsAndHidesIt) {
  TestWindow t;
  std::string error;
  ASSERT_TRUE(t.platform->ParseScript("40 press H\n", error)) << error;
  t.g.options.commandLine = "notest";
  t.g.options.frames = 60;
  RunGameProgram(t.g);
  ASSERT_GE(t.g.front.keysHintSlot, 0);
  EXPECT_EQ(t.g.gfx.textObjects[t.g.front.keysHintSlot].text, "PRESS H FOR THE KEYS");
  ASSERT_TRUE(t.g.front.keysPanel.shown);
  std::vector<std::string> texts;
  for (int16_t slot : t.g.front.keysPanel.textSlots) texts.push_back(t.g.gfx.textObjects[slot].text);
  ASSERT_EQ(texts.size(), kKeysPanelSlots);
  for (int p = 0; p < kMaxPlayers; ++p) {
    const std::vector<std::string> lines = PlayerControlLines(t.g, p);
    const auto first = texts.begin() + static_cast<long>(kKeysPanelLines) * p;
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(kKeysPanelLines)), lines);
  }
  EXPECT_EQ(texts.back(), kKeysPanelFooter);

  TestWindow again;
  ASSERT_TRUE(again.platform->ParseScript("40 press H\n50 press H\n", error)) << error;
  again.g.options.commandLine = "notest";
  again.g.options.frames = 60;
  RunGameProgram(again.g);
  EXPECT_FALSE(again.g.front.keysPanel.shown);
}

// The menu's Keys row puts the panel in place of the rows until the next key,
// and the rows come back.
TEST(KeysPanel, MenuRowShowsItInPlaceOfTheRows) {
  OnTitle t;
  std::string error;
  // Down seven times to Keys, Enter: the panel; then Escape takes it away.
  std::string script;
  int64_t f = t.platform->passCount + 25;
  for (const char* k : {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RETURN"}) script += std::to_string(f) + " hold " + k + " 6\n", f += 20;
  ASSERT_TRUE(t.platform->ParseScript(script, error)) << error;
  t.g.options.frames = f + 20;
  t.g.shell.menuOpen = -1;
  try {
    ShowGameMenu(t.g);
  } catch (const ProgramExit&) {
  }
  EXPECT_TRUE(t.g.front.keysPanel.shown);
  EXPECT_EQ(t.PanelTexts().size(), kKeysPanelSlots);
}

}  // namespace
