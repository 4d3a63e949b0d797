// Explosions: shape files, starting with copies at the edges, growth and end, drawing,
// slow motion, screen shake and blasts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <utility>

#include "common/data_error.h"
#include "common/png_write.h"
#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// The fields of one shape file, as text; Text() joins them one per line.
struct ShapeFile {
  std::string points = "3, 0,-2, 2,0, 0,2, -2,0";  // N, then the points
  std::string dots = "FALSE";
  std::string blast = "FALSE";
  std::string maxScale = "10";
  std::string growth = "0.05";
  std::string rgb = "200, 100, 40";
  std::string randomColour = "False";
  std::string sizeFactor = "1";
  std::string slowMotion = "False";
  std::string shake = "False";
  std::string shakeAmount = "0";
  std::string sound = "\"\"";
  std::string blastFields;  // "damage, randomDamage" for blast shapes
  std::string Text() const {
    std::string t = "\"Test shape\"\r\n" + points + "\r\nsettings\r\n" + dots + "\r\n" + blast + "\r\n" + maxScale +
                    "\r\n" + growth + "\r\n" + rgb + "\r\n" + randomColour + "\r\n" + sizeFactor + "\r\n" +
                    slowMotion + "\r\n" + shake + "\r\n" + shakeAmount + "\r\n" + sound + "\r\n";
    return blastFields.empty() ? t : t + blastFields + "\r\n";
  }
};

std::string ShapeName(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "Explosions/Explode%02d.2do", k);
  return name;
}

// A 1280x960 window: pixel scale 1, the play area the whole canvas, no wrapping.
struct ExplosionWindow : TestWindow {
  ExplosionWindow() : TestWindow(false, 1280, 960) {
    g.settings.themes.themeFolders = {""};
    ComputePlayArea(g);
    BuildRainbowPalette(g);
    GameStyle& st = g.settings.style;
    st.wrapEdges = 0;
    st.useHitPoints = -1;
    st.normalTimeScale = 1;
    st.slowmoTimeScale = 0.35f;
  }
  void WriteAllShapes(const ShapeFile& f) {
    for (int k = 0; k < kExplosionShapes; ++k) folder.Write(ShapeName(k), f.Text());
  }
  // A diamond of radius 2 around the centre, closed: count 5.
  ExplosionShape& Diamond(int k, float maxScale, float growthSpeed) {
    ExplosionShape& s = g.world.explosions.explosionShapes[k];
    s = ExplosionShape{};
    s.kind = static_cast<int16_t>(k);
    const ExplosionPoint pts[] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    for (int j = 0; j < 5; ++j) s.points[j] = pts[j];
    s.count = 5;
    s.radius = 2;
    s.maxScale = maxScale;
    s.growthSpeed = growthSpeed;
    s.red = 200, s.green = 100, s.blue = 40;
    return s;
  }
  Explosion& Slot(int i) { return g.world.explosions.explosions[i]; }
  int ActiveCount() {
    int n = 0;
    for (const Explosion& e : g.world.explosions.explosions) n += e.active != 0;
    return n;
  }
  void Frame(float ms) {
    g.area.frameScale = ms;
    UpdateExplosions(g);
  }
  int LitPixels() {
    int n = 0;
    for (uint32_t p : platform->canvas.pixels) n += p != 0;
    return n;
  }
};

int32_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

int ErrorNumberOf(ExplosionWindow& w, std::string* message = nullptr) {
  try {
    LoadExplosionShapes(w.g);
  } catch (const DataError& e) {
    if (message) *message = e.what();
    return e.number;
  }
  return 0;
}

}  // namespace

TEST(ExplosionShapes, OutlinesCloseDotsDoNotAndTheTailFieldsAreRead) {
  ExplosionWindow w;
  w.WriteAllShapes(ShapeFile{});
  ShapeFile dots;
  dots.points = "2, 1,0, 0,-3, -1,1";
  dots.dots = "true dots";  // only the first four letters count
  dots.blast = "TRUE";
  dots.maxScale = "40";
  dots.growth = "-0.5";
  dots.randomColour = "TRUE";
  dots.sizeFactor = "2";
  dots.slowMotion = "true";
  dots.shake = "TRUEISH";
  dots.shakeAmount = "12";
  dots.sound = "Sounds\\BlastNova.wav";
  dots.blastFields = "7.5, #TRUE#";
  w.folder.Write("Explosions/explode09.2DO", dots.Text());  // names are looked up ignoring case
  std::filesystem::remove(w.folder / ShapeName(9));
  LoadExplosionShapes(w.g);

  const Explosions& ex = w.g.world.explosions;
  EXPECT_EQ(ex.explosionsFolder, w.folder / "Explosions");
  const ExplosionShape& outline = ex.explosionShapes[3];
  EXPECT_EQ(outline.kind, 3);
  EXPECT_EQ(outline.count, 5);
  EXPECT_FALSE(outline.dots);
  EXPECT_FLOAT_EQ(outline.points[4].y, -2);  // point N + 1 repeats point 0
  EXPECT_FLOAT_EQ(outline.radius, 2);
  EXPECT_FALSE(outline.blast || outline.slowMotion || outline.shake || outline.randomColour);
  EXPECT_EQ(Rgb(outline.red, outline.green, outline.blue), Rgb(200, 100, 40));
  EXPECT_EQ(outline.soundFile, "");
  EXPECT_EQ(outline.sound, -1);

  const ExplosionShape& d = ex.explosionShapes[9];
  EXPECT_EQ(d.count, 3);
  EXPECT_TRUE(d.dots && d.blast && d.randomColour && d.slowMotion && d.shake && d.randomDamage);
  EXPECT_FLOAT_EQ(d.points[1].y, -6);  // the size factor multiplies the points
  EXPECT_FLOAT_EQ(d.points[3].x, 0);   // a dot shape has no closing point
  EXPECT_FLOAT_EQ(d.radius, 6);
  EXPECT_FLOAT_EQ(d.maxScale, 40);
  EXPECT_FLOAT_EQ(d.growthSpeed, -0.5f);
  EXPECT_EQ(d.shakeAmount, 12);
  EXPECT_FLOAT_EQ(d.damage, 7.5f);
  EXPECT_EQ(d.soundFile, "Sounds\\BlastNova.wav");

  // The scaling pass: pixel scale 0.8 and global scale 0.5 give 0.4 on the points (all slots) and
  // the radius. The scale limit and the growth are plain factors on those lengths and stay.
  w.g.area.pixelScale = 0.8f;
  w.g.settings.style.globalGameScale = 0.5f;
  ScaleExplosionShapes(w.g);
  EXPECT_FLOAT_EQ(d.points[1].y, -2.4f);
  EXPECT_FLOAT_EQ(d.maxScale, 40);
  EXPECT_FLOAT_EQ(d.growthSpeed, -0.5f);
  EXPECT_FLOAT_EQ(d.radius, 2.4f);
  EXPECT_FLOAT_EQ(ExplosionShapeFirstY(w.g, 3), -0.8f);
}

// The widest reach of an explosion (radius x scale, also its blast reach) as a share of the play width,
// on a screen of the given size with the given Global Game Scale.
static float WidestReachShare(int width, int height, float gameScale) {
  TestWindow t(false, width, height);
  GameWindow& g = t.g;
  g.settings.themes.themeFolders = {""};
  g.settings.style.globalGameScale = gameScale;
  g.settings.style.wrapEdges = 0;
  g.settings.style.normalTimeScale = 1;
  const ShapeFile f;
  for (int k = 0; k < kExplosionShapes; ++k) t.folder.Write(ShapeName(k), f.Text());
  ComputePlayArea(g);
  BuildRainbowPalette(g);
  LoadExplosionShapes(g);
  ScaleExplosionShapes(g);
  SpawnExplosion(g, 5, g.area.playCentreX, g.area.playCentreY, 0, -1);
  const Explosion& e = g.world.explosions.explosions[0];
  float widest = 0;
  g.area.frameScale = 10;
  for (int frame = 0; frame < 1000 && e.active; ++frame) {
    UpdateExplosions(g);
    widest = std::max(widest, e.radius * e.scale);
  }
  EXPECT_FALSE(e.active);
  return widest / g.area.playWidth;
}

TEST(ExplosionShapes, ReachIsTheSameShareOfThePlayAreaOnEveryScreen) {
  // The diamond of radius 2 grows to scale 10: 20 of the 1280 units across.
  const float share = 20.0f / 1280;
  const struct {
    int width, height;
    float gameScale, expected;
  } cases[] = {
      {1280, 960, 1, share}, {1920, 1080, 1, share}, {800, 600, 1, share}, {1920, 1080, 0.5f, share / 2},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(WidestReachShare(c.width, c.height, c.gameScale), c.expected, c.expected * 0.02f)
        << c.width << "x" << c.height << " at game scale " << c.gameScale;
}

TEST(ExplosionShapes, ThemeFolderReplacesTheWholeFolder) {
  ExplosionWindow w;
  w.WriteAllShapes(ShapeFile{});
  w.g.settings.themes.themeFolders = {"", "Neon"};
  w.g.settings.themes.themeIndex = 1;
  ShapeFile themed;
  themed.maxScale = "99";
  for (int k = 0; k < kExplosionShapes; ++k) w.folder.Write("Neon/" + ShapeName(k), themed.Text());
  LoadExplosionShapes(w.g);
  EXPECT_EQ(w.g.world.explosions.explosionsFolder, w.folder / "Neon/Explosions");
  EXPECT_FLOAT_EQ(w.g.world.explosions.explosionShapes[50].maxScale, 99);
  // No per-file fallback: a missing themed file is an error even though the program has it.
  std::filesystem::remove(w.folder / ("Neon/" + ShapeName(12)));
  EXPECT_EQ(ErrorNumberOf(w), kErrorFileNotFound);
}

TEST(ExplosionShapes, BadFilesAreDataErrorsNamingTheFile) {
  auto many = [](int n) {
    std::string s = std::to_string(n - 1);
    for (int i = 0; i < n; ++i) s += ", 1," + std::to_string(i);
    return s;
  };
  struct Case {
    const char* what;
    int kind;
    ShapeFile file;
    bool missing;
    int number;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, int kind, auto change, int number, bool missing = false) {
    ShapeFile f;
    change(f);
    cases.push_back({what, kind, f, missing, number});
  };
  add("missing file", 7, [](ShapeFile&) {}, kErrorFileNotFound, true);
  add("102 dots", 20, [&](ShapeFile& f) { f.points = many(102), f.dots = "TRUE"; }, kErrorOverflow);
  add("101 dots fit", 20, [&](ShapeFile& f) { f.points = many(101), f.dots = "TRUE"; }, 0);
  add("outline of 101 points has no slot to close", 20, [&](ShapeFile& f) { f.points = many(101); }, kErrorOverflow);
  add("outline of 100 points fits", 20, [&](ShapeFile& f) { f.points = many(100); }, 0);
  add("negative N", 20, [](ShapeFile& f) { f.points = "-1"; }, kErrorOverflow);
  add("word for a coordinate", 20, [](ShapeFile& f) { f.points = "1, 0,-2, two,0"; }, kErrorTypeMismatch);
  add("word for maxScale", 20, [](ShapeFile& f) { f.maxScale = "big"; }, kErrorTypeMismatch);
  add("bad randomDamage", 20, [](ShapeFile& f) { f.blast = "TRUE", f.blastFields = "5, maybe"; }, kErrorTypeMismatch);
  add("blast without its damage fields", 20, [](ShapeFile& f) { f.blast = "TRUE"; }, kErrorPastEndOfFile);
  add("maxScale 0", 20, [](ShapeFile& f) { f.maxScale = "0"; }, kErrorOverflow);
  add("growth 0 would never end", 20, [](ShapeFile& f) { f.growth = "0"; }, kErrorOverflow);
  add("warp flash with y0 = 0", 7, [](ShapeFile& f) { f.points = "1, 2,0, 0,2"; }, kErrorOverflow);
  add("other shapes may start at y 0", 6, [](ShapeFile& f) { f.points = "1, 2,0, 0,2"; }, 0);
  for (const Case& c : cases) {
    ExplosionWindow w;
    w.WriteAllShapes(ShapeFile{});
    if (c.missing)
      std::filesystem::remove(w.folder / ShapeName(c.kind));
    else
      w.folder.Write(ShapeName(c.kind), c.file.Text());
    std::string message;
    EXPECT_EQ(ErrorNumberOf(w, &message), c.number) << c.what;
    if (c.number) {
      EXPECT_NE(message.find(ShapeName(c.kind).substr(11)), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(ExplosionShapes, ShippedShapesFitTheSizesTheGamePasses) {
  TestWindow t(true, 1920, 1080);
  GameWindow& g = t.g;
  LoadSettings(g);
  ComputePlayArea(g);
  LoadShipShapes(g);
  LoadExplosionShapes(g);
  ScaleShapesToScreen(g);
  const ExplosionShape* s = g.world.explosions.explosionShapes;
  const float r = g.gfx.shipRadius;
  for (int k = 0; k < kExplosionShapes; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s[k].kind, k);
    EXPECT_GT(s[k].radius, 0);
    if (k != 7) {
      EXPECT_GT(s[k].growthSpeed, 0) << "only the warp flash shrinks";
    }
    // The attract mode starts kinds 0..14 at scale 15: they must still have room to grow and be seen.
    if (k < 15) {
      EXPECT_GT(s[k].maxScale, 15 * 1.5f);
    }
    if (k >= 40) {
      EXPECT_FALSE(s[k].blast || s[k].slowMotion || s[k].shake) << "junk breaks are plain";
    }
    if (s[k].blast) {
      EXPECT_LT(s[k].damage, 1.0f) << "blast damage is per game ms";
    }
  }
  // Warp flash: shrinks from 5 (leaving: 10) ship radii, so it starts below its maxScale and above 1.
  const float y7 = ExplosionShapeFirstY(g, 7), y8 = ExplosionShapeFirstY(g, 8);
  ASSERT_LT(y7, 0);
  ASSERT_LT(y8, 0);
  const float warp = -(r * 5) / y7, leave = -(r * 10) / y7;
  EXPECT_GT(warp, 1);
  EXPECT_LT(leave, s[7].maxScale);
  EXPECT_LT(s[7].growthSpeed, 0);
  // Return flash: grows from one ship radius.
  const float back = -r / y8;
  EXPECT_GT(back, 0);
  EXPECT_LT(back, s[8].maxScale / 2);
  // The nova slows the game and shakes the screen; the ship deaths together are a big burst.
  bool nova = false;
  for (int k = 0; k < kExplosionShapes; ++k) nova |= s[k].blast && s[k].slowMotion && s[k].shake;
  EXPECT_TRUE(nova);
  EXPECT_GT(std::max(s[0].radius * s[0].maxScale, s[1].radius * s[1].maxScale), 8 * r);
}

TEST(Explosions, StartTakesTheLowestFreeSlotAndCopiesItsShape) {
  ExplosionWindow w;
  ExplosionShape& s = w.Diamond(4, 10, 0.05f);
  s.blast = -1;
  s.damage = 8;
  s.randomDamage = -1;
  s.slowMotion = s.shake = s.dots = s.randomColour = -1;
  s.shakeAmount = 6;
  w.g.settings.style.damageScale = 2;
  w.Slot(0).active = -1;
  w.Slot(1).drawn = -1;  // still on screen: not reused before it is erased
  SpawnExplosion(w.g, 4, 100, 200, 3, 2);
  const Explosion& e = w.Slot(2);
  ASSERT_TRUE(e.active);
  EXPECT_EQ(e.kind, 4);
  EXPECT_EQ(e.owner, 2);
  EXPECT_FLOAT_EQ(e.scale, 3);
  EXPECT_FLOAT_EQ(e.growth, 0);
  EXPECT_GE(e.growthSpeed, 0.05f * 0.8f);
  EXPECT_LT(e.growthSpeed, 0.05f * 1.2f);
  EXPECT_TRUE(e.blast && e.slowMotion && e.shake && e.dots && e.randomColour);
  EXPECT_EQ(e.shakeAmount, 6);
  EXPECT_EQ(e.count, 5);
  EXPECT_FLOAT_EQ(e.x, 100);
  EXPECT_FLOAT_EQ(e.y, 200);
  // Damage between half and one and a half times the shape's, times the damage scale.
  EXPECT_GE(e.damage, 8 * 0.5f * 2);
  EXPECT_LE(e.damage, 8 * 1.5f * 2);
  // The points are the shape's turned by one angle: lengths kept, a quarter turn apart.
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(std::hypot(e.points[j].x, e.points[j].y), 2, 1e-5);
  EXPECT_NEAR(e.points[0].x * e.points[1].x + e.points[0].y * e.points[1].y, 0, 1e-5);
  EXPECT_NEAR(e.points[4].x, e.points[0].x, 1e-6);

  // Without hit points a blast carries no damage (whatever it reaches is destroyed outright).
  w.g.settings.style.useHitPoints = 0;
  SpawnExplosion(w.g, 4, 0, 0, 0, -1);
  EXPECT_FLOAT_EQ(w.Slot(3).damage, 0);
}

TEST(Explosions, ExtraExplosionsAreDroppedWhenAllSlotsAreTaken) {
  ExplosionWindow w;
  w.Diamond(0, 10, 0.05f);
  for (int i = 0; i < kMaxExplosions + 5; ++i) SpawnExplosion(w.g, 0, 640, 480, 0, -1);
  EXPECT_EQ(w.ActiveCount(), kMaxExplosions);
  // Kinds outside 0..50 and sizes that are not numbers start nothing.
  ClearExplosions(w.g);
  SpawnExplosion(w.g, 51, 640, 480, 0, -1);
  SpawnExplosion(w.g, -1, 640, 480, 0, -1);
  SpawnExplosion(w.g, 0, 640, 480, std::nanf(""), -1);
  SpawnExplosion(w.g, 0, 640, 480, std::numeric_limits<float>::infinity(), -1);
  EXPECT_EQ(w.ActiveCount(), 0);
}

TEST(Explosions, CopiesAcrossWrappingEdges) {
  // Play area 0..1280 x 0..960; the diamond's reach is maxScale 10 x radius 2 = 20 pixels.
  struct Case {
    const char* what;
    bool wrap;
    float x, y;
    std::set<std::pair<int, int>> expected;
  } cases[] = {
      {"middle", true, 640, 480, {{640, 480}}},
      {"right edge", true, 1270, 480, {{1270, 480}, {-10, 480}}},
      {"left edge", true, 10, 480, {{10, 480}, {1290, 480}}},
      {"bottom edge", true, 640, 950, {{640, 950}, {640, -10}}},
      {"top edge", true, 640, 5, {{640, 5}, {640, 965}}},
      {"top right corner", true, 1270, 5, {{1270, 5}, {-10, 5}, {1270, 965}, {-10, 965}}},
      {"bottom right corner", true, 1270, 950, {{1270, 950}, {-10, 950}, {1270, -10}, {-10, -10}}},
      {"top left corner", true, 10, 5, {{10, 5}, {1290, 5}, {10, 965}, {1290, 965}}},
      {"bottom left corner", true, 10, 950, {{10, 950}, {1290, 950}, {10, -10}, {1290, -10}}},
      {"corner without wrapping", false, 10, 5, {{10, 5}}},
  };
  for (const Case& c : cases) {
    ExplosionWindow w;
    w.Diamond(0, 10, 0.05f);
    w.g.settings.style.wrapEdges = c.wrap ? -1 : 0;
    SpawnExplosion(w.g, 0, c.x, c.y, 0, 1);
    std::set<std::pair<int, int>> got;
    for (const Explosion& e : w.g.world.explosions.explosions)
      if (e.active) {
        got.insert({static_cast<int>(e.x), static_cast<int>(e.y)});
        EXPECT_EQ(e.owner, 1);
      }
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(w.ActiveCount(), static_cast<int>(c.expected.size())) << c.what;
  }
}

TEST(Explosions, GrowAndShrinkUntilTheirEndRules) {
  struct Case {
    const char* what;
    float size, maxScale, growthSpeed;
    int minFrames, maxFrames;  // frames of 10 ms with the explosion active at their start
  } cases[] = {
      {"grows from a point to maxScale", 0, 10, 0.05f, 30, 80},
      {"starts at maxScale: ends at once", 10, 10, 0.05f, 1, 1},
      {"shrinks to scale 1", 20, 40, -0.05f, 30, 90},
      {"shrinking from 0 ends at once", 0, 10, -0.05f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExplosionWindow w;
    w.Diamond(0, c.maxScale, c.growthSpeed);
    SpawnExplosion(w.g, 0, 640, 480, c.size, -1);
    Explosion& e = w.Slot(0);
    const float gs = e.growthSpeed;
    int frames = 0;
    float before = e.scale;
    while (e.active && frames < 1000) {
      before = e.scale;
      const float growth = e.growth;
      w.Frame(10);
      ++frames;
      ASSERT_FLOAT_EQ(e.scale, before + growth * 10);
      ASSERT_FLOAT_EQ(e.growth, (1 - std::sin(e.scale / c.maxScale)) * gs);
      ASSERT_TRUE(e.drawn);
    }
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
    const float f = e.scale / c.maxScale, fBefore = before / c.maxScale;
    if (gs > 0) {
      EXPECT_TRUE(f > 0.995f || e.scale >= c.maxScale);
      if (frames > 1) {
        EXPECT_FALSE(fBefore > 0.995f || before >= c.maxScale);
      }
    } else {
      EXPECT_TRUE(f < 0.005f || e.scale <= 1);
      if (frames > 1) {
        EXPECT_FALSE(fBefore < 0.005f || before <= 1);
      }
    }
    // Drawn in its last frame, erased in the next, then the slot is free again.
    w.Frame(10);
    EXPECT_FALSE(e.drawn);
    EXPECT_EQ(w.LitPixels(), 0);
  }
}

TEST(Explosions, OutlinesAndDotsAreDrawnFadedAndErased) {
  for (bool dots : {false, true}) {
    SCOPED_TRACE(dots ? "dots" : "outline");
    ExplosionWindow w;
    ExplosionShape& s = w.Diamond(0, 20, 0.01f);
    if (dots) s.dots = -1, s.count = 4;
    SpawnExplosion(w.g, 0, 640, 480, 10, -1);
    Explosion& e = w.Slot(0);
    w.Frame(10);  // first frame: scale stays 10, half of maxScale: half the colour
    const int32_t half = Rgb(100, 50, 20);
    for (int j = 0; j < e.count; ++j) {
      EXPECT_EQ(e.screenPoints[j].x, RoundHalfEven(e.points[j].x * 10 + 640));
      EXPECT_EQ(e.screenPoints[j].y, RoundHalfEven(e.points[j].y * 10 + 480));
      EXPECT_EQ(GetCanvasPixel(w.platform->canvas, e.screenPoints[j].x, e.screenPoints[j].y),
                static_cast<uint32_t>(half));
    }
    // Dots are four pixels; the outline is a closed diamond of about 80 pixels, nothing at its centre.
    if (dots)
      EXPECT_EQ(w.LitPixels(), 4);
    else
      EXPECT_GT(w.LitPixels(), 60);
    EXPECT_EQ(GetCanvasPixel(w.platform->canvas, 640, 480), 0u);
    // The next frame erases the old picture before drawing the new one: only the new one is left.
    w.Frame(100);
    Canvas fresh;
    ResizeCanvas(fresh, 1280, 960);
    if (dots)
      for (int j = 0; j < e.count; ++j) SetCanvasPixel(fresh, e.screenPoints[j].x, e.screenPoints[j].y, 1);
    else
      Polyline(fresh, e.screenPoints, e.count);
    int expected = 0;
    for (uint32_t p : fresh.pixels) expected += p != 0;
    EXPECT_EQ(w.LitPixels(), expected);
    ClearExplosions(w.g);
    EXPECT_FALSE(e.active || e.drawn);
  }
}

TEST(Explosions, RandomColoursComeFromThePaletteFaded) {
  ExplosionWindow w;
  ExplosionShape& s = w.Diamond(0, 20, 0.01f);
  s.dots = -1;
  s.count = 1;
  s.randomColour = -1;
  std::set<uint32_t> allowed;
  for (const auto& p : w.g.gfx.rainbowParts)
    allowed.insert(Rgb(RoundHalfEven(p[0] * 0.5f), RoundHalfEven(p[1] * 0.5f), RoundHalfEven(p[2] * 0.5f)));
  std::set<uint32_t> seen;
  for (int i = 0; i < 40; ++i) {
    ClearExplosions(w.g);
    SpawnExplosion(w.g, 0, 640, 480, 10, -1);
    w.Frame(0);
    const CanvasPoint p = w.Slot(0).screenPoints[0];
    const uint32_t c = GetCanvasPixel(w.platform->canvas, p.x, p.y);
    EXPECT_EQ(allowed.count(c), 1u) << std::hex << c;
    seen.insert(c);
  }
  EXPECT_GT(seen.size(), 5u);
}

TEST(Explosions, ShippedSoundsLoadAndPlayOnceInTheFirstFrame) {
  TestWindow t(true, 1920, 1080);
  GameWindow& g = t.g;
  LoadSettings(g);
  ComputePlayArea(g);
  LoadExplosionShapes(g);
  ScaleShapesToScreen(g);
  StartSound(g);
  LoadSounds(g);
  const ExplosionShape* shapes = g.world.explosions.explosionShapes;
  for (int k = 0; k < kExplosionShapes; ++k)
    EXPECT_EQ(shapes[k].sound >= 0, !shapes[k].soundFile.empty()) << k << " " << shapes[k].soundFile;
  int kind = 0;
  while (kind < kExplosionShapes && shapes[kind].sound < 0) ++kind;
  ASSERT_LT(kind, kExplosionShapes);
  g.settings.style.wrapEdges = 0;
  t.platform->sounds.clear();
  SpawnExplosion(g, kind, g.area.playLeft + 10, 540, 0, -1);
  SpawnExplosion(g, 2, g.area.playLeft + 10, 540, 0, -1);  // a silent one
  for (int i = 0; i < 5; ++i) {
    g.area.frameScale = 10;
    UpdateExplosions(g);
  }
  ASSERT_EQ(t.platform->sounds.size(), 1u);
  const SoundRecord& r = t.platform->sounds[0];
  EXPECT_EQ(r.action, "play");
  EXPECT_EQ(r.number, shapes[kind].sound);
  EXPECT_LT(r.pan, 0) << "panned to the left edge";
}

TEST(Explosions, SlowMotionLastsUntilTheFrameAfterTheLastOneEnds) {
  ExplosionWindow w;
  w.Diamond(0, 10, 0.05f).slowMotion = -1;
  w.Diamond(1, 10, 0.05f);
  SpawnExplosion(w.g, 1, 640, 480, 0, -1);
  w.Frame(10);
  EXPECT_FLOAT_EQ(w.g.area.timeScale, 1);
  SpawnExplosion(w.g, 0, 640, 480, 0, -1);
  Explosion& slow = w.Slot(1);
  int frames = 0;
  while (slow.active && frames < 1000) {
    w.Frame(10);
    ++frames;
    ASSERT_FLOAT_EQ(w.g.area.timeScale, 0.35f) << "still slow in the frame it ends";
  }
  w.Frame(10);
  EXPECT_FLOAT_EQ(w.g.area.timeScale, 1);
}

TEST(Explosions, ShakeOffsetsTheWindowLessAsItGrowsAndResetsIt) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "shaking allowed" : "shaking off");
    ExplosionWindow w;
    ExplosionShape& s = w.Diamond(0, 10, 0.05f);
    s.shake = -1;
    s.shakeAmount = 20;
    w.g.settings.style.screenShake = allowed ? -1 : 0;
    w.platform->offsetX = w.platform->offsetY = 77;
    SpawnExplosion(w.g, 0, 640, 480, 0, -1);
    Explosion& e = w.Slot(0);
    std::set<int> offsets;
    while (e.active) {
      w.Frame(10);
      const float f = e.scale / e.maxScale;
      if (!allowed) continue;
      const int limit = RoundHalfEven(20 * (1 - f));
      EXPECT_LE(std::abs(w.platform->offsetX), limit);
      EXPECT_LE(std::abs(w.platform->offsetY), limit);
      offsets.insert(w.platform->offsetX);
    }
    if (allowed) {
      EXPECT_GT(offsets.size(), 3u);
    }
    w.Frame(10);  // erased: the window goes back
    EXPECT_EQ(w.platform->offsetX, allowed ? 0 : 77);
    EXPECT_EQ(w.platform->offsetY, allowed ? 0 : 77);
  }
}

TEST(Explosions, BlastsDamageAndPushShipsInReach) {
  ExplosionWindow w;
  ExplosionShape& s = w.Diamond(0, 100, 0.05f);
  s.blast = -1;
  s.damage = 0.5f;
  w.g.settings.style.maxShipSpeed = 0.4f;
  // Ship 1 sits 30 pixels right of the centre, ship 2 is far away, ship 3 is not alive.
  for (int p : {1, 2, 3}) {
    Player& pl = w.g.players.players[p];
    pl.joined = -1;
    pl.alive = p == 3 ? 0 : -1;
    pl.health = 100;
    pl.x = 670;
    pl.y = p == 2 ? 880 : 480;
  }
  SpawnExplosion(w.g, 0, 640, 480, 20, 0);  // reach 2 x 20 = 40 pixels, t = 0.8
  const Explosion& e = w.Slot(0);
  w.Frame(10);
  const float frameDamage = e.damage * 0.8f * 10;
  EXPECT_FLOAT_EQ(e.frameDamage, frameDamage);
  const Player* pl = w.g.players.players;
  EXPECT_FLOAT_EQ(pl[1].health, 100 - frameDamage);
  EXPECT_FLOAT_EQ(pl[1].vx, 40.0f / 30 * 0.004f);  // pushed straight away from the centre
  EXPECT_FLOAT_EQ(pl[1].vy, 0);
  EXPECT_FLOAT_EQ(pl[2].health, 100);
  EXPECT_FLOAT_EQ(pl[3].health, 100);

  // A weak blast (fade 0.2 or less) no longer hurts.
  ClearExplosions(w.g);
  w.g.players.players[1].health = 100;
  SpawnExplosion(w.g, 0, 640, 480, 85, 0);  // f = 0.85
  w.Frame(10);
  EXPECT_FLOAT_EQ(pl[1].health, 100);
}

TEST(Explosions, BlastsHitAndPushJunkAwayUpToTheSpeedCap) {
  ExplosionWindow w;
  ExplosionShape& s = w.Diamond(0, 100, 0.05f);
  s.blast = -1;
  s.damage = 0.5f;
  for (int k = 40; k <= 50; ++k) w.Diamond(k, 10, 0.05f);  // junk breaks
  w.g.gfx.junkSpeedCap = 0.3f;
  JunkPiece* junk = w.g.world.junk;
  struct Piece {
    int slot;
    float x, y, vx, vy, hitPoints;
  } pieces[] = {
      {3, 640, 520, 0, 0, 1000},     // 40 below the centre: inside reach 40 + radius 5
      {4, 700, 480, 0, 0, 1000},     // 60 to the right: outside
      {5, 600, 480, -0.3f, 0, 1000}, // already at the cap, moving away
      {6, 640, 480, 0.1f, 0, 1000},  // exactly at the centre: hit, but no direction to push
      {7, 660, 460, 0, 0, 1},        // too weak to survive the hit
  };
  for (const Piece& p : pieces) {
    JunkPiece& j = junk[p.slot];
    j.active = -1;
    j.radius = 5;
    j.x = p.x, j.y = p.y, j.vx = p.vx, j.vy = p.vy, j.hitPoints = p.hitPoints;
  }
  SpawnExplosion(w.g, 0, 640, 480, 20, 2);
  w.Frame(10);
  const float frameDamage = w.Slot(0).damage * 0.8f * 10;
  EXPECT_FLOAT_EQ(junk[3].vx, 0);
  EXPECT_FLOAT_EQ(junk[3].vy, 45.0f / 40 * 0.003f);
  EXPECT_FLOAT_EQ(junk[3].hitPoints, 1000 - frameDamage);
  EXPECT_FLOAT_EQ(junk[4].vx, 0);
  EXPECT_FLOAT_EQ(junk[4].hitPoints, 1000);
  EXPECT_FLOAT_EQ(junk[5].vx, -0.3f);
  EXPECT_FLOAT_EQ(junk[6].vx, 0.1f);
  EXPECT_FLOAT_EQ(junk[6].hitPoints, 1000 - frameDamage);
  // The weak piece breaks with a junk-break explosion credited to the blast's owner.
  EXPECT_FALSE(junk[7].active);
  const Explosion& brk = w.Slot(1);
  EXPECT_TRUE(brk.active);
  EXPECT_GE(brk.kind, 40);
  EXPECT_LE(brk.kind, 50);
  EXPECT_EQ(brk.owner, 2);
  EXPECT_EQ(w.g.players.players[2].junkKills, 1);

  // Without hit points whatever the blast reaches breaks at once.
  w.g.settings.style.useHitPoints = 0;
  ClearExplosions(w.g);
  SpawnExplosion(w.g, 0, 640, 480, 20, -1);
  w.Frame(10);
  EXPECT_FALSE(junk[3].active);
  EXPECT_TRUE(junk[4].active);
}

TEST(Explosions, BlastsEndShotsThatCanBeShotDown) {
  ExplosionWindow w;
  w.Diamond(0, 100, 0.05f).blast = -1;
  Shot* shots = w.g.players.weapons.shots;
  struct Case {
    int slot;
    float x;
    bool hitsShots;
    bool ends;
  } cases[] = {
      {0, 660, true, true},    // 20 from the centre, reach 40
      {1, 660, false, false},  // not a shot that can be hit
      {2, 700, true, false},   // outside the reach
  };
  for (const Case& c : cases) {
    Shot& s = shots[c.slot];
    s.active = -1;
    s.hitTested = -1;
    s.hitsShots = c.hitsShots ? -1 : 0;
    s.x = c.x;
    s.y = 480;
  }
  SpawnExplosion(w.g, 0, 640, 480, 20, -1);
  w.Frame(10);
  for (const Case& c : cases) EXPECT_EQ(shots[c.slot].active == 0, c.ends) << c.slot;
}

// Review aid, not a check: writes explosion_sheet_early.png and explosion_sheet_late.png with
// every kind at about a quarter and at two thirds of its life, 9 per row.
// Run with --gtest_also_run_disabled_tests --gtest_filter=*ContactSheet*.
TEST(Explosions, DISABLED_ContactSheet) {
  TestWindow t(true, 1920, 1080);
  GameWindow& g = t.g;
  LoadSettings(g);
  ComputePlayArea(g);
  BuildRainbowPalette(g);
  LoadShipShapes(g);
  LoadExplosionShapes(g);
  ScaleShapesToScreen(g);
  g.settings.style.wrapEdges = 0;
  const int cell = 300, columns = 9, rows = 6;
  for (float phase : {0.25f, 0.65f}) {
    std::vector<uint32_t> sheet(static_cast<size_t>(cell * columns) * cell * rows, 0);
    for (int k = 0; k < kExplosionShapes; ++k) {
      const float r = g.gfx.shipRadius;
      const float size = k == 7 ? -(r * 5) / ExplosionShapeFirstY(g, 7) : k == 8 ? -r / ExplosionShapeFirstY(g, 8) : 0;
      auto run = [&](int stopAt) {
        SeedRandom(g.rng, 1234 + k);
        ClearCanvas(t.platform->canvas);
        ClearExplosions(g);
        SpawnExplosion(g, k, 960, 540, size, -1);
        int frames = 0;
        while (g.world.explosions.explosions[0].active && frames != stopAt) {
          g.area.frameScale = 16;
          UpdateExplosions(g);
          ++frames;
        }
        return frames;
      };
      const int life = run(-1);
      run(std::max(1, static_cast<int>(life * phase)));
      const int ox = (k % columns) * cell, oy = (k / columns) * cell;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
          sheet[static_cast<size_t>(oy + y) * cell * columns + ox + x] =
              GetCanvasPixel(t.platform->canvas, 960 - cell / 2 + x, 540 - cell / 2 + y);
      for (int i = 0; i < cell; ++i) {  // cell borders
        sheet[static_cast<size_t>(oy) * cell * columns + ox + i] = 0x303030;
        sheet[static_cast<size_t>(oy + i) * cell * columns + ox] = 0x303030;
      }
    }
    WritePng(phase < 0.5f ? "explosion_sheet_early.png" : "explosion_sheet_late.png", cell * columns, cell * rows,
             sheet.data());
  }
}
