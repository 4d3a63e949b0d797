// Keys that are not ship controls: start, menu, the exit question, joining, console, Alt+F4.
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/online/online.h"
#include "game/players/players.h"
#include "game/shell/shell.h"

constexpr int kKeyShift = 16, kKeyControl = 17, kKeyAlt = 18;
constexpr int kKeyPause = 19, kKeyH = 72, kKeyP = 80;
constexpr int kKeyEscape = 27, kKeySpace = 32, kKeyN = 78, kKeyF1 = 112, kKeyF4 = 115, kKeyGrave = 192;

// The question hides the game-over text, slot 20 (the title's prompt or the
// game's clock) and the logo; answering No shows again exactly those that were
// shown, so a timed game keeps its countdown on screen.
static void HideTitleTexts(GameWindow& g) {
  const int16_t slots[3] = {g.gfx.slotGameOver, g.gfx.slotClock, g.gfx.slotLogo};
  for (int i = 0; i < 3; ++i) {
    g.shell.hiddenByQuestion[i] = g.gfx.textObjects[slots[i]].visible;
    g.gfx.textObjects[slots[i]].visible = 0;
  }
}

static void RestoreTitleTexts(GameWindow& g) {
  const int16_t slots[3] = {g.gfx.slotGameOver, g.gfx.slotClock, g.gfx.slotLogo};
  for (int i = 0; i < 3; ++i) g.gfx.textObjects[slots[i]].visible = g.shell.hiddenByQuestion[i];
}

static void AskToExit(GameWindow& g) {
  ShellState& s = g.shell;
  s.exitQuestionShown = -1;
  if (s.gameRunning) s.paused = -1;
  CreateTextObject(g, g.shell.questionSlot, "Exit zarvo?", false, -1, false, -1, 3.0f, 0, 0xFFFFFF, 1);
  CreateTextObject(g, g.shell.answerSlot, "(Y/N)", false, -1, false, -1, 3.0f, 0, 0xFFFFFF, 1);
  PlaceTextBelow(g, g.shell.questionSlot, g.shell.answerSlot);
  HideTitleTexts(g);
  s.questionAnswered = 0;
  RunTextLoop(g);
}

void RunTextLoop(GameWindow& g) {
  FrameTimer t;
  StartFrameTimer(g, t);
  while (!g.shell.questionAnswered) {
    TickFrameTimer(g, t, g.settings.style.frameTimeLimit);
    UpdateTextObjects(g);
    DoEvents(g);
    EndFrame(t);
  }
}

void Form_KeyDown(GameWindow& g, int key, int shift) {
  ShellState& s = g.shell;
  if (s.loadingAssets || s.menuOpen) return;
  if (key == kKeyF4 && (shift & kAltBit)) ShutDown(g);
  if (g.race.choosingTrack) return;  // the track choice reads the keyboard itself
  if (!s.exitQuestionShown && IsOnline(g)) {
    // Online the game runs on every machine: Escape opens the menu in a game
    // and leaves the session on the title, the function keys and the pause
    // key are this machine's input, and there is no console.
    if (key == kKeyEscape && s.gameRunning) {
      // Volume and leaving the session only; the game waits on every machine meanwhile.
      s.menuOpen = -1;
      ShowGameMenu(g);
      s.menuOpen = 0;
      g.online.lastClock = -1;  // the host's next step is not the time the menu was open
    } else if (key == kKeyEscape) {
      LeaveOnlineSession(g);
    } else if (s.gameRunning && (key == kKeyP || key == kKeyPause)) {
      TogglePause(g);
    } else if (s.gameRunning && !s.playerPaused && key >= kKeyF1 && key <= kKeyF4) {
      NoteLocalToggle(g, key - kKeyF1);
    } else if (!s.gameRunning && key == kKeySpace && g.online.role == OnlineState::Host) {
      s.startRequested = -1;
    }
    return;
  }
  if (!s.exitQuestionShown) {
    if (key == kKeyEscape) {
      s.menuOpen = -1;
      bool quit = ShowGameMenu(g);
      s.menuOpen = 0;
      if (quit) AskToExit(g);
      return;
    }
    if (s.gameRunning) {
      if (key == kKeyP || key == kKeyPause) {
        TogglePause(g);
        return;
      }
      if (s.playerPaused) return;  // nobody joins, leaves or types while the game stands
      if (key == kKeyGrave) RunConsole(g);
      if (key >= kKeyF1 && key <= kKeyF4) TogglePlayer(g, key - kKeyF1);
    } else if (key == kKeySpace) {
      s.startRequested = -1;  // the attract loop ends and the game starts
    } else if (key == kKeyH && s.titleShown) {
      ToggleKeysPanel(g);
    }
    return;
  }
  // Shift, Ctrl or Alt alone is no answer: Alt+Enter (full screen) or Alt+F4
  // starts with one of them.
  if (key == kKeyShift || key == kKeyControl || key == kKeyAlt) return;
  if (key == kKeyN || key == kKeyEscape) {
    RemoveTextObject(g, g.shell.questionSlot);
    RemoveTextObject(g, g.shell.answerSlot);
    g.shell.questionSlot = g.shell.answerSlot = -1;
    s.exitQuestionShown = 0;
    if (s.gameRunning) s.paused = 0;
    RestoreTitleTexts(g);
    s.questionAnswered = -1;
    s.resumed = -1;  // the loop below must not count the time the question was up
    return;
  }
  s.questionAnswered = -1;
  ShutDown(g);
}
