// Pending window events: one pass shows the canvas, reads input and hands each
// key-down event to the key handler, which may run a whole nested loop.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/online/online.h"
#include "game/shell/shell.h"

constexpr int32_t kPauseWhite = 0xFFFFFF;
const char* const kResumeText = "P, PAUSE OR START RESUMES";

void DoEvents(GameWindow& g) {
  bool open = g.platform->PumpEvents();
  ++g.shell.eventPasses;
  for (const KeyEvent& k : g.platform->TakeKeyEvents())
    if (g.shell.collectKeys)
      g.shell.collectedKeys.push_back(k);
    else
      g.shell.pendingKeys.push_back(k);
  if (!open) ShutDown(g);  // the window's close button counts as Alt+F4
  HandleJoystickChanges(g);
  if (g.platform->TakeSaveRequest()) SaveSettingsFiles(g);
  // Every pass answers the network, so a long load does not look like a machine
  // gone; a game frame has read it already, once.
  if (IsOnline(g) && !std::exchange(g.online.pumpedThisFrame, false)) PumpOnline(g, 0);
  // Online, --frames counts game frames: every machine ends after the same frame.
  const bool online = g.options.hostPort >= 0 || !g.options.joinAddress.empty() || IsOnline(g) || g.online.playing;
  if (g.options.frames > 0 && !online && g.shell.eventPasses >= g.options.frames) {
    // Said so that a scripted run can tell that it lasted to its limit.
    std::fprintf(stderr, "zarvo_V1: ended after %lld event passes (--frames)\n",
                 static_cast<long long>(g.shell.eventPasses));
    ShutDown(g);
  }
  // One key at a time from a shared queue: a key that starts a nested loop
  // leaves the keys after it to that loop's own event passes.
  while (!g.shell.pendingKeys.empty()) {
    KeyEvent k = g.shell.pendingKeys.front();
    g.shell.pendingKeys.pop_front();
    Form_KeyDown(g, k.key, k.shift);
  }
}

void WaitWhile(GameWindow& g, const int16_t& flag) {
  while (flag) DoEvents(g);
}

// The end of a frame of a running loop: pending events, then idling while the
// game is paused. Time spent paused, or with the exit question up, is not
// counted in the next frame.
// The players' pause: "PAUSED" and the keys that resume, the game standing
// still below until P, Pause or a joined pad's Start comes again. Everything
// that starts or ends it is input the recording holds, so a replay pauses at
// the same passes; the paused time is not counted for the frame after it.
static void RunPause(GameWindow& g, FrameTimer& t) {
  ShellState& s = g.shell;
  CreateTextObject(g, s.pausedSlot, "PAUSED", false, -1, false, -1, 4.0f, 0, kPauseWhite, 1);
  CreateTextObject(g, s.resumeSlot, kResumeText, false, -1, false, -1, 1.5f, 0, kPauseWhite, 0);
  PlaceTextBelow(g, s.pausedSlot, s.resumeSlot);
  const float frameScale = g.area.frameScale;
  int64_t last = g.platform->Milliseconds();
  while (s.playerPaused && !s.abortGame && s.gameRunning) {
    s.paused = -1;
    if (g.online.playing) {
      // Online the pause is frames of the session as well: the frame that
      // paused ends here, every machine's input still comes each frame, a
      // machine's pause key ends the pause at a frame agreed by all, and the
      // texts move by the host's step. The frame that goes on ends in the game's loop.
      AfterOnlineFrame(g);
      ExchangeFrameInputs(g);
      if (!IsOnline(g)) break;  // the session ended
      ApplyPausedFrameInputs(g);
      g.area.frameScale = std::min(static_cast<float>(g.online.stepMs), g.settings.style.frameTimeLimit);
    } else {
      const int64_t now = g.platform->Milliseconds();
      // Real time for the texts' colours; the game's own frame time is kept.
      g.area.frameScale = std::min(static_cast<float>(now - last), g.settings.style.frameTimeLimit);
      last = now;
    }
    UpdateTextObjects(g);
    DoEvents(g);
    PollPadButtons(g);  // a pad's Start resumes
  }
  g.area.frameScale = frameScale;
  RemoveTextObject(g, s.pausedSlot);
  RemoveTextObject(g, s.resumeSlot);
  s.pausedSlot = s.resumeSlot = -1;
  s.playerPaused = 0;
  s.paused = 0;
  HoldFrameTimer(g, t);
}

void TogglePause(GameWindow& g) {
  ShellState& s = g.shell;
  if (!s.gameRunning) return;
  // Online the key is an input: every machine pauses, or goes on, at the same frame.
  if (IsOnline(g)) {
    if (g.online.playing) NotePauseKey(g);
    return;
  }
  s.playerPaused = s.playerPaused ? 0 : -1;
}

void DoFrameEvents(GameWindow& g, FrameTimer& t) {
  ShellState& s = g.shell;
  DoEvents(g);
  // Losing the focus (another window came up) stands the game; only the
  // change counts, so a window that never had the focus plays on.
  PollPadButtons(g);
  const int16_t focus = g.platform->IsForeground() ? -1 : 0;
  if (s.gameRunning && s.hadFocus && !focus && s.pauseOnFocusLoss && !IsOnline(g)) s.playerPaused = -1;
  s.hadFocus = focus;
  if (s.playerPaused) RunPause(g, t);
  if (s.resumed) {
    s.resumed = 0;
    HoldFrameTimer(g, t);
  }
  while (s.paused) {
    DoEvents(g);
    if (g.platform->IsForeground())
      g.platform->KeepWindowOnTop();
    else
      g.platform->DropWindowToBottom();
    HoldFrameTimer(g, t);
  }
}
