// The in-game menu: opening over the title or a running game, its key loop, and
// closing, which re-initialises the game when the play area or assets changed.
#include <algorithm>
#include <cctype>

#include "common/paths.h"
#include "common/text_fields.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/online/online.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

namespace {

constexpr int32_t kSilver = 192 | 192 << 8 | 192 << 16;
constexpr int32_t kGreen = 255 << 8;
constexpr float kRowSize[kMenuRows] = {2.5f, 2.5f, 2.5f,
                                       2.5f, 2.5f,  // HOST GAME, JOIN GAME
                                       2.5f, 2.5f,
                                       2.5f,  // Keys
                                       2.5f, 2.0f, 2.0f};
// Fractions of the play-area height; they matter only when the text above is missing.
constexpr float kRowStart[kMenuRows] = {0.15f, 0.45f, 0.30f,
                                        0.35f, 0.40f,  // HOST GAME, JOIN GAME
                                        0.60f, 0.60f,
                                        0.70f,  // Keys
                                        0.75f, 0.75f, 0.75f};
constexpr int kKeyEnter = 13, kKeyEscape = 27, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int kKeyF4 = 115;
constexpr int64_t kLongestOnlineMenuMs = 8000;  // the others end a session after 10 s without input

// The title texts the menu covers, and whether each was shown when it opened.
constexpr int kCovered = 5;
struct CoveredTexts {
  int16_t slots[kCovered];
  int16_t wasVisible[kCovered] = {};
};

CoveredTexts CoverTitleTexts(GameWindow& g) {
  Graphics& x = g.gfx;
  CoveredTexts c{{x.slotMotd, x.slotCredit, x.slotGameOver, x.slotClock, g.front.keysHintSlot}};
  for (int i = 0; i < kCovered; ++i) {
    if (c.slots[i] < 0) continue;
    TextObject& t = x.textObjects[c.slots[i]];
    c.wasVisible[i] = t.inUse && t.visible ? -1 : 0;
    // During a game slot 20 is the clock, which stays.
    if (c.slots[i] == x.slotClock && g.shell.gameRunning) continue;
    t.visible = 0;
    // Erased now, so that the canvas kept under the menu does not hold it.
    if (t.drawn) EraseTextObject(g, t);
  }
  return c;
}

// The prompt comes back, and the title's lines when no game runs; a text that
// was not shown before stays hidden (a game's clock hidden by the exit question).
void UncoverTitleTexts(GameWindow& g, const CoveredTexts& c) {
  for (int i = 0; i < kCovered; ++i) {
    int16_t slot = c.slots[i];
    if (slot < 0 || slot == g.gfx.slotGameOver) continue;  // the attract loop blinks "GAME OVER"
    bool titleLine = slot == g.gfx.slotMotd || slot == g.gfx.slotCredit || slot == g.front.keysHintSlot;
    if (titleLine && g.shell.gameRunning) continue;
    if (c.wasVisible[i]) g.gfx.textObjects[slot].visible = -1;
  }
}

// The canvas under the rows, kept while the menu is open and put back as it
// was when it closes: the game below erases by drawing in black what it drew,
// so the menu's own text must not leave holes in it, nor the darkening stay.
struct Backdrop {
  CanvasRect rect;
  int canvasWidth = 0, canvasHeight = 0;
  std::vector<uint32_t> saved;
};

// A quarter of each colour: the game stays visible but its lines no longer
// compete with the text.
uint32_t Darkened(uint32_t rgb) { return (rgb >> 2) & 0x3F3F3F; }

Backdrop DarkenBehindRows(GameWindow& g, const GameMenu& m) {
  Canvas& c = g.platform->canvas;
  Backdrop b;
  b.canvasWidth = c.width;
  b.canvasHeight = c.height;
  int top = c.height, bottom = 0;
  for (int16_t slot : m.rows) {
    if (slot < 0) continue;
    const TextObject& t = g.gfx.textObjects[slot];
    top = std::min(top, t.y);
    bottom = std::max(bottom, t.y + t.height);
  }
  if (top >= bottom) return b;
  const int margin = std::max(4, (bottom - top) / 12);
  const int left = std::max(0, static_cast<int>(g.area.playLeft + g.area.playWidth * 0.02f));
  const int right = std::min(c.width, static_cast<int>(g.area.playRight - g.area.playWidth * 0.02f));
  top = std::max(0, top - margin);
  bottom = std::min(c.height, bottom + margin);
  if (left >= right || top >= bottom) return b;
  b.rect = {left, top, right - left, bottom - top};
  b.saved.resize(static_cast<size_t>(b.rect.w) * static_cast<size_t>(b.rect.h));
  for (int y = 0; y < b.rect.h; ++y) {
    uint32_t* row = &c.pixels[static_cast<size_t>(top + y) * static_cast<size_t>(c.width) + static_cast<size_t>(left)];
    std::copy(row, row + b.rect.w, &b.saved[static_cast<size_t>(y) * static_cast<size_t>(b.rect.w)]);
    for (int x = 0; x < b.rect.w; ++x) row[x] = Darkened(row[x]);
  }
  MarkCanvasDirty(c, left, top, right - 1, bottom - 1);
  return b;
}

// After the menu's texts were erased; a canvas of another size (a new display
// mode) has nothing to put back.
void RestoreBackdrop(GameWindow& g, const Backdrop& b) {
  Canvas& c = g.platform->canvas;
  if (b.saved.empty() || c.width != b.canvasWidth || c.height != b.canvasHeight) return;
  for (int y = 0; y < b.rect.h; ++y)
    std::copy(&b.saved[static_cast<size_t>(y) * static_cast<size_t>(b.rect.w)],
              &b.saved[static_cast<size_t>(y + 1) * static_cast<size_t>(b.rect.w)],
              &c.pixels[static_cast<size_t>(b.rect.y + y) * static_cast<size_t>(c.width) + static_cast<size_t>(b.rect.x)]);
  MarkCanvasDirty(c, b.rect.x, b.rect.y, b.rect.x + b.rect.w - 1, b.rect.y + b.rect.h - 1);
}

void CreateMenuRows(GameWindow& g, GameMenu& m) {
  Graphics& x = g.gfx;
  int16_t above = x.textObjects[x.slotMotd].inUse ? x.slotMotd : -1;
  for (int r = 0; r < kMenuRows; ++r) {
    if (!MenuRowOffered(g, r)) continue;
    CreateTextObject(g, m.rows[r], MenuRowText(g, m, r), false, -1, false, kRowStart[r], kRowSize[r], 0, kSilver,
                     r == m.menuRow ? 1 : 0);
    if (above >= 0) PlaceTextBelow(g, above, m.rows[r]);
    above = m.rows[r];
  }
}

// The Keys row: the rows make room for the keys panel until the next key.
void ShowMenuKeys(GameWindow& g, GameMenu& m) {
  for (int16_t& slot : m.rows) {
    RemoveTextObject(g, slot);
    slot = -1;
  }
  ShowKeysPanel(g, g.front.keysPanel);
}

void HideMenuKeys(GameWindow& g, GameMenu& m) {
  RemoveKeysPanel(g, g.front.keysPanel);
  m.keysShown = false;
  CreateMenuRows(g, m);
}

void OpenMenu(GameWindow& g, GameMenu& m) {
  const GameStyle& st = g.settings.style;
  m.themeIndex = g.settings.themes.themeIndex;
  m.globalGameScale = st.globalGameScale;
  m.gravityFile = st.gravityFile;
  m.gravityOn = st.gravityOn;
  m.fieldAspect = st.fieldAspect;
  m.shipScale = st.shipScale;
  m.junkScale = st.junkScale;
  m.browsedMode = g.shell.gameRunning ? 0 : std::max<int>(g.shell.chosenModeIndex, 0);
  for (int r = 0; r < kMenuRows && !MenuRowOffered(g, m.menuRow); ++r) m.menuRow = (m.menuRow + 1) % kMenuRows;

  RemoveHighScores(g);
  RemoveKeysPanel(g, g.front.keysPanel);
  CreateTextObject(g, m.help, MenuHelpText(g, m.menuRow), true, 0, true, static_cast<float>(g.platform->canvas.height), 1.5f,
                   0, kGreen, 0);
  CreateMenuRows(g, m);
  PlaySound(g, 10, g.area.playCentreX);
}

// One press (or repeat) of Up, Right, Down, Left, Enter or Escape.
void MenuKey(GameWindow& g, GameMenu& m, int key) {
  if (m.keysShown) {  // any key takes the panel away
    HideMenuKeys(g, m);
    return;
  }
  switch (key) {
    case kKeyUp:
      for (int r = 0; r < kMenuRows; ++r) {
        m.menuRow = m.menuRow == 0 ? kMenuRows - 1 : m.menuRow - 1;
        if (MenuRowOffered(g, m.menuRow)) break;
      }
      PlaySound(g, 4, g.area.playCentreX);
      break;
    case kKeyRight: MenuNext(g, m, 1); break;
    case kKeyDown:
      for (int r = 0; r < kMenuRows; ++r) {
        m.menuRow = m.menuRow == kMenuRows - 1 ? 0 : m.menuRow + 1;
        if (MenuRowOffered(g, m.menuRow)) break;
      }
      PlaySound(g, 4, g.area.playCentreX);
      break;
    case kKeyLeft: MenuNext(g, m, -1); break;
    case kKeyEnter: MenuEnter(g, m); break;
    case kKeyEscape:
      PlaySound(g, 7, g.area.playCentreX);
      m.closing = true;
      break;
    default: break;
  }
}

void ShowSelection(GameWindow& g, const GameMenu& m) {
  SetTextObjectText(g, m.help, MenuHelpText(g, m.menuRow));
  for (int r = 0; r < kMenuRows; ++r) {
    if (m.rows[r] < 0) continue;  // the keys panel stands in place of the rows
    TextObject& t = g.gfx.textObjects[m.rows[r]];
    int16_t mode = r == m.menuRow ? 1 : 0;
    if (t.colourMode != mode) t.redrawTimer = 51;  // the new colour shows at the next update
    t.colourMode = mode;
  }
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char p, unsigned char q) {
           return std::tolower(p) == std::tolower(q);
         });
}

// Ship and junk scales are part of the shapes loaded with the assets, so a
// GameStyle that changes them needs the reload as well to play as it does from
// the start.
bool NeedsReinit(const GameWindow& g, const GameMenu& m) {
  const GameStyle& st = g.settings.style;
  return st.gravityOn != m.gravityOn || !SameIgnoringCase(st.gravityFile, m.gravityFile) ||
         st.globalGameScale != m.globalGameScale || st.fieldAspect != m.fieldAspect || m.displayChanged ||
         g.settings.themes.themeIndex != m.themeIndex || st.shipScale != m.shipScale ||
         st.junkScale != m.junkScale;
}

// The settings load and the asset reload, as at start-up. The running loop
// (title or game) sees abortGame and ends; the title then comes back with the
// new assets. The volume chosen in the menu outlives the new theme's zarvo.ini.
void Reinitialise(GameWindow& g, const GameMenu& m) {
  ShellState& s = g.shell;
  // The reload ends a running game: its scores are saved as "Game Over" saves
  // them, into the table of the theme it was played under.
  if (s.gameRunning && g.front.scoresAtGameEnd) {
    Themes& themes = g.settings.themes;
    const int16_t chosen = themes.themeIndex;
    themes.themeIndex = m.themeIndex;
    UpdateHighScores(g);
    themes.themeIndex = chosen;
    g.front.scoresAtGameEnd = 0;
  }
  s.abortGame = -1;
  s.gameRunning = 0;
  DoEvents(g);
  if (g.settings.themes.themeIndex != m.themeIndex) WriteThemeNumber(g);
  const int32_t volume = g.settings.ini.soundVolume;
  LoadSettings(g);
  g.settings.ini.soundVolume = volume;
  int16_t result = 0;
  ReloadAssets(g, result);
  ResetJunkField(g);
  ClearEnemies(g);
  ClearCanvas(g.platform->canvas);
}

bool CloseMenu(GameWindow& g, GameMenu& m, const CoveredTexts& covered, const Backdrop& backdrop) {
  RemoveKeysPanel(g, g.front.keysPanel);
  for (int16_t& slot : m.rows) RemoveTextObject(g, slot);
  RemoveTextObject(g, m.help);
  RestoreBackdrop(g, backdrop);
  UncoverTitleTexts(g, covered);
  ShellState& s = g.shell;
  if (NeedsReinit(g, m)) Reinitialise(g, m);
  s.paused = 0;
  s.menuOpen = 0;
  s.resumed = -1;  // the time the menu was open does not count for the game below
  return m.quitRequested;
}

// An online game's picture and texts are every machine's alike: a menu opened
// over it on one machine must leave them as they were, to the pixel and to the
// texts' colour cycles, or the machines drift apart.
struct SharedPicture {
  bool kept = false;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::vector<TextObject> texts;
  int16_t cycleFast = 0, cycleSlow = 0;
};

SharedPicture KeepSharedPicture(const GameWindow& g) {
  SharedPicture p;
  if (!IsOnline(g) || !g.shell.gameRunning) return p;
  const Canvas& c = g.platform->canvas;
  p.kept = true;
  p.width = c.width;
  p.height = c.height;
  p.pixels = c.pixels;
  p.texts.assign(std::begin(g.gfx.textObjects), std::end(g.gfx.textObjects));
  p.cycleFast = g.gfx.cycleFast;
  p.cycleSlow = g.gfx.cycleSlow;
  return p;
}

void RestoreSharedPicture(GameWindow& g, const SharedPicture& p) {
  Canvas& c = g.platform->canvas;
  if (!p.kept || c.width != p.width || c.height != p.height) return;
  c.pixels = p.pixels;
  MarkCanvasDirty(c, 0, 0, c.width - 1, c.height - 1);
  std::copy(p.texts.begin(), p.texts.end(), std::begin(g.gfx.textObjects));
  g.gfx.cycleFast = p.cycleFast;
  g.gfx.cycleSlow = p.cycleSlow;
}

}  // namespace

// Keys come from the key-down events, so that a short tap is never missed
// between two passes; a held key repeats every 250 ms.
bool ShowGameMenu(GameWindow& g) {
  GameMenu m;
  const SharedPicture shared = KeepSharedPicture(g);
  CoveredTexts covered = CoverTitleTexts(g);
  OpenMenu(g, m);
  const Backdrop backdrop = DarkenBehindRows(g, m);
  KeyPresses keys;
  keys.keys = {kKeyUp, kKeyRight, kKeyDown, kKeyLeft, kKeyEnter, kKeyEscape};
  StartKeyPresses(g, keys);
  const int64_t opened = g.platform->Milliseconds();
  int64_t last = opened;
  const bool online = IsOnline(g);
  std::string shownHelp = MenuHelpText(g, m.menuRow);
  while (!m.closing) {
    DoEvents(g);
    const int64_t now = g.platform->Milliseconds();
    if (online) {
      // Every machine's game waits while this one's menu is open: it closes by
      // itself before the others give this machine up, and ends with the session.
      if (!IsOnline(g) || (g.shell.gameRunning && now - opened > kLongestOnlineMenuMs)) m.closing = true;
      const std::string help = MenuHelpText(g, m.menuRow);
      if (IsOnline(g) && help != shownHelp) SetTextObjectText(g, m.help, shownHelp = help);
    }
    // Real time, not game time: colours and lifetimes run on while the game stands.
    g.area.frameScale = std::min(static_cast<float>(now - last), g.settings.style.frameTimeLimit);
    for (const KeyEvent& k : TakeKeyPresses(g, keys)) {
      if (k.key == kKeyF4) continue;  // Alt+F4 does nothing while the menu is open
      MenuKey(g, m, k.key);
      if (m.keysShown && !g.front.keysPanel.shown) ShowMenuKeys(g, m);
      ShowSelection(g, m);
      if (m.closing) break;
    }
    UpdateTextObjects(g);
    last = now;
  }
  EndKeyPresses(g, keys);
  const bool quit = CloseMenu(g, m, covered, backdrop);
  RestoreSharedPicture(g, shared);
  return quit;
}
