// The initials typed after a game of the session. Each player types on its own
// machine, with its own controls; the letters so far travel as that player's
// input, so every machine shows the same letters at the same frame and puts
// the same names in its table. The entry runs as frames of the session, so
// its picture is every machine's alike and the state hashes go on.
#include <algorithm>

#include "common/preferences.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/online/online.h"
#include "game/players/players.h"
#include "game/shell/shell.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int kKeyAltF4 = 115;

// What every machine shows of the entry: a line per player who types.
struct NamesScreen {
  int16_t heading = -1, hint = -1, clock = -1;
  int16_t label[kSessionPlayers] = {-1, -1, -1, -1};
  int16_t letters[kSessionPlayers][kInitialsLetters] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
  PlayerInput shown[kSessionPlayers];  // the letters on screen, and how many are done
  int shownSeconds = kInitialsSeconds;
};

void ShowNamesScreen(GameWindow& g, NamesScreen& n, uint8_t typers) {
  int count = 0, first = 0;
  for (int p = kSessionPlayers - 1; p >= 0; --p)
    if (typers & 1 << p) ++count, first = p;
  const std::string heading =
      count == 1 ? "PLAYER " + std::to_string(first + 1) + " - NEW HIGH SCORE" : "NEW HIGH SCORES";
  CreateTextObject(g, n.heading, heading, false, -1, false, 0.25f, 2.0f, 0, kWhite, 0);
  const float spacing = g.area.playWidth * 0.06f;
  const float centre = g.area.playCentreX;
  int row = 0;
  for (int p = 0; p < kSessionPlayers; ++p) {
    if (!(typers & 1 << p)) continue;
    const float y = 0.36f + 0.1f * static_cast<float>(row++);
    const PlayerInput& in = n.shown[p];
    if (count > 1)
      CreateTextObject(g, n.label[p], "P" + std::to_string(p + 1), true, centre - spacing * 3.0f, false, y, 4.0f, 0,
                       g.players.players[p].colour, 0);
    for (size_t i = 0; i < kInitialsLetters; ++i)
      CreateTextObject(g, n.letters[p][i], std::string(1, in.letters[i]), true,
                       centre + spacing * (static_cast<float>(i) - 1.5f) + spacing * 0.25f, false, y, 4.0f, 0,
                       kWhite, i == in.lettersDone ? 1 : 0);
  }
  const float below = 0.36f + 0.1f * static_cast<float>(count) + 0.02f;
  CreateTextObject(g, n.hint, "TURN: LETTER  THRUST/FIRE: NEXT", false, -1, false, below, 1.5f, 0, kWhite, 0);
  CreateTextObject(g, n.clock, std::to_string(kInitialsSeconds), false, -1, false, below + 0.08f, 1.5f, 0, kWhite, 0);
}

void RemoveNamesScreen(GameWindow& g, NamesScreen& n) {
  for (int16_t* slot : {&n.heading, &n.hint, &n.clock}) RemoveTextObject(g, *slot);
  for (int p = 0; p < kSessionPlayers; ++p) {
    RemoveTextObject(g, n.label[p]);
    for (int16_t slot : n.letters[p]) RemoveTextObject(g, slot);
  }
}

// Player p's letters as its machine sent them for this frame: what changed shows, and sounds.
void ShowLetters(GameWindow& g, NamesScreen& n, int p, const PlayerInput& in) {
  PlayerInput& shown = n.shown[p];
  for (size_t i = 0; i < kInitialsLetters; ++i)
    if (in.letters[i] != shown.letters[i]) {
      shown.letters[i] = in.letters[i];
      SetTextObjectText(g, n.letters[p][i], std::string(1, in.letters[i]));
      PlaySound(g, 4, g.area.playCentreX);
    }
  if (in.lettersDone == shown.lettersDone) return;
  for (size_t i = 0; i < kInitialsLetters; ++i) {
    TextObject& t = g.gfx.textObjects[n.letters[p][i]];
    const int16_t mode = i == in.lettersDone ? 1 : 0;
    if (t.colourMode != mode) t.colourMode = mode, t.redrawTimer = 51;
  }
  if (in.lettersDone > shown.lettersDone) PlaySound(g, 5, g.area.playCentreX);
  shown.lettersDone = in.lettersDone;
}

}  // namespace

std::array<std::string, kSessionPlayers> TypeNamesOnline(GameWindow& g, uint8_t entersHere) {
  OnlineState& o = g.online;
  const SessionSettings& s = o.settings;
  std::array<std::string, kSessionPlayers> names;
  if (!o.playing || !IsOnline(g)) return names;
  OnlineNames& n = o.names;
  n = OnlineNames{};
  n.on = true;
  n.entersHere = entersHere;
  // Each own player starts from the last initials typed on this machine.
  const std::string last = LastInitials(g);
  InitialsTyping typing[kSessionPlayers];
  int mouseSum[kSessionPlayers] = {};
  for (int own = 0; own < kSessionPlayers; ++own) {
    n.own[own].extra = InputExtra::Initials;
    std::copy(last.begin(), last.end(), n.own[own].letters);
    typing[own].name = last;
  }
  NamesScreen screen;
  KeyPresses keys;
  StartKeyPresses(g, keys);
  float elapsedMs = 0;
  bool done = false, typedHere = false;
  while (!done && !g.shell.abortGame) {
    AfterOnlineFrame(g);  // the frame before: the game's last, then the entry's
    ExchangeFrameInputs(g);
    if (!IsOnline(g) || !o.playing) break;  // the session ended
    const FrameInputs& in = FrameInputsNow(g);
    if (!n.decided) {
      // Once every machine's input is made for the entry, all know whose
      // scores enter some machine's table: those players type.
      bool all = true;
      uint8_t typers = 0;
      for (size_t m = 0; m < o.machines.size(); ++m) {
        if (!MachineInFrame(o, static_cast<int>(m))) continue;
        if (!in.have[m] || !(in.system[m] & kSystemNames)) all = false;
        typers = static_cast<uint8_t>(typers | (in.system[m] / kSystemEntersTable & 0xF));
      }
      if (all) {
        n.decided = true;
        for (int p = 0; p < kSessionPlayers; ++p) {
          const int m = s.owner[p];
          if (m < 0 || !MachineInFrame(o, m) || !(typers & 1 << p)) continue;
          const PlayerInput& theirs = in.player[m][s.localIndex[p]];
          if (theirs.extra != InputExtra::Initials) continue;
          n.typers = static_cast<uint8_t>(n.typers | 1 << p);
          screen.shown[p] = theirs;
          screen.shown[p].lettersDone = 0;
        }
        if (!n.typers) break;
        ShowNamesScreen(g, screen, n.typers);
      }
    } else {
      elapsedMs += static_cast<float>(o.stepMs);
      done = true;
      for (int p = 0; p < kSessionPlayers; ++p) {
        if (!(n.typers & 1 << p)) continue;
        const int m = s.owner[p];
        if (!MachineInFrame(o, m)) continue;  // its machine left: the letters as they stand
        const PlayerInput& theirs = in.player[m][s.localIndex[p]];
        if (in.have[m] && theirs.extra == InputExtra::Initials) ShowLetters(g, screen, p, theirs);
        if (screen.shown[p].lettersDone < kInitialsLetters) done = false;
      }
      const float left = static_cast<float>(kInitialsSeconds) * 1000 - elapsedMs;
      if (left <= 0) done = true;  // time is up: the letters as they stand
      const int seconds = std::max(0, static_cast<int>((left + 999) / 1000));
      if (seconds != screen.shownSeconds) SetTextObjectText(g, screen.clock, std::to_string(screen.shownSeconds = seconds));
    }
    // This machine's own players type for the input it sends next.
    if (n.decided) {
      const int64_t now = g.platform->Milliseconds();
      for (int p = 0; p < kSessionPlayers; ++p) {
        const int own = s.localIndex[p];
        if (s.owner[p] != o.self || own < 0 || !(n.typers & 1 << p)) continue;
        StepInitials(typing[own], ReadEntryControls(g, o.ownBindings[own], mouseSum[own]), now);
        std::copy(typing[own].name.begin(), typing[own].name.end(), n.own[own].letters);
        n.own[own].lettersDone = static_cast<uint8_t>(typing[own].at);
        typedHere = true;
      }
    }
    g.area.frameScale = std::min(static_cast<float>(o.stepMs), g.settings.style.frameTimeLimit);
    UpdateTextObjects(g);
    DoEvents(g);
    for (const KeyEvent& k : TakeKeyPresses(g, keys))
      if (k.key == kKeyAltF4 && (k.shift & kAltBit)) ShutDown(g);
  }
  EndKeyPresses(g, keys);
  RemoveNamesScreen(g, screen);
  for (int p = 0; p < kSessionPlayers; ++p)
    if (n.typers & 1 << p) names[p] = std::string(screen.shown[p].letters, kInitialsLetters);
  // The letters a player typed here are this machine's last initials.
  if (typedHere) {
    for (int p = 0; p < kSessionPlayers; ++p)
      if (s.owner[p] == o.self && (n.typers & 1 << p)) SetPreference(g.settings.prefs, "initials", names[p]);
    SavePreferencesFile(g);
  }
  n = OnlineNames{};
  return names;
}
