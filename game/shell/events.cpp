// Pending window events: one pass shows the canvas, reads input and hands each
// key-down event to the key handler, which may run a whole nested loop.
#include <cstdio>

#include "game/online/online.h"
#include "game/shell/shell.h"

void DoEvents(GameWindow& g) {
  bool open = g.platform->PumpEvents();
  ++g.shell.eventPasses;
  for (const KeyEvent& k : g.platform->TakeKeyEvents())
    if (g.shell.collectKeys)
      g.shell.collectedKeys.push_back(k);
    else
      g.shell.pendingKeys.push_back(k);
  if (!open) ShutDown(g);  // the window's close button counts as Alt+F4
  if (g.platform->TakeSaveRequest()) SaveSettingsFiles(g);
  // Every pass answers the network, so a long load does not look like a machine gone.
  if (IsOnline(g)) PumpOnline(g, 0);
  // Online, --frames counts game frames: every machine ends after the same frame.
  const bool online = g.options.hostPort >= 0 || !g.options.joinAddress.empty();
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
void DoFrameEvents(GameWindow& g, FrameTimer& t) {
  ShellState& s = g.shell;
  DoEvents(g);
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
