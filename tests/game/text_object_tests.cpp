// Text objects: slots, placement, redraw cadence, lifetimes, removal, and the start-up text test.
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// Every glyph is a box 8 wide and 12 high: advance 10, one character = 11 pixels at size 1.
struct TextWindow : TestWindow {
  // This window is built without the data folder. Every glyph is replaced by the same closed box,
  // so sizes and positions come out as exact numbers.
  explicit TextWindow(int width = 1280, int height = 960) : TestWindow(false, width, height) {
    ComputePlayArea(g);
    for (Glyph& glyph : g.gfx.fontGlyphs) glyph = Glyph{4, {{0, 0}, {8, 0}, {8, 12}, {0, 12}, {0, 0}}, 10, 14};
    // The palette gives the cycling colour modes their colours.
    BuildRainbowPalette(g);
  }
  TextObject& Slot(int s) { return g.gfx.textObjects[s]; }
  // Update sets the frame length in ms, then runs one update pass over all text objects.
  void Update(float frame) {
    g.area.frameScale = frame;
    UpdateTextObjects(g);
  }
  // Counts non-black pixels in the half-open box [x0,x1) × [y0,y1), clipped to the canvas. The
  // defaults cover the whole canvas.
  int Lit(int x0 = 0, int y0 = 0, int x1 = 1 << 20, int y1 = 1 << 20) const {
    const Canvas& c = platform->canvas;
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(c.height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(c.width, x1); ++x) n += GetCanvasPixel(c, x, y) != 0;
    return n;
  }
};

}  // namespace

// A slot of -1 asks for a free dynamic slot. They are handed out in order from kFirstDynamicSlot,
// and the seventeenth request fails and leaves the slot at -1.
TEST(TextSlots, SixteenDynamicSlotsThenNone) {
  TextWindow t;
  for (int i = 0; i < 16; ++i) {
    int16_t slot = -1;
    ASSERT_TRUE(CreateTextObject(t.g, slot, "X", true, 0, true, 0, 1, 0, 0xFFFFFF, 0));
    EXPECT_EQ(slot, kFirstDynamicSlot + i);
  }
  int16_t slot = -1;
  EXPECT_FALSE(CreateTextObject(t.g, slot, "X", true, 0, true, 0, 1, 0, 0xFFFFFF, 0));
  EXPECT_EQ(slot, -1);
  // Reserved slots are named by their number; numbers outside the table are refused.
  int16_t clock = t.g.gfx.slotClock;
  EXPECT_TRUE(CreateTextObject(t.g, clock, "12", true, 0, true, 0, 1, 0, 0xFFFFFF, 0));
  // Remove and set-text are also given the out-of-range numbers. The test only needs them to
  // return.
  for (int16_t bad : {int16_t(51), int16_t(-2)}) {
    EXPECT_FALSE(CreateTextObject(t.g, bad, "X", true, 0, true, 0, 1, 0, 0xFFFFFF, 0));
    RemoveTextObject(t.g, bad);
    SetTextObjectText(t.g, bad, "Y");
  }
  // A removed dynamic slot is handed out again.
  RemoveTextObject(t.g, 40);
  slot = -1;
  EXPECT_TRUE(CreateTextObject(t.g, slot, "X", true, 0, true, 0, 1, 0, 0xFFFFFF, 0));
  EXPECT_EQ(slot, 40);
}

TEST(TextSlots, InitialSlotNumbers) {
  TextWindow t;
  InitTextSlotNumbers(t.g);
  const Graphics& x = t.g.gfx;
  // Head-up display slots run line by line, four players to a line: slotHud[line][p] = 4 × line +
  // p, so [1][2] = 6 and [4][3] = 19. The title and high-score slots follow.
  EXPECT_EQ(x.slotHud[0][0], 0);
  EXPECT_EQ(x.slotHud[1][2], 6);
  EXPECT_EQ(x.slotHud[4][3], 19);
  EXPECT_EQ(x.slotClock, 20);
  EXPECT_EQ(x.slotLogo, 21);
  EXPECT_EQ(x.slotMotd, 22);
  EXPECT_EQ(x.slotGameOver, 23);
  EXPECT_EQ(x.slotCredit, 24);
  EXPECT_EQ(x.highScoreSlots[0], 25);
  EXPECT_EQ(x.highScoreSlots[9], 34);
}

// A fraction places the left and top edge, not the centre. x fractions run across the play area
// (200 + 0.5 × 1200 = 800) and y fractions across the window height (0.25 × 900 = 225). A
// pushed-in text ends at the window edge: 1600 − 22 = 1578 and 900 − 14 = 886.
TEST(TextPlacement, CentredAbsoluteFractionAndPushedInside) {
  // 1600 x 900: the play area is 1200 wide from x = 200; "AB" is 22 x 14.
  struct Case {
    bool xAbs;
    float x;
    bool yAbs;
    float y;
    int32_t ex, ey;
  } cases[] = {
      {false, -1, false, -1, 789, 443},   // centred: 800 - 11, 450 - 7
      {true, -1, true, -1, 789, 443},     // -1 centres even when absolute
      {true, 100.5f, true, 50.5f, 100, 50},  // halves to even
      {false, 0.5f, false, 0.25f, 800, 225},
      {false, 0, false, 0, 200, 0},
      {true, 1590, true, 895, 1578, 886},  // pushed back inside the window
      {true, -30, true, -5, 0, 0},
      {true, 3e9f, true, 1e30f, 1578, 886},  // positions past any int are still pushed inside
      {true, -3e9f, true, -1e30f, 0, 0},
  };
  for (const Case& c : cases) {
    TextWindow t(1600, 900);
    int16_t slot = -1;
    // The lower-case text is stored upper-cased.
    ASSERT_TRUE(CreateTextObject(t.g, slot, "ab", c.xAbs, c.x, c.yAbs, c.y, 1, 0, 0xFFFFFF, 0));
    const TextObject& o = t.Slot(slot);
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(o.text, "AB");
    EXPECT_EQ(o.width, 22);
    EXPECT_EQ(o.height, 14);
    EXPECT_EQ(o.x, c.ex);
    EXPECT_EQ(o.y, c.ey);
    // Point 2 of the second glyph is its box's bottom-right corner: one character (11) plus 8
    // across, and 12 down.
    EXPECT_EQ(o.glyphs[1].points[2].x, c.ex + 11 + 8);
    EXPECT_EQ(o.glyphs[1].points[2].y, c.ey + 12);
  }
}

TEST(TextObjects, RecreatingErasesTheOldTextAndLongTextsAreCut) {
  TextWindow t;
  int16_t slot = 20;
  // Slot 20 is a reserved slot, named by its number.
  CreateTextObject(t.g, slot, "AAAA", true, 100, true, 100, 1, 0, 0xFFFFFF, 0);
  t.Update(0);  // a new text is drawn at the next update
  // A box starting at x = 111 takes in only the second to fourth characters.
  EXPECT_GT(t.Lit(111, 0, 200, 200), 0);
  // Re-creating erases the old text at once, before any update.
  CreateTextObject(t.g, slot, "A", true, 100, true, 100, 1, 0, 0xFFFFFF, 0);
  EXPECT_EQ(t.Lit(), 0);
  t.Update(0);
  EXPECT_GT(t.Lit(100, 100, 111, 115), 0);
  EXPECT_EQ(t.Lit(111, 0, 200, 200), 0);

  // 40 characters are cut to 32, held in glyphs 0 to 31.
  CreateTextObject(t.g, slot, std::string(40, 'z'), true, 0, true, 0, 1, 0, 0xFFFFFF, 0);
  EXPECT_EQ(t.Slot(slot).text, std::string(32, 'Z'));
  EXPECT_EQ(t.Slot(slot).lastGlyph, 31);
}

TEST(TextObjects, RedrawEveryFiftyGameMsInTheColourOfItsMode) {
  TextWindow t;
  int16_t fixed = -1, fast = -1, slow = -1;
  // The colour modes are 0, 1 and 2: a fixed colour, then the fast and the slow palette cycles.
  CreateTextObject(t.g, fixed, "A", true, 0, true, 0, 1, 0, 0x123456, 0);
  CreateTextObject(t.g, fast, "A", true, 100, true, 0, 1, 0, 0, 1);
  CreateTextObject(t.g, slow, "A", true, 200, true, 0, 1, 0, 0, 2);
  // Timer 51 + 20: drawn; 21 + 20: not; 41 + 20: drawn again.
  const bool drawnAt[] = {true, false, true, false, true};
  for (int frame = 0; frame < 5; ++frame) {
    // The canvas is cleared before each pass, so a lit pixel shows only what that pass drew.
    ClearCanvas(t.platform->canvas);
    t.Update(20);
    const Graphics& x = t.g.gfx;
    // Each 20 ms pass moves the fast counter by 40 and the slow one by 20.
    EXPECT_EQ(x.cycleFast, 40 * (frame + 1));
    EXPECT_EQ(x.cycleSlow, 20 * (frame + 1));
    EXPECT_EQ(GetCanvasPixel(t.platform->canvas, 0, 0), drawnAt[frame] ? 0x123456u : 0u) << frame;
    if (drawnAt[frame]) {
      // Cycling texts take the palette's colour, lifted where it is too dark to read.
      EXPECT_EQ(GetCanvasPixel(t.platform->canvas, 100, 0),
                ReadableTextColour(static_cast<uint32_t>(x.rainbowRgb[x.cycleFast])));
      EXPECT_EQ(GetCanvasPixel(t.platform->canvas, 200, 0),
                ReadableTextColour(static_cast<uint32_t>(x.rainbowRgb[x.cycleSlow])));
    }
  }
  // The counters stay palette indexes: 200 + 3 x 200 and 100 + 3 x 100.
  for (int i = 0; i < 3; ++i) t.Update(100);
  EXPECT_EQ(t.g.gfx.cycleFast, 800 % 256);
  EXPECT_EQ(t.g.gfx.cycleSlow, 400 % 256);
}

TEST(TextObjects, LifetimeCountsGameTimeAtAnyFrameRate) {
  // Frame lengths run from 1 to 100 ms. The 20000 ms cap ends the loop if the text is never
  // removed.
  for (float frame : {1.0f, 10.0f, 16.0f, 33.0f, 100.0f}) {
    TextWindow t;
    int16_t slot = -1;
    CreateTextObject(t.g, slot, "BONUS", true, 0, true, 0, 1, 10000, 0xFFFFFF, 0);
    float gameTime = 0;
    while (t.Slot(slot).inUse && gameTime < 20000) {
      t.Update(frame);
      gameTime += frame;
    }
    EXPECT_GT(gameTime, 10000) << frame;
    // The text may outlive its 10000 ms by at most one 50 ms redraw period plus one frame.
    EXPECT_LE(gameTime, 10000 + 50 + frame) << frame;
    EXPECT_EQ(t.Lit(), 0) << frame;  // removed texts are erased
  }
}

TEST(TextObjects, RemovingReservedHidesDynamicFrees) {
  TextWindow t;
  // Slot 23 is reserved. A slot of -1 takes a dynamic one.
  int16_t reserved = 23, dynamic = -1;
  CreateTextObject(t.g, reserved, "GAME OVER", true, 0, true, 0, 1, 0, 0xFFFFFF, 0);
  CreateTextObject(t.g, dynamic, "HI", true, 0, true, 100, 1, 0, 0xFFFFFF, 0);
  t.Update(0);
  RemoveTextObject(t.g, reserved);
  RemoveTextObject(t.g, dynamic);
  EXPECT_EQ(t.Lit(), 0);
  EXPECT_TRUE(t.Slot(reserved).inUse);
  EXPECT_FALSE(t.Slot(reserved).visible);
  EXPECT_EQ(t.Slot(reserved).text, "GAME OVER");
  EXPECT_FALSE(t.Slot(dynamic).inUse);
  t.Update(50);
  EXPECT_EQ(t.Lit(), 0);
  // Shown again by setting visible, without re-creating it.
  t.Slot(reserved).visible = -1;
  t.Update(50);
  EXPECT_GT(t.Lit(0, 0, 200, 20), 0);
}

TEST(TextObjects, HiddenTextIsErasedOnceAndChangesWhileHiddenLeaveNoTrace) {
  TextWindow t;
  int16_t slot = 0;
  CreateTextObject(t.g, slot, "123", true, 0, true, 0, 1, 0, 0xFFFFFF, 0);
  t.Update(0);
  t.Slot(slot).visible = 0;
  // The erase on the next update must cover the "123" on screen, not the "1" now stored.
  SetTextObjectText(t.g, slot, "1");  // changed before the update erased the old text
  t.Update(0);
  EXPECT_EQ(t.Lit(), 0);
  EXPECT_FALSE(t.Slot(slot).drawn);
  // Once erased it is left alone: a star under it stays.
  SetCanvasPixel(t.platform->canvas, 4, 0, 0xFFFFFF);
  t.Update(50);
  EXPECT_EQ(t.Lit(), 1);
}

TEST(TextObjects, SizeOnlyChangeRelaysOutInPlaceWithoutErasing) {
  TextWindow t;
  int16_t slot = -1;
  CreateTextObject(t.g, slot, "AB", true, 100, true, 100, 1, 0, 0xFFFFFF, 0);
  t.Update(0);
  // "ab" upper-cases to the text already shown, so the width stays at 22.
  SetTextObjectText(t.g, slot, "ab");  // the same text: nothing to do
  EXPECT_EQ(t.Slot(slot).width, 22);
  // Relaying at size 2 keeps the absolute x and y of 100 and scales the box corner: 100 + 2 × 8 =
  // 116.
  LayoutTextObject(t.g, slot, "AB", false, false, -1, false, -1, 2.0f);
  const TextObject& o = t.Slot(slot);
  EXPECT_EQ(o.x, 100);
  EXPECT_EQ(o.y, 100);
  EXPECT_EQ(o.width, 42);
  EXPECT_EQ(o.height, 28);
  EXPECT_EQ(o.glyphs[0].points[2].x, 116);
  EXPECT_EQ(GetCanvasPixel(t.platform->canvas, 108, 106), 0xFFFFFFu);  // the old glyph stays
  // The size is kept for later text changes.
  SetTextObjectText(t.g, slot, "ABC");
  EXPECT_EQ(t.Slot(slot).width, 63);
}

TEST(TextObjects, PlaceTextBelowLeavesTwiceTheLowerSizeAsGap) {
  TextWindow t;
  int16_t upper = -1, lower = -1;
  CreateTextObject(t.g, upper, "SCORE", true, 10, true, 100, 1, 0, 0xFFFFFF, 0);
  CreateTextObject(t.g, lower, "PRESS F1", true, 10, true, 500, 0.75f, 0, 0xFFFFFF, 0);
  t.Update(0);
  PlaceTextBelow(t.g, upper, lower);
  const TextObject& o = t.Slot(lower);
  EXPECT_EQ(o.y, 116);  // 100 + 14 + 1.5, half to even
  EXPECT_EQ(o.glyphs[0].points[0].y, 116);
  // Moving the lower text erases it from its old place at y = 500.
  EXPECT_EQ(t.Lit(0, 400, 1280, 960), 0);  // not left behind at its old place
  // Passing -1 for either text leaves the placement as it was.
  PlaceTextBelow(t.g, upper, -1);
  PlaceTextBelow(t.g, -1, lower);
  EXPECT_EQ(o.y, 116);
}

TEST(TextObjects, ClearAllFreesEverySlot) {
  TextWindow t;
  int16_t reserved = 21, dynamic = -1;
  CreateTextObject(t.g, reserved, "ZARVO", true, 0, true, 0, 1, 0, 0xFFFFFF, 0);
  CreateTextObject(t.g, dynamic, "X", true, 0, true, 100, 1, 0, 0xFFFFFF, 0);
  t.Update(0);
  // Unlike RemoveTextObject, clearing frees reserved slots as well as dynamic ones.
  ClearAllTextObjects(t.g);
  EXPECT_EQ(t.Lit(), 0);
  for (const TextObject& o : t.g.gfx.textObjects) {
    EXPECT_FALSE(o.inUse);
    EXPECT_FALSE(o.visible);
    EXPECT_FALSE(o.drawn);
  }
}

TEST(StartupTextTest, RunsNinetySevenStepsAndCleansUp) {
  TestWindow t(true);
  // There is one theme, and its folder is the program folder itself.
  t.g.settings.themes.themeFolders = {""};
  ComputePlayArea(t.g);
  BuildRainbowPalette(t.g);
  LoadFont(t.g);
  ScaleShapesToScreen(t.g);
  const int64_t start = t.platform->clock;
  StartupTextTest(t.g);
  EXPECT_EQ(t.g.shell.eventPasses, 97);
  EXPECT_EQ(t.platform->clock - start, 97 * (t.platform->stepMs + 10));
  EXPECT_FLOAT_EQ(t.g.area.frameScale, 10);
  // Afterwards every dynamic slot is free with empty text, and the canvas is all black.
  for (int s = kFirstDynamicSlot; s < kMaxTextObjects; ++s) {
    EXPECT_FALSE(t.g.gfx.textObjects[s].inUse) << s;
    EXPECT_TRUE(t.g.gfx.textObjects[s].text.empty()) << s;
  }
  for (uint32_t p : t.platform->canvas.pixels) ASSERT_EQ(p, 0u);
}

TEST(StartupTextTest, NoFreeSlotShutsDown) {
  TextWindow t;
  // Six of the sixteen dynamic slots are taken first.
  for (int i = 0; i < 6; ++i) {
    int16_t slot = -1;
    CreateTextObject(t.g, slot, "X", true, 0, true, 0, 1, 0, 0xFFFFFF, 0);
  }
  // 10 slots are left; the eleventh row finds none.
  EXPECT_THROW(StartupTextTest(t.g), ProgramExit);
}
