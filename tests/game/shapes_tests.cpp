// Ship shapes, the scaling pass, the shape transform, outline drawing and the vector helpers.
#include <cmath>

#include "common/data_error.h"
#include "game/graphics/graphics.h"
#include "tests/game/test_window.h"

namespace {

// The first number is the index of the last point, so 2 means three points; then x and y follow
// one per line with CRLF endings, giving (0,-10), (7,8) and (-7,8).
const char* kTriangle = "2\r\n0\r\n-10\r\n7\r\n8\r\n-7\r\n8\r\n";

struct ShipWindow : TestWindow {
  ShipWindow() : TestWindow(false, 1024, 768) {
    // Index 0 loads from the program folder's Objects; the theme test switches to index 1.
    g.settings.themes.themeFolders = {"", "Neon"};
    g.settings.themes.themeIndex = 0;
    folder.Write("Objects/PlayerShip1.2do", kTriangle);
    // The comma-separated form is read too; its farthest point (9,9) sets shipRadius to sqrt(162),
    // about 12.73, beyond 12 for (0,-12).
    folder.Write("Objects/ShipBBox.2do", "2, 0,-12, 9,9, -9,9\n");
    // A last index of 1 gives two points; the flame is open, so no closing copy is added.
    folder.Write("Objects/ShipThrust.2do", "1\n-3\n9\n3\n9\n");
  }
};

// Counts every nonzero pixel, so a complete erase must bring the count back to zero.
int CountLit(const Canvas& c) {
  int n = 0;
  for (uint32_t p : c.pixels) n += p != 0;
  return n;
}

}  // namespace

TEST(ShipShapes, ClosedShapesRepeatTheirFirstPointOpenShapesDoNot) {
  ShipWindow t;
  LoadShipShapes(t.g);
  const Graphics& x = t.g.gfx;
  // The closed ship gets a fourth point repeating its first, so last becomes 3 instead of 2.
  ASSERT_EQ(x.shipShape.last, 3);
  ASSERT_EQ(x.shipShape.points.size(), 4u);
  EXPECT_EQ(x.shipShape.points[1].x, 7);
  EXPECT_EQ(x.shipShape.points[2].y, 8);
  EXPECT_EQ(x.shipShape.points[3].x, 0);
  EXPECT_EQ(x.shipShape.points[3].y, -10);
  EXPECT_EQ(x.shipBBox.last, 3);
  ASSERT_EQ(x.thrustShape.last, 1);
  EXPECT_EQ(x.thrustShape.points.size(), 2u);
  EXPECT_EQ(x.thrustShape.points[1].x, 3);
  EXPECT_FLOAT_EQ(x.shipRadius, std::sqrt(162.0f));  // (9, 9) is farther out than (0, -12)
  EXPECT_EQ(x.objectsFolder, t.folder / "Objects");
}

TEST(ShipShapes, ThemeWithoutObjectsFolderUsesTheProgramFolder) {
  ShipWindow t;
  t.g.settings.themes.themeIndex = 1;
  // The theme folder exists but has no Objects folder, so loading falls back to the program
  // folder.
  t.folder.Write("Neon/zarvo.ini", "");
  LoadShipShapes(t.g);
  EXPECT_EQ(t.g.gfx.objectsFolder, t.folder / "Objects");
  EXPECT_EQ(t.g.gfx.shipShape.last, 3);

  // With its own Objects folder, all three files come from the theme (no per-file fallback).
  t.folder.Write("Neon/Objects/PlayerShip1.2do", "3, 0,-9, 5,5, 0,2, -5,5\n");
  t.folder.Write("Neon/Objects/ShipBBox.2do", "2, 0,-9, 5,5, -5,5\n");
  t.folder.Write("Neon/Objects/ShipThrust.2do", "1, -2,6, 2,6\n");
  LoadShipShapes(t.g);
  EXPECT_EQ(t.g.gfx.objectsFolder, t.folder / "Neon/Objects");
  EXPECT_EQ(t.g.gfx.shipShape.last, 4);
  // With one theme file gone, loading throws instead of taking that file from the program folder.
  std::filesystem::remove(t.folder / "Neon/Objects/ShipThrust.2do");
  EXPECT_THROW(LoadShipShapes(t.g), DataError);
}

// Field 1 is the point count; field 7 is the third point's y, so a file one coordinate short runs
// out there.
TEST(ShipShapes, BadFilesAreReadErrorsNamingFileAndField) {
  struct Case {
    const char* text;  // PlayerShip1.2do; nullptr = missing
    int number;
    int field;
  } cases[] = {
      {nullptr, kErrorFileNotFound, 0},
      {"2\n0\n-10\n7\n8\n-7\n", kErrorPastEndOfFile, 7},  // one coordinate short
      {"", kErrorPastEndOfFile, 1},
      {"2\n0\n-10\nseven\n8\n-7\n8\n", kErrorTypeMismatch, 4},
      {"-3\n0\n0\n", kErrorOverflow, 1},
      {"40000\n", kErrorOverflow, 1},
  };
  for (const Case& c : cases) {
    ShipWindow t;
    if (c.text)
      t.folder.Write("Objects/PlayerShip1.2do", c.text);
    else
      std::filesystem::remove(t.folder / "Objects/PlayerShip1.2do");
    // Labels any failure with the file text, since every case runs in the same loop.
    SCOPED_TRACE(c.text ? c.text : "(missing)");
    try {
      LoadShipShapes(t.g);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.number, c.number);
      EXPECT_EQ(e.field, c.field);
      EXPECT_NE(std::string(e.what()).find("PlayerShip1.2do"), std::string::npos) << e.what();
    }
  }
}

// Shapes scale by pixelScale 0.8 times globalGameScale 0.5 times shipScale 0.5, which is 0.2;
// speeds skip shipScale and scale by 0.4.
TEST(ShapeScaling, ShipsAndRulesScaleOnceWithHalvesAwayFromZero) {
  ShipWindow t;
  t.folder.Write("Objects/PlayerShip1.2do", "3, 10,-25, 5,0, -5,0, 0,0\n");
  t.folder.Write("Objects/ShipBBox.2do", "3, 10,-25, 5,0, -5,0, 20,20\n");
  t.folder.Write("Objects/ShipThrust.2do", "1, 5,0, -5,0\n");
  LoadShipShapes(t.g);
  GameStyle& s = t.g.settings.style;
  t.g.area.pixelScale = 0.8f;
  s.globalGameScale = 0.5f;
  s.shipScale = 0.5f;
  s.thrustStrength = 0.001f;
  s.maxShipSpeed = 1.0f;
  s.maxJunkSpeed = 0.4f;
  float radius = t.g.gfx.shipRadius;
  ScaleShapesToScreen(t.g);
  const Graphics& x = t.g.gfx;
  // Factor 0.2: (10, -25) -> (2, -5); (5, 0) -> (1, 0).
  EXPECT_EQ(x.shipShape.points[0].x, 2);
  EXPECT_EQ(x.shipShape.points[0].y, -5);
  EXPECT_EQ(x.shipShape.points[1].x, 1);
  // Index 4 is the closing copy of (10,-25), because this ship has last 4 after closing.
  EXPECT_EQ(x.shipShape.points[4].x, 2);  // the closing copy is scaled with the rest
  // The bounding shape: only the collision triangle (points 0..2) is scaled.
  EXPECT_EQ(x.shipBBox.points[2].x, -1);
  EXPECT_EQ(x.shipBBox.points[3].x, 20);
  EXPECT_FLOAT_EQ(x.shipRadius, radius * 0.2f);
  EXPECT_FLOAT_EQ(s.thrustStrength, 0.001f * 0.4f);
  EXPECT_FLOAT_EQ(s.maxShipSpeed, 0.4f);
  // The junk cap is maxJunkSpeed 0.4 times the speed factor 0.4.
  EXPECT_FLOAT_EQ(x.junkSpeedCap, 0.4f * 0.4f);

  // A factor of 0.5 puts (5, 0) and (-5, 0) on a half: away from zero.
  Shape shape{{{5, 0}, {-5, 0}, {3, -3}}, 2};
  // 3 times 0.5 is 1.5, which rounds away from zero to 2, and -3 becomes -2.
  ScaleShapePoints(shape, 0, shape.last, 0.5f);
  EXPECT_EQ(shape.points[0].x, 3);
  EXPECT_EQ(shape.points[1].x, -3);
  EXPECT_EQ(shape.points[2].x, 2);
  EXPECT_EQ(shape.points[2].y, -2);
}

// Unlike ScaleShapePoints, halves here go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
TEST(ShapeTransform, RotatesClockwiseAndRoundsHalfToEven) {
  const float pi = 3.14159265f;
  struct Case {
    ShapePoint p;
    float angle, x, y;
    int32_t ex, ey;
  } cases[] = {
      {{10, 0}, pi / 2, 100, 100, 100, 110},  // a quarter turn takes +x to +y (down the screen)
      {{0, -10}, pi / 2, 0, 0, 10, 0},        // "up" turns to the right
      {{0, -10}, pi, 0, 0, 0, 10},
      {{3, 4}, 0, 0.5f, 1.5f, 4, 6},          // 3.5 -> 4, 5.5 -> 6
      {{3, 4}, 0, -0.5f, 0.5f, 2, 4},         // 2.5 -> 2, 4.5 -> 4
  };
  for (const Case& c : cases) {
    // Starts zeroed, so a point that is never written fails the check.
    CanvasPoint out{};
    TransformShape(&c.p, 0, c.angle, c.x, c.y, &out);
    EXPECT_EQ(out.x, c.ex) << c.p.x << "," << c.p.y << " angle " << c.angle;
    EXPECT_EQ(out.y, c.ey) << c.p.x << "," << c.p.y << " angle " << c.angle;
  }
}

TEST(ShapeDrawing, OutlineDrawsInItsColourAndEraseLeavesNothing) {
  TestWindow t(false, 200, 200);
  Shape tri{{{0, -10}, {7, 8}, {-7, 8}, {0, -10}}, 3};
  CanvasPoint pts[4];
  // At angle 0 around (100,100), the apex lands at (100,90) and the base at y 108.
  TransformShape(tri, 0, 100, 100, pts);
  Canvas& c = t.platform->canvas;
  // Passing last 3 draws the closing edge from (-7,8) back to the apex.
  DrawOutline(t.g, pts, tri.last, 0x00FF00);
  EXPECT_EQ(GetCanvasPixel(c, 100, 90), 0x00FF00u);  // the apex
  EXPECT_EQ(GetCanvasPixel(c, 100, 108), 0x00FF00u);  // the closing base edge
  EXPECT_GT(CountLit(c), 40);
  EraseOutline(t.g, pts, tri.last);
  EXPECT_EQ(CountLit(c), 0);

  // The open flame is a single segment: two points, one line.
  Shape flame{{{-3, 9}, {3, 9}}, 1};
  CanvasPoint f[2];
  TransformShape(flame, 0, 100, 100, f);
  DrawOutline(t.g, f, flame.last, 0xFFFFFF);
  // The segment runs from (97,109) to (103,109), which is seven pixels, but the end point is not
  // drawn, leaving 6.
  EXPECT_EQ(CountLit(c), 6);  // the end point is left out by the pen
}

TEST(Vectors, NormaliseLengthAndScale) {
  struct Case {
    float x, y, length, nx, ny;
  } cases[] = {{0, 0, 0, 0, 0}, {3, 4, 5, 0.6f, 0.8f}, {-6, 0, 6, -1, 0}, {1e-30f, 0, 1e-30f, 1, 0}};
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    EXPECT_FLOAT_EQ(VectorLength(c.x, c.y), c.length);
    EXPECT_FLOAT_EQ(NormaliseVector(x, y), c.length);
    EXPECT_FLOAT_EQ(x, c.nx);
    EXPECT_FLOAT_EQ(y, c.ny);
  }
  float x = 3, y = 4;
  // Returns the old length 5 and stretches (3,4) to length 10, giving (6,8).
  EXPECT_FLOAT_EQ(ScaleVectorTo(x, y, 10), 5);
  EXPECT_FLOAT_EQ(x, 6);
  EXPECT_FLOAT_EQ(y, 8);
  x = y = 0;
  // A zero vector has no direction, so it returns 0 and stays at the origin.
  EXPECT_FLOAT_EQ(ScaleVectorTo(x, y, 10), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}
