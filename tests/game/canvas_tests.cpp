// Change tracking of the canvas: which tiles a write marks, and the rectangles
// the window takes to upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_scale.h"

namespace {

using TileSet = std::set<std::pair<int, int>>;

TileSet DirtyTiles(const Canvas& c) {
  TileSet out;
  for (int ty = 0; ty < c.tilesY; ++ty)
    for (int tx = 0; tx < c.tilesX; ++tx)
      if (c.dirtyTiles[static_cast<size_t>(ty) * c.tilesX + tx] & kTileUnshown) out.insert({tx, ty});
  return out;
}

TileSet LitTiles(const Canvas& c) {
  TileSet out;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (GetCanvasPixel(c, x, y)) out.insert({x / kCanvasTile, y / kCanvasTile});
  return out;
}

Canvas CleanCanvas(int width = 1920, int height = 1080) {
  Canvas c;
  ResizeCanvas(c, width, height);
  TakeDirtyRects(c);
  return c;
}

bool SameRect(const CanvasRect& a, const CanvasRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Numbers 0 .. n-1 from a fixed seed, the same with every compiler and library.
struct FixedRandom {
  uint32_t seed;
  int32_t operator()(int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n));
  }
};

// The textbook Bresenham line from a to b, end point left out, clipped pixel by pixel.
void TextbookLine(std::vector<uint32_t>& px, int width, int height, CanvasPoint a, CanvasPoint b, uint32_t colour) {
  int x0 = a.x, y0 = a.y;
  const int dx = std::abs(b.x - x0), dy = -std::abs(b.y - y0), sx = x0 < b.x ? 1 : -1, sy = y0 < b.y ? 1 : -1;
  int err = dx + dy;
  while (x0 != b.x || y0 != b.y) {
    if (x0 >= 0 && y0 >= 0 && x0 < width && y0 < height) px[static_cast<size_t>(y0) * width + x0] = colour;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace

// Every tile a line lights is marked. Lines along an axis or inside a tile
// mark exactly those; a slanted one may also mark a tile it only passes near
// at a tile corner, a few at most.
TEST(CanvasDirty, LinesMarkTheTilesTheyLight) {
  struct Case {
    int x0, y0, x1, y1;
    int extraAllowed;
  } cases[] = {
      {10, 100, 200, 100, 0},     // along a row of tiles
      {700, 5, 700, 900, 0},      // down a column
      {100, 100, 130, 90, 0},     // short, inside one tile
      {-500, 100, 100, 101, 0},   // starting far off the canvas
      {60, 60, 70, 70, 2},        // short, through a tile corner
      {10, 10, 300, 250, 1},      // long, mostly across
      {1900, 20, 1500, 1070, 1},  // long, mostly down, right to left
      {0, 0, 1919, 1079, 3},      // corner to corner, 45 tiles lit
  };
  for (const Case& k : cases) {
    Canvas c = CleanCanvas();
    MoveTo(c, k.x0, k.y0);
    LineTo(c, k.x1, k.y1);
    SCOPED_TRACE(std::to_string(k.x0) + "," + std::to_string(k.y0) + " to " + std::to_string(k.x1) + "," +
                 std::to_string(k.y1));
    const TileSet dirty = DirtyTiles(c), lit = LitTiles(c);
    for (const auto& t : lit) EXPECT_TRUE(dirty.count(t)) << "tile " << t.first << "," << t.second << " not marked";
    EXPECT_LE(dirty.size(), lit.size() + k.extraAllowed) << lit.size() << " lit";
  }
  // A line wholly off the canvas and a pixel off it mark nothing.
  Canvas c = CleanCanvas();
  CanvasPoint off[] = {{-100, -5}, {-10, -400}, {3000, -20}};
  Polyline(c, off, 3);
  SetCanvasPixel(c, 1920, 5, 0xFFFFFF);
  EXPECT_TRUE(DirtyTiles(c).empty());
  EXPECT_TRUE(TakeDirtyRects(c).empty());
}

TEST(CanvasDirty, TakingGivesMergedRectanglesAndResets) {
  Canvas c;
  ResizeCanvas(c, 1920, 1080);
  // A new canvas is all new: one rectangle, the whole of it.
  std::vector<CanvasRect> all = TakeDirtyRects(c);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(SameRect(all[0], {0, 0, 1920, 1080}));
  EXPECT_FALSE(c.anyDirty);
  EXPECT_TRUE(TakeDirtyRects(c).empty());

  // Two tiles one above the other make one band; the last tile is clipped to the canvas.
  SetCanvasPixel(c, 130, 10, 0xFF);
  SetCanvasPixel(c, 190, 70, 0xFF);
  SetCanvasPixel(c, 1919, 1079, 0xFF);
  std::vector<CanvasRect> r = TakeDirtyRects(c);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(SameRect(r[0], {128, 0, 64, 128}));
  EXPECT_TRUE(SameRect(r[1], {1856, 1024, 64, 56}));

  // Runs of different widths stay apart.
  MoveTo(c, 0, 10);
  LineTo(c, 200, 10);
  SetCanvasPixel(c, 5, 70, 0xFF);
  r = TakeDirtyRects(c);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(SameRect(r[0], {0, 0, 256, 64}));
  EXPECT_TRUE(SameRect(r[1], {0, 64, 64, 64}));

  // Clearing marks everything again.
  ClearCanvas(c);
  r = TakeDirtyRects(c);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(SameRect(r[0], {0, 0, 1920, 1080}));
}

// Scaling by regions: redrawing only what a change reaches gives the same
// picture as scaling the whole canvas again, at any factor.
TEST(CanvasScale, RegionsMatchTheWholePicture) {
  struct Case {
    int srcW, srcH, dstW, dstH;
  } cases[] = {{160, 120, 237, 178}, {160, 120, 160, 120}, {200, 150, 120, 90}, {64, 48, 1440, 1080},
               {1, 40, 3, 90},     {40, 1, 90, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.srcW) + "x" + std::to_string(k.srcH) + " to " + std::to_string(k.dstW) + "x" +
                 std::to_string(k.dstH));
    Canvas c = CleanCanvas(k.srcW, k.srcH);
    uint32_t seed = 7;
    for (uint32_t& p : c.pixels) p = (seed = seed * 1664525u + 1013904223u) >> 8;
    CanvasScaler s;
    PrepareScaler(s, k.srcW, k.srcH, k.dstW, k.dstH);
    const CanvasRect whole{0, 0, k.dstW, k.dstH};
    std::vector<uint32_t> before(static_cast<size_t>(k.dstW) * k.dstH), after = before, patched;
    ScaleCanvasArea(s, c, whole, before.data(), k.dstW, 0, 0, false);
    // Change a few pixels, including at the edges, and redraw only what each reaches.
    patched = before;
    const int spots[][2] = {{0, 0}, {k.srcW - 1, k.srcH - 1}, {k.srcW / 2, k.srcH / 3}, {k.srcW - 1, 5}};
    for (const auto& p : spots) {
      SetCanvasPixel(c, p[0], p[1], 0xFFFFFF);
      ScaleCanvasArea(s, c, ScaledArea(s, {p[0], p[1], 1, 1}), patched.data(), k.dstW, 0, 0, false);
    }
    ScaleCanvasArea(s, c, whole, after.data(), k.dstW, 0, 0, false);
    EXPECT_EQ(patched, after);
    EXPECT_NE(before, after);
  }
}

TEST(CanvasScale, OneToOneCopiesAndRedCanMoveHigh) {
  Canvas c = CleanCanvas(3, 2);
  SetCanvasPixel(c, 0, 0, 0x0000FF);  // red
  SetCanvasPixel(c, 2, 1, 0x123456);
  CanvasScaler s;
  PrepareScaler(s, 3, 2, 3, 2);
  std::vector<uint32_t> out(6), swapped(6);
  ScaleCanvasArea(s, c, {0, 0, 3, 2}, out.data(), 3, 0, 0, false);
  EXPECT_EQ(out, c.pixels);
  ScaleCanvasArea(s, c, {0, 0, 3, 2}, swapped.data(), 3, 0, 0, true);
  EXPECT_EQ(swapped[0], 0xFF0000u);
  EXPECT_EQ(swapped[5], 0x563412u);
  // The plain 1:1 copy gives the same, a part at a time, at an offset in a wider picture.
  std::vector<uint32_t> wide(4 * 3, 7u);
  CopyCanvasArea(c, {0, 0, 3, 1}, wide.data(), 4, 1, 1, true);
  CopyCanvasArea(c, {1, 1, 2, 1}, wide.data(), 4, 1, 1, true);
  EXPECT_EQ(wide, (std::vector<uint32_t>{7, 7, 7, 7, 7, swapped[0], swapped[1], swapped[2], 7, 7, swapped[4],
                                         swapped[5]}));
  // Doubled, a lone pixel spreads evenly: the picture stays symmetric.
  Canvas dot = CleanCanvas(3, 3);
  SetCanvasPixel(dot, 1, 1, 0xFFFFFF);
  PrepareScaler(s, 3, 3, 6, 6);
  std::vector<uint32_t> big(36);
  ScaleCanvasArea(s, dot, {0, 0, 6, 6}, big.data(), 6, 0, 0, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(big[y * 6 + x], big[(5 - y) * 6 + (5 - x)]) << x << "," << y;
  EXPECT_GT(big[2 * 6 + 2] & 0xFF, 0x80u);
}

// A segment with both ends on the canvas takes the unchecked stepping; the same
// segment ending one pixel past an edge (never lit: lines leave out their end
// point) takes the checked one. Both must light the same pixels, in every
// direction: the end lies past the right, left, bottom and top edge in turn,
// on a canvas one pixel larger (and the drawing moved by one) for the unchecked run.
TEST(CanvasLines, OnCanvasSteppingMatchesTheCheckedPath) {
  constexpr int kW = 97, kH = 61;
  FixedRandom next{12345};
  const struct {
    const char* edge;
    int growX, growY, shiftX, shiftY;
  } edges[] = {{"right", 1, 0, 0, 0}, {"left", 1, 0, 1, 0}, {"bottom", 0, 1, 0, 0}, {"top", 0, 1, 0, 1}};
  for (const auto& k : edges) {
    SCOPED_TRACE(k.edge);
    for (int i = 0; i < 300; ++i) {
      const int32_t x0 = next(kW), y0 = next(kH);
      int32_t x1 = next(kW), y1 = next(kH);
      if (k.growX) x1 = k.shiftX ? -1 : kW;
      if (k.growY) y1 = k.shiftY ? -1 : kH;
      Canvas fast, checked;
      ResizeCanvas(fast, kW + k.growX, kH + k.growY);
      ResizeCanvas(checked, kW, kH);
      SetPenColour(fast, 0x123456);
      SetPenColour(checked, 0x123456);
      MoveTo(fast, x0 + k.shiftX, y0 + k.shiftY);
      LineTo(fast, x1 + k.shiftX, y1 + k.shiftY);
      MoveTo(checked, x0, y0);
      LineTo(checked, x1, y1);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          ASSERT_EQ(GetCanvasPixel(fast, x + k.shiftX, y + k.shiftY), GetCanvasPixel(checked, x, y))
              << "segment " << x0 << "," << y0 << " to " << x1 << "," << y1 << " at " << x << "," << y;
      EXPECT_EQ(GetCanvasPixel(fast, x1 + k.shiftX, y1 + k.shiftY), 0u);
    }
  }
}

// Outlines wholly on the canvas are drawn without per-segment checks. Random
// outlines of short and long segments in every direction, some running along
// the edges, must light exactly the pixels of the textbook Bresenham line
// (end points left out) and mark the same tiles as the same segments drawn
// one by one with LineTo; one point past an edge sends the outline down the
// checked path, which must light the same pixels on the canvas.
TEST(CanvasLines, OutlinesLightTheTextbookPixels) {
  constexpr int kW = 211, kH = 137;
  FixedRandom next{777};
  auto textbook = [](std::vector<uint32_t>& px, CanvasPoint a, CanvasPoint b) {
    TextbookLine(px, kW, kH, a, b, 0xABCDEF);
  };
  for (int i = 0; i < 400; ++i) {
    const int count = 2 + next(12);
    const bool offEdge = i % 4 == 3;
    std::vector<CanvasPoint> points;
    for (int k = 0; k < count; ++k) {
      const int span = next(3) == 0 ? 200 : 12;  // mostly short segments, as outlines are
      CanvasPoint p = k == 0 ? CanvasPoint{next(kW), next(kH)} : points.back();
      p.x = std::clamp(p.x + next(2 * span + 1) - span, 0, kW - 1);
      p.y = std::clamp(p.y + next(2 * span + 1) - span, 0, kH - 1);
      points.push_back(p);
    }
    if (offEdge) points[next(count)].x = kW + next(5);
    std::vector<uint32_t> expected(static_cast<size_t>(kW) * kH, 0);
    for (int k = 1; k < count; ++k) textbook(expected, points[k - 1], points[k]);
    Canvas outline = CleanCanvas(kW, kH), oneByOne = CleanCanvas(kW, kH);
    SetPenColour(outline, 0xABCDEF);
    SetPenColour(oneByOne, 0xABCDEF);
    Polyline(outline, points.data(), count);
    MoveTo(oneByOne, points[0].x, points[0].y);
    for (int k = 1; k < count; ++k) LineTo(oneByOne, points[k].x, points[k].y);
    ASSERT_EQ(outline.pixels, expected) << "outline " << i << " of " << count << " points";
    ASSERT_EQ(oneByOne.pixels, expected) << "outline " << i;
    ASSERT_EQ(DirtyTiles(outline), DirtyTiles(oneByOne)) << "outline " << i;
  }
}

// Short segments take precomputed steps and always store 16 times, the
// stores past the end repeating the last pixel; on a canvas too wide for the
// table's 16-bit steps they are stepped instead. Every segment of up to 17
// steps each way (both sides of the switch to stepping, and the empty
// segment), each in a cell of its own, over a canvas already drawn on in
// another colour, must light exactly the textbook pixels, the end points left
// as they were, and mark the tiles it lights.
TEST(CanvasLines, EveryShortSegmentLightsTheTextbookPixels) {
  constexpr int kReach = 17, kCell = 2 * kReach + 3, kSide = 2 * kReach + 1;
  const struct {
    const char* name;
    int width, height;
  } canvases[] = {{"square", kSide * kCell, kSide * kCell}, {"wider than the steps reach", 32768 + 11, kCell * 2}};
  for (const auto& k : canvases) {
    SCOPED_TRACE(k.name);
    const int cellsPerRow = k.width / kCell;
    Canvas c = CleanCanvas(k.width, k.height);
    std::fill(c.pixels.begin(), c.pixels.end(), 0x010203u);
    std::vector<uint32_t> expected = c.pixels;
    SetPenColour(c, 0x405060);
    for (int i = 0; i < kSide * kSide; ++i) {
      const CanvasPoint from{i % cellsPerRow * kCell + kReach + 1, i / cellsPerRow * kCell + kReach + 1};
      const CanvasPoint to{from.x + i % kSide - kReach, from.y + i / kSide - kReach};
      TextbookLine(expected, k.width, k.height, from, to, 0x405060);
      const CanvasPoint points[] = {from, to};
      Polyline(c, points, 2);
    }
    ASSERT_EQ(c.pixels, expected);
    TileSet lit;
    for (int y = 0; y < k.height; ++y)
      for (int x = 0; x < k.width; ++x)
        if (GetCanvasPixel(c, x, y) == 0x405060u) lit.insert({x / kCanvasTile, y / kCanvasTile});
    const TileSet marked = DirtyTiles(c);
    for (const auto& t : lit) EXPECT_TRUE(marked.count(t)) << "tile " << t.first << "," << t.second;
  }
}

TEST(CanvasDirty, ManyOrLargeChangedPartsGoWhole) {
  const int w = 1280, h = 960;
  EXPECT_FALSE(ChangedPartsCostMore({}, w, h));
  EXPECT_FALSE(ChangedPartsCostMore({{0, 0, 64, 64}, {640, 320, 128, 64}}, w, h));
  EXPECT_TRUE(ChangedPartsCostMore({{0, 0, w, h}}, w, h));
  EXPECT_TRUE(ChangedPartsCostMore({{0, 0, w, h / 2}, {0, h / 2, w, h / 2}}, w, h));
  EXPECT_FALSE(ChangedPartsCostMore({{0, 0, w, h / 2}, {0, h / 2 + 64, w, h / 2 - 64}}, w, h));
  // Tiles one by one: half the canvas costs as much as the whole.
  std::vector<CanvasRect> tiles;
  for (int y = 0; y < h; y += 2 * kCanvasTile)
    for (int x = 0; x < w; x += kCanvasTile) tiles.push_back({x, y, kCanvasTile, kCanvasTile});
  EXPECT_TRUE(ChangedPartsCostMore(tiles, w, h));
  tiles.resize(tiles.size() / 2);
  EXPECT_FALSE(ChangedPartsCostMore(tiles, w, h));
}
