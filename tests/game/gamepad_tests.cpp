// Pads: Start joins, pauses and resumes; pads plugged in and pulled out while
// the game runs; the columns say so; a recording replays all of it.
#include "game/graphics/hud.h"
#include "game/players/controls.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// The shipped four-pad control set with only player 1 in, chosen by zarvo.ini.
void UseOnePadPlayer(const ScratchFolder& folder) {
  std::string set = folder.Read("Configs/FourPads.Controls");
  const size_t mask = set.find(" 15 ");
  ASSERT_NE(mask, std::string::npos);
  set.replace(mask, 4, " 1 ");
  folder.Write("Configs/OnePad.Controls", set);
  folder.Write("resolution.txt", " 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n");
  folder.Write("zarvo.ini", "OnePad.Controls\r\nDefault.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n 0 \r\n");
}

struct PadRun {
  TestWindow t;
  explicit PadRun(const std::string& script, int64_t frames) {
    UseOnePadPlayer(t.folder);
    std::string error;
    EXPECT_TRUE(t.platform->ParseScript(script, error)) << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = frames;
    RunGameProgram(t.g);
  }
  std::string Hud(int line, int p) const {
    const TextObject& o = t.g.gfx.textObjects[t.g.gfx.slotHud[line][p]];
    return o.visible ? o.text : "";
  }
  bool PausedShown() const {
    const int16_t slot = t.g.shell.pausedSlot;
    return slot >= 0 && t.g.gfx.textObjects[slot].inUse && t.g.gfx.textObjects[slot].text == "PAUSED";
  }
};

// Start is button 6 of a known pad.
std::string Start(int frame, int j) {
  return std::to_string(frame) + " joy " + std::to_string(j) + " button 6 down\n" + std::to_string(frame + 2) +
         " joy " + std::to_string(j) + " button 6 up\n";
}

TEST(Gamepad, StartBeginsTheGameThenPausesAndResumesIt) {
  const std::string pad = "joystick PadOne 6 17 pad\n";
  {
    PadRun r(pad + Start(30, 0) + Start(100, 0), 200);
    EXPECT_TRUE(r.t.g.players.players[0].joined);
    EXPECT_TRUE(r.PausedShown());
    EXPECT_EQ(r.t.g.players.players[0].joyCaps.name, "PadOne");
  }
  {
    PadRun r(pad + Start(30, 0) + Start(100, 0) + Start(200, 0), 260);
    EXPECT_FALSE(r.PausedShown());
    EXPECT_FALSE(r.t.g.shell.playerPaused);
  }
}

// Start and Back of any device: a known pad's own; otherwise the two highest
// buttons of the device itself that the player's bindings leave free.
TEST(Gamepad, EveryDeviceHasAStartAndBackWhereButtonsAreFree) {
  const struct {
    bool pad;
    int buttons, hatButtons;
    uint32_t bound;
    int start, back;
  } cases[] = {
      {true, kPadButtons, 0, 0xF, kPadButtonStart, kPadButtonBack},
      {false, 12, 0, 0xF, 11, 10},
      {false, 12, 0, 1u << 11 | 1u << 9, 10, 8},  // bound buttons are never lent
      {false, 12 + 4, 4, 0x3, 11, 10},             // the hat's four directions stay directions
      {false, 3, 0, 0x3, 2, -1},                   // one free button: Start only
      {false, 2, 0, 0x3, -1, -1},                  // none free: the keys still pause
      {false, 0, 0, 0, -1, -1},                    // no device there
  };
  for (const auto& c : cases) {
    JoystickCaps caps;
    caps.standardLayout = c.pad;
    caps.numButtons = c.buttons;
    caps.hatButtons = c.hatButtons;
    const PadMenuButtons m = MenuButtonsOf(caps, c.bound);
    EXPECT_EQ(m.start, c.start) << c.buttons << " buttons, bound " << c.bound;
    EXPECT_EQ(m.back, c.back) << c.buttons << " buttons, bound " << c.bound;
  }
}

// A raw twelve-button pad: its player binds buttons 1 to 4, so BTN12 is Start
// and BTN11 Back. Start begins the game and pauses it; Back opens the menu;
// a free column invites by the button's name.
TEST(Gamepad, AnUnknownPadStartsPausesAndOpensTheMenu) {
  const std::string raw = "joystick Plain 2 12\n";
  const auto press = [](int frame, int j, int button) {
    const std::string b = " joy " + std::to_string(j) + " button " + std::to_string(button);
    return std::to_string(frame) + b + " down\n" + std::to_string(frame + 2) + b + " up\n";
  };
  {
    PadRun r(raw + press(30, 0, 11) + press(100, 0, 11), 200);
    EXPECT_TRUE(r.t.g.players.players[0].joined);
    EXPECT_TRUE(r.PausedShown());
  }
  {
    PadRun r(raw + press(30, 0, 11) + press(100, 0, 10), 200);
    EXPECT_FALSE(r.PausedShown());
    EXPECT_TRUE(r.t.g.shell.menuOpen);
  }
  {
    // A fire button is a binding, not Start.
    PadRun r(raw + press(30, 0, 11) + press(100, 0, 0), 200);
    EXPECT_FALSE(r.PausedShown());
    EXPECT_FALSE(r.t.g.shell.menuOpen);
  }
  {
    PadRun r(raw + press(30, 0, 11) + "80 attach Other 2 12\n", 120);
    EXPECT_EQ(r.Hud(1, 1), "PRESS BTN12 OR F2 TO JOIN");
  }
}

// A pad plugged in mid-game takes the first free slot: player 2's column
// invites it, its Start joins player 2; pulled out, the column says so and the
// ship stands; plugged in again, the player goes on.
TEST(Gamepad, PluggedInAndPulledOutMidGame) {
  const std::string base = "joystick First 6 17 pad\n" + Start(30, 0) + "80 attach Second 6 17 pad\n";
  {
    PadRun r(base, 100);
    EXPECT_FALSE(r.t.g.players.players[1].joined);
    EXPECT_EQ(r.Hud(1, 1), "PRESS START OR F2 TO JOIN");
    EXPECT_EQ(r.Hud(2, 1), "SECOND");
    EXPECT_EQ(r.Hud(1, 2), "PRESS F3 TO JOIN");  // no pad there yet
  }
  const std::string joined = base + Start(120, 1) + "150 joy 1 axis 1 0\n";
  {
    PadRun r(joined + "200 detach 1\n", 260);
    const Player& p2 = r.t.g.players.players[1];
    EXPECT_TRUE(p2.joined);
    EXPECT_TRUE(p2.padDisconnected);
    EXPECT_EQ(r.Hud(1, 1), "CONTROLLER DISCONNECTED");
    EXPECT_EQ(p2.vx, 0.0f);
    EXPECT_EQ(p2.vy, 0.0f);
  }
  {
    PadRun r(joined + "200 detach 1\n240 attach Third 6 17 pad\n", 300);
    const Player& p2 = r.t.g.players.players[1];
    EXPECT_FALSE(p2.padDisconnected);
    EXPECT_NE(r.Hud(1, 1), "CONTROLLER DISCONNECTED");
    EXPECT_EQ(p2.joyCaps.name, "Third");
  }
  {
    // The player leaves while the pad is out: the column invites again.
    PadRun r(joined + "200 detach 1\n240 press F2\n", 300);
    EXPECT_FALSE(r.t.g.players.players[1].joined);
    EXPECT_FALSE(r.t.g.players.players[1].padDisconnected);
  }
}

TEST(Gamepad, ScriptLinesAndTheirErrors) {
  const struct {
    const char* script;
    const char* error;  // "" when it parses
  } cases[] = {
      {"10 attach Pad 2 4\n20 joy 0 button 3 down\n30 detach 0\n", ""},
      {"joystick A 2 4 pad\n10 detach 0\n20 attach B 6 17 pad # again\n", ""},
      {"10 attach Pad 7 4\n", "expected: attach NAME AXES BUTTONS [pad]"},
      {"10 attach Pad 2 4 stick\n", "unexpected words after the event"},
      {"10 detach 16\n", "expected: detach J (0 to 15)"},
      {"10 joy 0 axis 0 5\n", "no joystick 0"},
  };
  for (const auto& c : cases) {
    HeadlessPlatform p;
    std::string error;
    const bool ok = p.ParseScript(c.script, error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.script << error;
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// Recorded with pads coming and going, Start and P pausing: the replay gives
// the same picture and follows the recording to its end.
TEST(Gamepad, HotPlugAndPausesReplayToThePixel) {
  ScratchFolder f, data;
  data.CopyData();
  UseOnePadPlayer(data);
  f.Write("play.txt", "joystick First 6 17 pad\n" + Start(30, 0) + "60 joy 0 axis 0 65535\n70 attach Second 6 17 pad\n" +
                          Start(90, 1) + "100 joy 1 button 3 down\n" + Start(130, 0) + Start(200, 0) +
                          "230 detach 0\n260 press P\n300 press P\n320 attach Back 6 17 pad\n");
  const std::string args = "--headless --data " + data.path.string() + " ";
  std::string err;
  ASSERT_EQ(RunGameExe(args + "--input " + (f / "play.txt") + " --frames 400 --record " + (f / "run.zrec") +
                           " --screenshot " + (f / "played.png") + " notest",
                       &err),
            0)
      << err;
  const std::string rec = f.Read("run.zrec");
  EXPECT_NE(rec.find("h1:+"), std::string::npos);
  EXPECT_NE(rec.find("h0:-"), std::string::npos);
  EXPECT_NE(rec.find(" G0"), std::string::npos);
  ASSERT_EQ(RunGameExe(args + "--replay " + (f / "run.zrec") + " --screenshot " + (f / "replayed.png"), &err), 0)
      << err;
  EXPECT_EQ(err.find("no longer follows"), std::string::npos) << err;
  const std::string played = f.Read("played.png");
  ASSERT_GT(played.size(), 1000u);
  EXPECT_TRUE(played == f.Read("replayed.png"));
}

}  // namespace
