// The console's prompt: one line typed at the bottom left, run when Enter ends it.
#include <algorithm>

#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int kKeyBackspace = 8, kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32, kKeyUp = 38;
constexpr int kKeyPeriod = 190, kKeyQuestion = 191;

// One key-down of the console's key set; true when it finishes the line.
// Only the key counts, never the shift state: Shift+1 types "1".
bool EditLine(GameWindow& g, std::string& line, int key) {
  if (key >= 'A' && key <= 'Z') line += static_cast<char>(key);
  else if (key >= '0' && key <= '9') line += static_cast<char>(key);
  else if (key == kKeySpace) line += ' ';
  else if (key == kKeyPeriod) line += '.';
  else if (key == kKeyQuestion) line += '?';
  else if (key == kKeyBackspace) {
    if (!line.empty()) line.pop_back();
  } else if (key == kKeyUp) {
    line = g.front.lastConsoleCommand;
  } else if (key == kKeyEnter) {
    return true;
  } else if (key == kKeyEscape) {
    line.clear();
    return true;
  }
  return false;
}

}  // namespace

// Keys come from the key-down events, in the order typed, so that no letter
// is lost between two passes. A key already held when the console opened (the
// key that opened it, or one held from the game) is not typed until released.
void RunConsole(GameWindow& g) {
  ShellState& s = g.shell;
  s.menuOpen = -1;
  const int16_t collectBefore = s.collectKeys;  // the menu collects its own keys around the console
  s.collectKeys = -1;
  // Keys typed in the same pass as the one that opened the console belong to it.
  s.collectedKeys.assign(s.pendingKeys.begin(), s.pendingKeys.end());
  s.pendingKeys.clear();
  uint8_t* keys = g.players.keyState;
  g.platform->GetKeyboardState(keys);
  bool heldBefore[256];
  for (int k = 0; k < 256; ++k) heldBefore[k] = (keys[k] & 0x80) != 0;

  int16_t prompt = -1;
  CreateTextObject(g, prompt, ">", true, 0, false, 1.0f, 2.0f, 0, kWhite, 0);
  std::string line;
  int64_t last = g.platform->Milliseconds();
  for (bool done = false; !done;) {
    DoEvents(g);
    g.platform->GetKeyboardState(keys);
    for (int k = 0; k < 256; ++k)
      if (!(keys[k] & 0x80)) heldBefore[k] = false;
    std::vector<KeyEvent> typed;
    typed.swap(s.collectedKeys);
    for (const KeyEvent& e : typed) {
      if (e.key > 0 && e.key < 256 && heldBefore[e.key]) continue;
      if ((done = EditLine(g, line, e.key))) break;
    }
    if ((keys[kKeyEscape] & 0x80) && !heldBefore[kKeyEscape]) {  // Escape held counts as well
      line.clear();
      done = true;
    }
    SetTextObjectText(g, prompt, ">" + line);
    const int64_t now = g.platform->Milliseconds();
    g.area.frameScale = std::min(static_cast<float>(now - last), g.settings.style.frameTimeLimit);
    last = now;
    UpdateTextObjects(g);
  }
  RemoveTextObject(g, prompt);
  s.collectKeys = collectBefore;
  s.collectedKeys.clear();
  if (!line.empty()) {
    g.front.lastConsoleCommand = line;
    ExecuteConsoleCommand(g, line);
  }
  s.menuOpen = 0;
  s.resumed = -1;  // the time the console was open does not count for the game below
}
