// The vector font: glyph files, scaling, and the layout of strings.
#include <cstdio>

#include "common/data_error.h"
#include "game/graphics/graphics.h"
#include "tests/game/test_window.h"

namespace {

std::string GlyphName(int code) {
  char name[32];
  std::snprintf(name, sizeof name, "Font/%03d.char.2do", code);
  return name;
}

// A window whose program folder holds a few glyph files: L is 10 wide and 14 high.
struct FontWindow : TestWindow {
  FontWindow() : TestWindow(false, 1280, 960) {
    g.settings.themes.themeFolders = {""};
    folder.Write(GlyphName('L'), "2\n0\n0\n0\n14\n10\n14\n");
    folder.Write(GlyphName('A'), "4, 0,14, 4,0, 8,14, 6,8, 2,8\n");
    folder.Write(GlyphName(127), "4, 0,0, 6,0, 6,14, 0,14, 0,0\n");
  }
};

}  // namespace

TEST(Font, LoadsGlyphsWithAdvanceAndCellHeight) {
  FontWindow t;
  LoadFont(t.g);
  const Glyph& l = t.g.gfx.fontGlyphs['L'];
  EXPECT_EQ(l.lastPoint, 2);
  EXPECT_EQ(l.points[2].x, 10);
  EXPECT_EQ(l.advance, 12);
  EXPECT_EQ(l.cellHeight, 16);
  // No file: empty glyph, one point at the origin and no advance.
  const Glyph& b = t.g.gfx.fontGlyphs['B'];
  EXPECT_EQ(b.lastPoint, 0);
  EXPECT_EQ(b.points[0].x, 0);
  EXPECT_EQ(b.advance, 0);
}

TEST(Font, GlyphFilesMustKeepTheExactNameAndAtMostSeventeenPoints) {
  FontWindow t;
  // Seventeen points is the most a glyph holds.
  std::string seventeen = "16";
  for (int i = 0; i <= 16; ++i) seventeen += "," + std::to_string(i) + ",1";
  t.folder.Write(GlyphName('M'), seventeen);
  // Capital letters in the extension: not the glyph's name, so not loaded.
  t.folder.Write("Font/066.CHAR.2DO", "1, 0,0, 5,5\n");
  LoadFont(t.g);
  EXPECT_EQ(t.g.gfx.fontGlyphs['M'].lastPoint, 16);
  EXPECT_EQ(t.g.gfx.fontGlyphs['M'].points[16].x, 16);
  EXPECT_EQ(t.g.gfx.fontGlyphs['B'].advance, 0);

  struct Case {
    const char* text;
    int number;
  } cases[] = {{"17, 0,0", kErrorOverflow}, {"-1", kErrorOverflow}, {"1, 0,0, x,1", kErrorTypeMismatch},
               {"2, 0,0, 1,1", kErrorPastEndOfFile}, {"1, 0,0, 2147483647,1", kErrorOverflow},
               {"1, 0,-1001, 1,1", kErrorOverflow}};
  for (const Case& c : cases) {
    t.folder.Write(GlyphName('N'), c.text);
    try {
      LoadFont(t.g);
      ADD_FAILURE() << c.text << ": no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.number, c.number) << c.text;
      EXPECT_NE(std::string(e.what()).find("078.char.2do"), std::string::npos) << e.what();
    }
  }
}

TEST(Font, ReloadStartsFromEmptyGlyphsAndScalesHalvesAway) {
  FontWindow t;
  LoadFont(t.g);
  std::filesystem::remove(t.folder / GlyphName('A'));
  LoadFont(t.g);
  EXPECT_EQ(t.g.gfx.fontGlyphs['A'].advance, 0);  // not the previous load's glyph
  EXPECT_EQ(t.g.gfx.fontGlyphs['A'].lastPoint, 0);

  t.g.area.pixelScale = 1.25f;
  ScaleShapesToScreen(t.g);
  const Glyph& l = t.g.gfx.fontGlyphs['L'];
  EXPECT_EQ(l.points[2].x, 13);   // 12.5
  EXPECT_EQ(l.points[2].y, 18);   // 17.5
  EXPECT_EQ(l.advance, 15);
  EXPECT_EQ(l.cellHeight, 20);
}

TEST(Font, ThemeGlyphReplacesTheProgramGlyph) {
  FontWindow t;
  t.g.settings.themes.themeFolders = {"", "Neon"};
  t.g.settings.themes.themeIndex = 1;
  t.folder.Write("Neon/" + GlyphName('A'), "1, 0,0, 20,0\n");
  LoadFont(t.g);
  EXPECT_EQ(t.g.gfx.fontGlyphs['A'].advance, 22);
  EXPECT_EQ(t.g.gfx.fontGlyphs['L'].advance, 12);
}

TEST(TextLayout, AdvanceGapLineHeightAndCodeMapping) {
  FontWindow t;
  LoadFont(t.g);
  TextGlyph glyphs[kMaxTextLength];
  int32_t width = 0, height = 0;

  // Size 1: L advances 12 plus the one-pixel gap.
  LayoutText(t.g, "LL", 1.0f, glyphs, width, height);
  EXPECT_EQ(glyphs[1].points[0].x, 13);
  EXPECT_EQ(glyphs[1].points[2].x, 23);
  EXPECT_EQ(width, 26);
  EXPECT_EQ(height, 16);

  // Size 0.75: 10 * 0.75 = 7.5 -> 8, advance 9, line height 12; points and advance round half to even.
  LayoutText(t.g, "LL", 0.75f, glyphs, width, height);
  EXPECT_EQ(glyphs[0].points[2].x, 8);
  EXPECT_EQ(glyphs[0].points[1].y, 10);  // 10.5
  EXPECT_EQ(glyphs[0].advance, 9);
  EXPECT_EQ(glyphs[1].points[0].x, 10);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 12);

  // Below 0.1 counts as 0.1.
  LayoutText(t.g, "L", 0.0f, glyphs, width, height);
  EXPECT_EQ(height, 2);  // 1.6

  // A missing glyph takes one pixel and draws its single point; codes above 127 draw glyph 127.
  LayoutText(t.g, "L?\xC9", 1.0f, glyphs, width, height);
  EXPECT_EQ(glyphs[1].lastPoint, 0);
  EXPECT_EQ(glyphs[1].points[0].x, 13);
  EXPECT_EQ(glyphs[2].lastPoint, 4);
  EXPECT_EQ(glyphs[2].points[1].x, 14 + 6);
  EXPECT_EQ(width, 13 + 1 + 9);

  // Lower case is drawn with the upper-case glyphs (the text object turns it to upper case).
  int16_t slot = -1;
  ASSERT_TRUE(CreateTextObject(t.g, slot, "la", true, 0, true, 0, 1.0f, 0, 0xFFFFFF, 0));
  EXPECT_EQ(t.g.gfx.textObjects[slot].glyphs[1].lastPoint, 4);
  EXPECT_EQ(t.g.gfx.textObjects[slot].width, 13 + 11);

  // Never more than 32 characters.
  LayoutText(t.g, std::string(40, 'L'), 1.0f, glyphs, width, height);
  EXPECT_EQ(width, 32 * 13);
}

TEST(Font, ShippedFontHasEveryGlyph) {
  TestWindow t(true);
  t.g.settings.themes.themeFolders = {""};
  LoadFont(t.g);
  for (int code = 0; code < kFontGlyphs; ++code) EXPECT_GT(t.g.gfx.fontGlyphs[code].advance, 0) << code;
  EXPECT_GT(t.g.gfx.fontGlyphs[kLineHeightGlyph].cellHeight, 2);
}

TEST(Font, AMissingFontFolderIsNamed) {
  TestWindow t(false);
  t.g.settings.themes.themeFolders = {""};
  try {
    LoadFont(t.g);
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Font folder is missing"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(t.folder / "Font"), std::string::npos) << e.what();
  }
}
