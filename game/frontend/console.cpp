// The console's prompt: one line typed at the bottom left, run when Enter ends it.
#include <algorithm>

#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int kKeyBackspace = 8, kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32, kKeyUp = 38, kKeyDown = 40;
constexpr int kKeySemicolon = 186, kKeyMinus = 189, kKeyPeriod = 190, kKeyQuestion = 191;
constexpr int kKeyOpenBracket = 219, kKeyCloseBracket = 221;
constexpr size_t kLongestAddress = 64;

// One key-down of the line's key set; true when it finishes the line.
// Only the key counts, never the shift state: Shift+1 types "1". An address
// also takes the colon (the semicolon key), the minus and square brackets.
bool EditLine(const TypedLine& how, std::string& line, size_t& choice, int key) {
  const bool room = !how.address || line.size() < kLongestAddress;
  if (key >= 'A' && key <= 'Z' && room) line += static_cast<char>(key);
  else if (key >= '0' && key <= '9' && room) line += static_cast<char>(key);
  else if (key == kKeySpace && !how.address) line += ' ';
  else if (key == kKeySpace && !how.firstWord.empty() && line == how.firstWord) line += ' ';
  else if (key == kKeyPeriod && room) line += '.';
  else if (key == kKeyQuestion && !how.address) line += '?';
  else if (how.address && room && key == kKeySemicolon) line += ':';
  else if (how.address && room && key == kKeyMinus) line += '-';
  else if (how.address && room && key == kKeyOpenBracket) line += '[';
  else if (how.address && room && key == kKeyCloseBracket) line += ']';
  else if (key == kKeyBackspace) {
    if (!line.empty()) line.pop_back();
  } else if (key == kKeyUp) {
    line = how.recalled;
  } else if (key == kKeyDown && !how.choices.empty()) {
    line = how.choices[choice++ % how.choices.size()];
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
// is lost between two passes. A key already held when the line opened (the
// key that opened it, or one held from the game) is not typed until released.
std::string ReadTypedLine(GameWindow& g, const TypedLine& how) {
  ShellState& s = g.shell;
  s.menuOpen = -1;
  const int16_t collectBefore = s.collectKeys;  // the menu collects its own keys around the console
  s.collectKeys = -1;
  // Keys typed in the same pass as the one that opened the line belong to it.
  s.collectedKeys.assign(s.pendingKeys.begin(), s.pendingKeys.end());
  s.pendingKeys.clear();
  uint8_t* keys = g.players.keyState;
  g.platform->GetKeyboardState(keys);
  bool heldBefore[256];
  for (int k = 0; k < 256; ++k) heldBefore[k] = (keys[k] & 0x80) != 0;

  int16_t prompt = -1;
  CreateTextObject(g, prompt, how.prompt, true, 0, false, 1.0f, 2.0f, 0, kWhite, 0);
  // A line asked for in the menu stands clear of the menu's help line below it.
  if (!how.heading.empty() && prompt >= 0) {
    const TextObject& p = g.gfx.textObjects[prompt];
    LayoutTextObject(g, prompt, how.prompt, true, true, 0, true, static_cast<float>(p.y - 2 * p.height), -1);
  }
  int16_t heading = -1;
  if (!how.heading.empty() && prompt >= 0) {
    CreateTextObject(g, heading, how.heading, true, 0, false, 1.0f, 1.5f, 0, kWhite, 1);
    const TextObject& h = g.gfx.textObjects[heading];
    LayoutTextObject(g, heading, how.heading, true, true, 0, true,
                     static_cast<float>(g.gfx.textObjects[prompt].y - h.height * 5 / 4), -1);
  }
  std::vector<int16_t> listed(how.listed.size(), -1);
  int16_t above = heading;
  for (size_t i = listed.size(); i-- > 0;) {  // upwards from the heading
    CreateTextObject(g, listed[i], how.listed[i], true, 0, false, 1.0f, 1.5f, 0, kWhite, 0);
    if (listed[i] < 0 || above < 0) continue;
    const TextObject& a = g.gfx.textObjects[above];
    LayoutTextObject(g, listed[i], how.listed[i], true, true, 0, true,
                     static_cast<float>(a.y - g.gfx.textObjects[listed[i]].height * 5 / 4), -1);
    above = listed[i];
  }
  std::string line;
  size_t choice = 0;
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
      if ((done = EditLine(how, line, choice, e.key))) break;
    }
    if ((keys[kKeyEscape] & 0x80) && !heldBefore[kKeyEscape]) {  // Escape held counts as well
      line.clear();
      done = true;
    }
    SetTextObjectText(g, prompt, how.prompt + line);
    const int64_t now = g.platform->Milliseconds();
    g.area.frameScale = std::min(static_cast<float>(now - last), g.settings.style.frameTimeLimit);
    last = now;
    UpdateTextObjects(g);
  }
  RemoveTextObject(g, prompt);
  RemoveTextObject(g, heading);
  for (int16_t& slot : listed) RemoveTextObject(g, slot);
  s.collectKeys = collectBefore;
  s.collectedKeys.clear();
  s.menuOpen = 0;
  s.resumed = -1;  // the time the line was open does not count for the game below
  return line;
}

void RunConsole(GameWindow& g) {
  TypedLine how;
  how.recalled = g.front.lastConsoleCommand;
  const std::string line = ReadTypedLine(g, how);
  if (!line.empty()) {
    g.front.lastConsoleCommand = line;
    ExecuteConsoleCommand(g, line);
  }
  g.shell.menuOpen = 0;
  g.shell.resumed = -1;
}
