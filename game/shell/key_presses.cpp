// Keys of a loop that reads them itself (the menu, the track choice): taken
// from the key-down events, so that a press shorter than one pass still counts,
// once, and a key held down repeats at the loop's own pace.
#include "game/shell/shell.h"

void StartKeyPresses(GameWindow& g, KeyPresses& k) {
  ShellState& s = g.shell;
  k.collectBefore = s.collectKeys;
  s.collectKeys = -1;
  uint8_t* keys = g.players.keyState;
  g.platform->GetKeyboardState(keys);
  // A key already down (the one that opened the loop) neither counts nor
  // repeats until it has been let go.
  for (int c = 0; c < 256; ++c) k.wasDown[c] = k.blocked[c] = (keys[c] & 0x80) != 0;
}

std::vector<KeyEvent> TakeKeyPresses(GameWindow& g, KeyPresses& k) {
  ShellState& s = g.shell;
  uint8_t* keys = g.players.keyState;
  g.platform->GetKeyboardState(keys);
  const int64_t now = g.platform->Milliseconds();
  auto taken = [&](int code) {
    for (int c : k.keys)
      if (c == code) return true;
    return false;
  };
  std::vector<KeyEvent> out;
  std::vector<KeyEvent> events;
  events.swap(s.collectedKeys);
  for (const KeyEvent& e : events) {
    if (e.key <= 0 || e.key > 255) continue;
    // Alt+F4 still ends the program while the loop runs.
    if (e.key == 115 && (e.shift & kAltBit)) {
      out.push_back(e);
      continue;
    }
    // A key seen down at the previous pass is held: its events are the
    // system's auto-repeat, which the loop's own repeat replaces.
    if (!taken(e.key) || k.wasDown[e.key]) continue;
    k.blocked[e.key] = false;
    k.nextRepeat[e.key] = now + k.firstRepeatMs;
    out.push_back(e);
  }
  for (int c : k.keys) {
    const bool down = (keys[c] & 0x80) != 0;
    if (!down) k.blocked[c] = false;
    if (down && k.wasDown[c] && !k.blocked[c] && now >= k.nextRepeat[c]) {
      k.nextRepeat[c] = now + k.repeatMs;
      out.push_back({c, 0});
    }
  }
  for (int c = 0; c < 256; ++c) k.wasDown[c] = (keys[c] & 0x80) != 0;
  return out;
}

void EndKeyPresses(GameWindow& g, KeyPresses& k) {
  g.shell.collectKeys = k.collectBefore;
  g.shell.collectedKeys.clear();
}
