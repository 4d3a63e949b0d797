// The title screen and its attract loop.
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"

void ShowTitleScreen(GameWindow& g) {
  ClearCanvas(g.platform->canvas);
  while (!g.shell.gameInitialised) DoEvents(g);
  g.shell.titleShown = -1;
  g.shell.gameRunning = 0;
  DoEvents(g);
  DoEvents(g);
  g.shell.paused = 0;
  ScatterStars(g);
  g.platform->SetWindowOffset(0, 0);
  WaitWhile(g, g.shell.loadingAssets);
  RunAttractLoop(g);
}

void RunAttractLoop(GameWindow& g) {
  FrameTimer t;
  StartFrameTimer(g, t);
  for (;;) {
    TickFrameTimer(g, t, 100.0f);
    TwinkleStars(g);
    if (!g.settings.style.wrapEdges) DrawBorder(g);
    UpdateTextObjects(g);
    DoEvents(g);
    while (g.shell.paused) {
      DoEvents(g);
      if (g.platform->IsForeground())
        g.platform->KeepWindowOnTop();
      else
        g.platform->DropWindowToBottom();
      HoldFrameTimer(g, t);
    }
    if (g.shell.abortGame || g.shell.quitting) break;
    EndFrame(t);
  }
}
