// The game on its SDL backend (dummy video and audio drivers) with SDL's
// virtual joysticks plugged in and pulled out while it runs: a known pad's
// Start begins the game, a raw pad plugged in mid-game is invited by the
// button lent as its Start, joins with it, is held while pulled out and goes
// on when it comes back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "game/graphics/hud.h"
#include "game/players/controls.h"
#include "game/shell/shell.h"
#include "platform/joystick/sdl_virtual_joystick.h"
#include "tests/game/test_window.h"

namespace {

// The SDL backend with a hook before each event pass. The game draws on this
// platform's canvas; the SDL one shows it (the two swap around each call that
// shows or resizes). Boxes are answered OK here and kept, so none can wait
// for a key that never comes.
class HookedPlatform : public Platform {
 public:
  std::unique_ptr<Platform> inner = CreateSdlPlatform();
  std::function<void(int pass)> beforePass;
  std::vector<std::string> boxes;
  int pass = 0;

  template <class F>
  auto Shown(F f) {
    std::swap(canvas, inner->canvas);
    struct Back {
      HookedPlatform* p;
      ~Back() { std::swap(p->canvas, p->inner->canvas); }
    } back{this};
    return f();
  }
  bool Open(const PlatformOptions& o, std::string& e) override { return Shown([&] { return inner->Open(o, e); }); }
  void Close() override { inner->Close(); }
  void ShownPictureSize(int& w, int& h) override { Shown([&] { inner->ShownPictureSize(w, h); }); }
  void SetWindowOffset(int x, int y) override { inner->SetWindowOffset(x, y); }
  void KeepWindowOnTop() override { inner->KeepWindowOnTop(); }
  void DropWindowToBottom() override { inner->DropWindowToBottom(); }
  bool IsForeground() override { return inner->IsForeground(); }
  void SetTitle(const std::string& t) override { inner->SetTitle(t); }
  bool PumpEvents() override {
    if (beforePass) beforePass(++pass);
    return Shown([&] { return inner->PumpEvents(); });
  }
  std::vector<KeyEvent> TakeKeyEvents() override { return inner->TakeKeyEvents(); }
  int64_t Milliseconds() override { return inner->Milliseconds(); }
  void Sleep(int ms) override { inner->Sleep(ms); }
  void GetKeyboardState(uint8_t keys[256]) override { inner->GetKeyboardState(keys); }
  void ReadMouse(int& dx, int& dy, int& b) override { inner->ReadMouse(dx, dy, b); }
  void RefreshJoysticks() override { inner->RefreshJoysticks(); }
  int JoystickCount() override { return inner->JoystickCount(); }
  bool GetJoystickCaps(int i, JoystickCaps& c) override { return inner->GetJoystickCaps(i, c); }
  bool GetJoystickState(int i, JoystickState& s) override { return inner->GetJoystickState(i, s); }
  std::vector<JoystickChange> TakeJoystickChanges() override { return inner->TakeJoystickChanges(); }
  std::vector<DisplayMode> ListModes() override { return inner->ListModes(); }
  DisplayMode DesktopMode() override { return inner->DesktopMode(); }
  bool SetMode(const DisplayMode& m) override { return Shown([&] { return inner->SetMode(m); }); }
  int MessageBox(const std::string& text, const std::string& title, BoxButtons, BoxIcon) override {
    boxes.push_back(title + "|" + text);
    return kAnswerOk;
  }
  bool OpenAudio(std::string& e) override { return inner->OpenAudio(e); }
  void CloseAudio() override { inner->CloseAudio(); }
  bool LoadSound(int n, const std::string& p) override { return inner->LoadSound(n, p); }
  bool ShareSound(int n, int s) override { return inner->ShareSound(n, s); }
  void UnloadSounds() override { inner->UnloadSounds(); }
  void PlaySound(int n, int v, int p, bool l) override { inner->PlaySound(n, v, p, l); }
  void StopSound(int n) override { inner->StopSound(n); }
  bool IsSoundPlaying(int n) override { return inner->IsSoundPlaying(n); }
};

std::string HudLine(const GameWindow& g, int line, int p) {
  const TextObject& o = g.gfx.textObjects[g.gfx.slotHud[line][p]];
  return o.visible ? o.text : "";
}

TEST(SdlPads, VirtualPadsPluggedInAndPulledOutWhileTheGameRuns) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ScratchFolder folder;
  folder.CopyData();
  // The four-pad set with player 1 in; the screen the dummy driver offers.
  std::string set = folder.Read("Configs/FourPads.Controls");
  const size_t mask = set.find(" 15 ");
  ASSERT_NE(mask, std::string::npos);
  set.replace(mask, 4, " 1 ");
  folder.Write("Configs/OnePad.Controls", set);
  folder.Write("resolution.txt", " 1024 \r\n 768 \r\n 32 \r\n1024 * 768 * 32\r\n");
  folder.Write("zarvo.ini", "OnePad.Controls\r\nDefault.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n 0 \r\n");

  // Device 0 from the start: a known pad, player 1's joystick 0.
  ASSERT_EQ(AttachSdlVirtualJoystick("Known Pad", 0, true), 0);
  constexpr int kStart = 6;  // SDL's Start of a known pad
  HookedPlatform platform;
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  std::map<int, std::string> seen;  // what the columns and players showed at chosen passes
  platform.beforePass = [&](int pass) {
    switch (pass) {
      case 30: SetSdlVirtualButton(0, kStart, true); break;
      case 33: SetSdlVirtualButton(0, kStart, false); break;
      case 60:
        seen[60] = std::to_string(g.players.players[0].joined != 0) + "|" + g.players.players[0].joyCaps.name;
        // A raw pad of twelve buttons and a hat: joystick 1, player 2's.
        AttachSdlVirtualJoystick("Plain Pad", 12, false, 1);
        break;
      case 90: seen[90] = HudLine(g, 1, 1) + "|" + HudLine(g, 2, 1); break;
      case 100: SetSdlVirtualButton(1, 11, true); break;
      case 103: SetSdlVirtualButton(1, 11, false); break;
      case 130:
        seen[130] = std::to_string(g.players.players[1].joined != 0);
        DetachSdlVirtualJoystick(1);
        break;
      case 160:
        seen[160] = HudLine(g, 1, 1) + "|" + std::to_string(g.players.players[1].padDisconnected != 0);
        AttachSdlVirtualJoystick("Plain Again", 12, false, 1);
        break;
      case 190:
        seen[190] = std::to_string(g.players.players[1].padDisconnected != 0) + "|" +
                    g.players.players[1].joyCaps.name + "|" + std::to_string(g.players.players[1].joyCaps.hatButtons);
        break;
    }
  };
  PlatformOptions options;
  options.windowed = true;
  std::string error;
  ASSERT_TRUE(platform.Open(options, error)) << error;
  g.platform = &platform;
  g.programFolder = folder.path.string();
  g.rng.fixedSeed = true;
  g.options.commandLine = "notest";
  g.options.frames = 200;
  RunGameProgram(g);
  platform.Close();
  DetachSdlVirtualJoystick(1);
  DetachSdlVirtualJoystick(0);

  ASSERT_GE(platform.pass, 190);
  EXPECT_TRUE(platform.boxes.empty()) << platform.boxes.front();
  EXPECT_EQ(seen[60], "1|Known Pad");
  EXPECT_EQ(seen[90], "PRESS BTN12 OR F2 TO JOIN|PLAIN PAD");
  EXPECT_EQ(seen[130], "1");
  EXPECT_EQ(seen[160], "CONTROLLER DISCONNECTED|1");
  EXPECT_EQ(seen[190], "0|Plain Again|4");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
