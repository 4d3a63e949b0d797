// The display-mode choice of the first start: each mode shown with a test
// pattern, largest first, until the player takes one.
#include "common/rounding.h"
#include "game/shell/shell.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGreen = 255 << 8;
constexpr int kTestMs = 1500;

// A 2-pixel pen: the outline and the one just inside it.
void Rectangle(Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (int inset = 0; inset < 2; ++inset) {
    const int32_t l = left + inset, t = top + inset, r = right - inset, b = bottom - inset;
    CanvasPoint corners[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    Polyline(c, corners, 5);
  }
}

}  // namespace

void DrawSquares(GameWindow& g) {
  Canvas& c = g.platform->canvas;
  ClearCanvas(c);
  const int32_t w = c.width, h = c.height;
  SetPenColour(c, kWhite);
  Rectangle(c, 1, 1, w - 1, h - 1);
  SetPenColour(c, kGreen);
  for (int i = 1; i <= 5; ++i) {
    const int32_t x = RoundHalfEven(w / 8.0 * i), y = RoundHalfEven(h / 8.0 * i);
    Rectangle(c, x, y, w - x, h - y);
  }
  g.platform->KeepWindowOnTop();
  // Shows the canvas; no key reaches the game, nothing of it exists yet.
  g.platform->PumpEvents();
  g.platform->TakeKeyEvents();
}

void ChangeRes(GameWindow& g, int32_t width, int32_t height, int32_t bits) {
  if (!g.platform->SetMode({width, height, bits}))
    ShowMessageBox(g, "Mode not supported", "Error", BoxButtons::Ok, BoxIcon::Error);
}

bool GetUserResNow(GameWindow& g) {
  const DisplayMode d = g.platform->DesktopMode();
  const ModeEntry desktop{d.width, d.height, d.bits, ModeText(d.width, d.height, d.bits)};
  // One entry per mode text; consecutive repeats (other refresh rates) once.
  std::vector<ModeEntry> candidates;
  for (const ModeEntry& m : CommonDisplayModes(d))
    if (candidates.empty() || candidates.back().text != m.text) candidates.push_back(m);
  int selected = static_cast<int>(candidates.size()) - 1;

  ShowMessageBox(g,
                 "zarvo will now attempt to determine the best display mode.\n"
                 "You should see a white border around the edge of the screen, with smaller squares inside.",
                 "zarvo", BoxButtons::Ok, BoxIcon::Information);
  for (;;) {
    const ModeEntry& mode = candidates[selected];
    ChangeRes(g, mode.width, mode.height, mode.bits);
    DrawSquares(g);
    g.platform->Sleep(kTestMs);
    ClearCanvas(g.platform->canvas);
    ChangeRes(g, desktop.width, desktop.height, desktop.bits);
    const int answer = ShowMessageBox(g, "Mode: " + mode.text + "\nDo you want to use this resolution?", "zarvo",
                                      BoxButtons::YesNoCancel, BoxIcon::Question);
    if (answer == kAnswerYes) {
      WriteResolutionFile(g, mode);
      return true;
    }
    if (answer != kAnswerNo) return false;  // Cancel
    if (--selected < 0) {
      WriteResolutionFile(g, desktop);
      return true;
    }
  }
}
