// Three letters for the high-score table, typed with the player's own
// controls as in arcades: turning changes the letter, thrust or fire moves on.
#include <algorithm>

#include "common/preferences.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/shell/shell.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int kKeyAltF4 = 115;
// A held turn steps once, again after 400 ms, then every 150 ms while it stays down; StepInitials
// picks between the two.
constexpr int kFirstRepeatMs = 400, kRepeatMs = 150;
// The mouse's sideways counts add up to this many either way before one letter turns; the sum then
// starts again from zero.
constexpr int kMouseStep = 40;  // mouse counts that turn one letter

// A mask of 0 means no binding and is never held; otherwise every bit of the mask must be down at
// once.
bool MaskHeld(uint32_t buttons, int32_t mask) { return mask != 0 && (static_cast<int32_t>(buttons) & mask) == mask; }

}  // namespace

// Joystick and mouse have their own branches and any other control type is read as the keyboard; a
// joystick that cannot be read gives no input at all, and mouseSum carries the mouse's partial
// movement from one call to the next.
EntryControls ReadEntryControls(GameWindow& g, const Player& pl, int& mouseSum) {
  EntryControls c;
  if (pl.controlType == kControlJoystick) {
    JoystickState st;
    if (!g.platform->GetJoystickState(pl.joystickId, st)) return c;
    const int64_t x = st.axis[0];
    // The dead zone is never under 4096 either side of the centre: with a centre of 32768 and a
    // dead zone of 1000, left means below 28672.
    c.left = x < pl.joyCentreX - std::max<int64_t>(pl.deadZone, 4096);
    c.right = x > pl.joyCentreX + std::max<int64_t>(pl.deadZone, 4096);
    c.next = MaskHeld(st.buttons, pl.keyFire1) || MaskHeld(st.buttons, pl.keyFire2) ||
             MaskHeld(st.buttons, pl.thrustButtons);
    return c;
  }
  if (pl.controlType == kControlMouse) {
    int dx = 0, dy = 0, buttons = 0;
    g.platform->ReadMouse(dx, dy, buttons);
    // The clamp lets movement beyond one step go: dx of 25 twice gives 25, then 50 clamped to 40,
    // which turns right and resets the sum, so the extra 10 is lost.
    mouseSum = std::clamp(mouseSum + dx, -kMouseStep, kMouseStep);
    c.left = mouseSum <= -kMouseStep;
    c.right = mouseSum >= kMouseStep;
    if (c.left || c.right) mouseSum = 0;
    c.next = buttons != 0;
    return c;
  }
  uint8_t keys[256];
  g.platform->GetKeyboardState(keys);
  // Codes outside 1 to 255 are never down; a key is down when the high bit of its state byte is
  // set.
  auto down = [&](int code) { return code > 0 && code <= 255 && (keys[code] & 0x80) != 0; };
  c.left = down(pl.keyLeft);
  c.right = down(pl.keyRight);
  c.next = down(pl.keyThrust) || down(pl.keyFire1) || down(pl.keyFire2);
  return c;
}

// Wraps round the alphabet: 'A' with step -1 gives (0 - 1 + 26) % 26 = 25, so 'Z'.
char SteppedLetter(char letter, int step) {
  const int i = (letter - 'A' + step + 26) % 26;
  return static_cast<char>('A' + i);
}

InitialsStep StepInitials(InitialsTyping& t, const EntryControls& c, int64_t now) {
  InitialsStep r;
  // All letters are done: nothing steps any more.
  if (t.at >= kNameLength) return r;
  if (!t.fresh) {
    // A control already held when the entry opens (the fire button of the
    // last shot) counts only once it has been let go.
    t.fresh = !c.left && !c.right && !c.next;
    t.was = c;
    return r;
  }
  if (c.left && (!t.was.left || now >= t.nextRepeat)) r.step = -1;
  // Checked after left, so with both held right wins.
  if (c.right && (!t.was.right || now >= t.nextRepeat)) r.step = 1;
  if (r.step) {
    // A fresh press waits 400 ms before repeating, a held one 150 ms: left pressed at 1000 steps
    // and sets 1400; still held at 1400 it steps again and sets 1550.
    t.nextRepeat = now + ((c.left && t.was.left) || (c.right && t.was.right) ? kRepeatMs : kFirstRepeatMs);
    t.name[t.at] = SteppedLetter(t.name[t.at], r.step);
  }
  // Only a new press moves on, so holding fire does not run through all the letters.
  if (c.next && !t.was.next) {
    r.movedOn = true;
    ++t.at;
  }
  t.was = c;
  return r;
}

std::string LastInitials(const GameWindow& g) {
  std::string last = PreferenceText(g.settings.prefs, "initials", "");
  // A stored preference that is not exactly kNameLength letters A to Z starts the entry from
  // "AAA".
  if (last.size() != kNameLength || !IsHighScoreName(last)) return "AAA";
  return last;
}

// Runs until every letter is moved past, the game is aborted or the time runs out, and returns the
// letters as they stand; they are also saved as the next entry's starting letters.
std::string EnterInitials(GameWindow& g, int p) {
  ShellState& s = g.shell;
  std::string name = LastInitials(g);
  int16_t heading = -1, hint = -1, clock = -1;
  int16_t letters[kNameLength] = {-1, -1, -1};
  CreateTextObject(g, heading, "PLAYER " + std::to_string(p + 1) + " - NEW HIGH SCORE", false, -1, false, 0.3f, 2.0f,
                   0, kWhite, 0);
  const float spacing = g.area.playWidth * 0.06f;
  // The offsets i - 1.5 give -1.5, -0.5 and 0.5 spacings, moved a quarter spacing right; only the
  // first letter starts highlighted.
  for (size_t i = 0; i < kNameLength; ++i)
    CreateTextObject(g, letters[i], std::string(1, name[i]), true,
                     g.area.playCentreX + spacing * (static_cast<float>(i) - 1.5f) + spacing * 0.25f, false, 0.45f,
                     5.0f, 0, kWhite, i == 0 ? 1 : 0);
  CreateTextObject(g, hint, "TURN: LETTER  THRUST/FIRE: NEXT", false, -1, false, 0.65f, 1.5f, 0, kWhite, 0);
  CreateTextObject(g, clock, std::to_string(kInitialsSeconds), false, -1, false, 0.75f, 1.5f, 0, kWhite, 0);

  // The game's keys stay with the loop: Space must not start a game meanwhile.
  KeyPresses keys;
  StartKeyPresses(g, keys);
  const int64_t start = g.platform->Milliseconds();
  int64_t last = start;
  InitialsTyping typing;
  typing.name = name;
  int mouseSum = 0;
  int shownSeconds = kInitialsSeconds;
  while (typing.at < kNameLength && !s.abortGame) {
    DoEvents(g);
    for (const KeyEvent& k : TakeKeyPresses(g, keys))
      if (k.key == kKeyAltF4 && (k.shift & kAltBit)) ShutDown(g);
    const int64_t now = g.platform->Milliseconds();
    g.area.frameScale = std::min(static_cast<float>(now - last), g.settings.style.frameTimeLimit);
    last = now;
    const int64_t left = kInitialsSeconds * 1000LL - (now - start);
    if (left <= 0) break;  // time is up: the letters as they stand
    // Rounded up: 1001 ms left shows 2, 1000 ms shows 1.
    const int seconds = static_cast<int>((left + 999) / 1000);
    if (seconds != shownSeconds) SetTextObjectText(g, clock, std::to_string(shownSeconds = seconds));
    // Kept before the step, which may advance typing.at past the letter that changed.
    const size_t at = typing.at;
    const InitialsStep step = StepInitials(typing, ReadEntryControls(g, g.players.players[p], mouseSum), now);
    if (step.step) {
      SetTextObjectText(g, letters[at], std::string(1, typing.name[at]));
      PlaySound(g, 4, g.area.playCentreX);
    }
    if (step.movedOn) {
      TextObject& done = g.gfx.textObjects[letters[at]];
      done.colourMode = 0;
      // The letter just finished loses its highlight and the next one gains it; the timer makes
      // the new colour show.
      done.redrawTimer = 51;
      PlaySound(g, 5, g.area.playCentreX);
      if (typing.at < kNameLength) {
        g.gfx.textObjects[letters[typing.at]].colourMode = 1;
        g.gfx.textObjects[letters[typing.at]].redrawTimer = 51;
      }
    }
    UpdateTextObjects(g);
  }
  name = typing.name;
  EndKeyPresses(g, keys);
  for (int16_t slot : {heading, hint, clock, letters[0], letters[1], letters[2]}) RemoveTextObject(g, slot);
  SetPreference(g.settings.prefs, "initials", name);
  SavePreferencesFile(g);
  return name;
}
