// zarvo_fontsheet DATA_DIR OUT.png: a review sheet of a data folder's font and ship shapes, drawn by the game's code.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/data_error.h"
#include "common/png_write.h"
#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr int kSheetWidth = 1920;
constexpr int kSheetHeight = 3300;
constexpr float kGamePixelScale = 1920.0f * 0.75f / 1280.0f;  // the play area of a 1920 x 1080 screen

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kGuide = 0x804020;  // dark blue: a glyph's advance, under its line height
constexpr uint32_t kLabel = 0x40C0FF;  // orange
constexpr uint32_t kShip = 0xFFC850;   // light blue
constexpr uint32_t kBBox = 0xC83CFF;   // pink
constexpr uint32_t kFlame = 0x40A0FF;   // orange

// Draws text laid out by the game at (x, y); returns its width and height.
void DrawText(GameWindow& g, const std::string& text, float size, int x, int y, uint32_t colour,
              int* width = nullptr, int* height = nullptr) {
  // One slot per character; only the first count slots are drawn below, so text longer than
  // kMaxTextLength is cut rather than overrunning the array.
  TextGlyph glyphs[kMaxTextLength];
  int32_t w = 0, h = 0;
  LayoutText(g, text, size, glyphs, w, h);
  Canvas& c = g.platform->canvas;
  SetPenColour(c, colour);
  const int count = std::min(static_cast<int>(text.size()), kMaxTextLength);
  for (int i = 0; i < count; ++i) {
    TextGlyph& gl = glyphs[i];
    // The layout gives points relative to the text origin, so each glyph is shifted by (x, y) in
    // place in this local array before it is drawn as a polyline of lastPoint + 1 points.
    for (int k = 0; k <= gl.lastPoint; ++k) gl.points[k].x += x, gl.points[k].y += y;
    Polyline(c, gl.points, gl.lastPoint + 1);
  }
  if (width) *width = w;
  if (height) *height = h;
}

// All 128 glyphs at a large size in a 16 x 8 grid, each with its code number
// above and its advance marked below.
int DrawGlyphGrid(GameWindow& g, int top) {
  const float size = 4.0f;
  const int cellW = 116, cellH = 120;
  // The line height comes from the cell height of the glyph at kLineHeightGlyph, scaled like the
  // glyphs themselves; a cell height of 10 at size 4 gives 40 pixels.
  const int lineH = RoundHalfEven(size * g.gfx.fontGlyphs[kLineHeightGlyph].cellHeight);
  DrawText(g, "GLYPHS 0-127, SIZE 4", 1.5f, 20, top, kWhite);
  top += 40;
  for (int code = 0; code < kFontGlyphs; ++code) {
    // Sixteen cells per row, so code 37 lands in column 5, row 2: x = 20 + 5 * 116 = 600, y = top
    // + 240.
    const int x = 20 + (code % 16) * cellW, y = top + (code / 16) * cellH;
    char label[8];
    std::snprintf(label, sizeof label, "%d", code);
    DrawText(g, label, 1.5f, x, y, kLabel);
    // The glyph sits 8 pixels in and 32 pixels down, under its code label.
    const int gx = x + 8, gy = y + 32;
    const int advance = RoundHalfEven(size * g.gfx.fontGlyphs[code].advance);
    // The advance as a line under the cell, the line height as ticks at its ends.
    Canvas& c = g.platform->canvas;
    SetPenColour(c, kGuide);
    MoveTo(c, gx, gy + lineH - 4);
    LineTo(c, gx, gy + lineH + 4);
    // At least one pixel wide, so a glyph with zero advance still shows its right-hand tick apart
    // from the left one.
    LineTo(c, gx + std::max(advance, 1), gy + lineH + 4);
    LineTo(c, gx + std::max(advance, 1), gy + lineH - 5);
    DrawText(g, std::string(1, static_cast<char>(code)), size, gx, gy, kWhite);
  }
  // Below the eight rows of cells, plus a 20-pixel gap.
  return top + 8 * cellH + 20;
}

int DrawSamples(GameWindow& g, int top) {
  std::string punctuation;
  // Every printable character from 33 to 126 that is not a digit or letter.
  for (int c = 33; c < 127; ++c)
    if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) punctuation += char(c);
  // Holds control codes below 32, so their glyphs are seen inside ordinary text.
  const std::string specials = "\x1e \x1f\x1f\x1f \x01VOLUME 55%\x02";
  const std::vector<std::string> lines = {"PRESS SPACE TO BEGIN", "ZARVO",         "GAME OVER",
                                          "TESTING: PLEASE WAIT", "PLAYER 1 WINS!", "SUDDEN DEATH!",
                                          "LEVEL 2",              "(Y/N)",          "EXIT ZARVO?",
                                          "0123456789 1,200,000", punctuation,      specials};
  for (float size : {0.75f, 1.0f, 2.0f, 3.0f, 5.0f}) {
    char title[32];
    std::snprintf(title, sizeof title, "SIZE %.2f", size);
    DrawText(g, title, 1.5f, 20, top, kLabel);
    top += 30;
    int x = 20, rowH = 0;
    for (const std::string& line : lines) {
      int w = 0, h = 0;
      // Laid out once only to learn its width, so the row can wrap before anything is drawn.
      TextGlyph probe[kMaxTextLength];
      LayoutText(g, line, size, probe, w, h);
      // Wraps when the line would pass the 20-pixel right margin; a line wider than the whole
      // sheet is still drawn, starting a fresh row.
      if (x + w > kSheetWidth - 20) {
        x = 20;
        top += rowH + 8;
        rowH = 0;
      }
      DrawText(g, line, size, x, top, kWhite);
      // The gap grows with size but never falls below 12: size 3 gives 24, size 0.75 gives 6,
      // raised to 12.
      x += w + std::max(12, RoundHalfEven(8 * size));
      rowH = std::max(rowH, h);
    }
    // Moves below the tallest line of the last row before the next size.
    top += rowH + 30;
  }
  return top;
}

// The ship shapes enlarged to a 120-pixel radius, upright, turned by 45 degrees
// and turned round, then once at their size in the game.
int DrawShips(GameWindow& g, int top) {
  const GameStyle& s = g.settings.style;
  const float gameFactor = kGamePixelScale * s.globalGameScale * s.shipScale;
  // Chosen so shipRadius * gameFactor * zoom comes to 120 pixels; with no radius the shapes are
  // drawn at game size.
  const float zoom = g.gfx.shipRadius > 0 ? 120.0f / (g.gfx.shipRadius * gameFactor) : 1.0f;
  char title[40];
  std::snprintf(title, sizeof title, "SHIP, BOX, FLAME X %.0f", zoom);
  DrawText(g, title, 1.5f, 20, top, kWhite);
  top += 40;
  // Scaled once here; each angle below only turns and places the points.
  const float factor = zoom * gameFactor;
  Shape ship = g.gfx.shipShape, box = g.gfx.shipBBox, flame = g.gfx.thrustShape;
  ScaleShapePoints(ship, 0, ship.last, factor);
  ScaleShapePoints(box, 0, box.last, factor);
  ScaleShapePoints(flame, 0, flame.last, factor);
  const float radius = g.gfx.shipRadius * factor;
  const float centreY = top + radius + 20;
  // One point buffer large enough for the biggest of the three shapes serves every transform.
  std::vector<CanvasPoint> pts(std::max(ship.points.size(), std::max(box.points.size(), flame.points.size())));
  int x = 40 + static_cast<int>(radius);
  // Upright, a quarter turn of pi/4 radians, and a half turn of pi radians.
  for (float angle : {0.0f, 0.7853982f, 3.1415927f}) {
    // Box first, flame next and ship last, so the ship outline lies on top.
    TransformShape(box, angle, static_cast<float>(x), centreY, pts.data());
    DrawOutline(g, pts.data(), box.last, kBBox);
    TransformShape(flame, angle, static_cast<float>(x), centreY, pts.data());
    DrawOutline(g, pts.data(), flame.last, kFlame);
    TransformShape(ship, angle, static_cast<float>(x), centreY, pts.data());
    DrawOutline(g, pts.data(), ship.last, kShip);
    SetCanvasPixel(g.platform->canvas, x, static_cast<int>(centreY), kWhite);
    // One diameter plus a 60-pixel gap to the next copy's centre.
    x += static_cast<int>(2 * radius) + 60;
  }
  Shape small = g.gfx.shipShape;
  // Only gameFactor, with no zoom, giving the size seen in the game.
  ScaleShapePoints(small, 0, small.last, gameFactor);
  TransformShape(small, 0, static_cast<float>(x), centreY, pts.data());
  DrawOutline(g, pts.data(), small.last, kShip);
  DrawText(g, "GAME SIZE", 1.0f, x - 20, static_cast<int>(centreY + 20), kGrey);
  return static_cast<int>(centreY + radius + 40);
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong argument count exits with 2; every other failure below exits with 1.
  if (argc != 3) {
    std::fprintf(stderr, "usage: zarvo_fontsheet DATA_DIR OUT.png\n");
    return 2;
  }
  auto platform = CreateHeadlessPlatform();
  std::string error;
  if (!platform->Open(PlatformOptions{}, error) || !platform->SetMode({kSheetWidth, kSheetHeight, 32})) {
    std::fprintf(stderr, "zarvo_fontsheet: %s\n", error.c_str());
    return 1;
  }
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  g.platform = platform.get();
  g.programFolder = argv[1];
  g.settings.themes.themeFolders = {""};
  // The same scale that DrawShips uses for its game-size factor.
  g.area.pixelScale = kGamePixelScale;
  // A DataError from loading the font or ship files ends the run with its message.
  try {
    LoadFont(g);
    LoadShipShapes(g);
  } catch (const DataError& e) {
    std::fprintf(stderr, "zarvo_fontsheet: %s\n", e.what());
    return 1;
  }
  ScaleFont(g);
  int top = 20;
  top = DrawGlyphGrid(g, top);
  top = DrawSamples(g, top);
  top = DrawShips(g, top);
  // Only a warning; the cut sheet is still written.
  if (top > kSheetHeight) std::fprintf(stderr, "zarvo_fontsheet: the sheet is cut off at %d pixels\n", kSheetHeight);
  const Canvas& c = platform->canvas;
  // Height is trimmed to the last drawn row, so the unused canvas bottom is left out.
  if (!WritePng(argv[2], c.width, std::min(top, c.height), c.pixels.data())) {
    std::fprintf(stderr, "zarvo_fontsheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
