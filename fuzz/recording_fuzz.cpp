// Fuzz target: recordings (--replay). The reader, then a short replay of what it
// accepted: every answer the game can ask for, the network's too, served from
// the parsed passes.
#include <string>

#include "fuzz/fuzz_harness.h"
#include "platform/headless/headless_platform.h"
#include "platform/record/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Recording rec;
  std::string error;
  if (!ParseRecording(std::string(reinterpret_cast<const char*>(data), size), "fuzz.zrec", rec, error)) return 0;
  // Small canvases only: the replay's canvas takes the recorded size.
  if (static_cast<int64_t>(rec.header.canvasWidth) * rec.header.canvasHeight > 1 << 20) return 0;
  auto replay = CreateReplayPlatform(std::make_unique<HeadlessPlatform>(), rec, false);
  if (!replay->Open(PlatformOptions{}, error)) return 0;
  auto net = replay->WrapNetwork(nullptr);
  for (int pass = 0; pass < 64 && pass <= rec.passes; ++pass) {
    replay->Milliseconds();
    uint8_t keys[256];
    replay->GetKeyboardState(keys);
    int dx, dy, buttons;
    replay->ReadMouse(dx, dy, buttons);
    replay->TakeKeyEvents();
    replay->IsForeground();
    for (int j = -1; j <= replay->JoystickCount(); ++j) {
      JoystickCaps caps;
      JoystickState state;
      replay->GetJoystickCaps(j, caps);
      replay->GetJoystickState(j, state);
    }
    for (int poll = 0; poll < 4; ++poll) net->Poll(0);
    switch (pass % 9) {
      case 0: replay->MessageBox("text", "title", BoxButtons::YesNo, BoxIcon::Question); break;
      case 1: replay->ListModes(), replay->DesktopMode(); break;
      case 2: replay->SetMode({640, 480, 32}); break;
      case 3: replay->RefreshJoysticks(); break;
      case 4: replay->OpenAudio(error); break;
      case 5: replay->LoadSound(1, "none.wav"), replay->ShareSound(2, 1); break;
      case 6: net->Host(0, error), net->BoundPort(); break;
      case 7: net->Connect("host", 1, error), net->RoundTripMs(0), net->RoundTripSpreadMs(0); break;
      case 8: net->Send(0, {1}), net->Drop(0), net->Close(); break;
    }
    replay->PumpEvents();
  }
  return 0;
}
