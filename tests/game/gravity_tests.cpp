// Gravity map: falloff kinds, the cap, the fast build against the literal loop,
// map files, bad definitions, the look-up guard and the progress text.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/data_error.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// A small window with a stand-in font (so the progress text has glyphs) and
// gravity on, reading its definition from the scratch Gravity folder.
struct GravityWindow : TestWindow {
  explicit GravityWindow(int width = 64, int height = 48) : TestWindow(false, width, height) {
    ComputePlayArea(g);
    for (Glyph& glyph : g.gfx.fontGlyphs) glyph = Glyph{4, {{0, 0}, {8, 0}, {8, 12}, {0, 12}, {0, 0}}, 10, 14};
    BuildRainbowPalette(g);
    g.settings.style.gravityOn = -1;
    g.settings.style.gravityFile = "Test.grav";
    g.settings.style.thrustStrength = 1;  // no cap unless a test asks for one
  }
  void Definition(const std::string& text) { folder.Write("Gravity/Test.grav", text); }
  const Gravity& map() const { return g.world.gravity; }
  void Cell(int x, int y, float& gx, float& gy) const {
    const size_t at = static_cast<size_t>(x) * (map().height + 1) + y;
    gx = map().gx[at];
    gy = map().gy[at];
  }
  // Largest cell magnitude of the table.
  double Largest() const {
    double m = 0;
    for (size_t i = 0; i < map().gx.size(); ++i) m = std::max(m, std::hypot(double(map().gx[i]), double(map().gy[i])));
    return m;
  }
};

// Bytes of a map file: the header, then gx, gy column by column.
std::string MapFileBytes(float width, float height, int columns, int rows,
                         const std::function<std::pair<float, float>(int, int)>& cell) {
  std::string bytes(8 + 8 * static_cast<size_t>(columns) * rows, '\0');
  std::memcpy(&bytes[0], &width, 4);
  std::memcpy(&bytes[4], &height, 4);
  size_t at = 8;
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y, at += 8) {
      const auto [gx, gy] = cell(x, y);
      std::memcpy(&bytes[at], &gx, 4);
      std::memcpy(&bytes[at + 4], &gy, 4);
    }
  return bytes;
}

int ErrorOf(const std::function<void()>& run, std::string& message) {
  try {
    run();
  } catch (const DataError& e) {
    message = e.what();
    return e.number;
  }
  return 0;
}

// Every falloff kind with one source at the window centre: the centre cell holds
// nothing, every other cell points at the centre with the kind's magnitude.
TEST(GravityBuild, EachFalloffKindPullsTowardsTheSource) {
  const struct {
    const char* definition;
    std::function<double(double)> magnitude;  // of the distance
  } cases[] = {
      {"0\r\n0.5, 0.5, 0.001, 1, Centre\r\n", [](double d) { return 0.001 / (d * d); }},
      {"0\r\n0.5, 0.5, 0.001, 2, Centre\r\n", [](double) { return 0.001; }},
      {"0\r\n0.5, 0.5, 0.001, 0, Centre\r\n", [](double d) { return 0.001 / d; }},
      {"0\r\n0.5, 0.5, 0.001, 7, Centre\r\n", [](double d) { return 0.001 / d; }},
  };
  for (const auto& c : cases) {
    GravityWindow w;
    w.Definition(c.definition);
    BuildGravityMap(w.g);
    ASSERT_EQ(w.map().width, 64);
    ASSERT_EQ(w.map().height, 48);
    ASSERT_EQ(w.map().gx.size(), 65u * 49u);
    float gx, gy;
    w.Cell(32, 24, gx, gy);
    EXPECT_EQ(gx, 0) << c.definition;
    EXPECT_EQ(gy, 0) << c.definition;
    for (const auto& [x, y] : {std::pair{0, 0}, {33, 24}, {32, 23}, {64, 48}, {10, 40}, {50, 3}}) {
      w.Cell(x, y, gx, gy);
      const double dx = 32 - x, dy = 24 - y, d = std::hypot(dx, dy), want = c.magnitude(d);
      EXPECT_NEAR(gx, want * dx / d, want * 1e-5) << c.definition << " at " << x << "," << y;
      EXPECT_NEAR(gy, want * dy / d, want * 1e-5) << c.definition << " at " << x << "," << y;
    }
  }
}

TEST(GravityBuild, ANegativeStrengthPushesAwayAndNeverCaps) {
  GravityWindow w;
  w.g.settings.style.thrustStrength = 0.00025f;
  w.Definition("0\r\n0.25, 0.5, -5, 1, Push\r\n");
  BuildGravityMap(w.g);
  float gx, gy;
  w.Cell(20, 24, gx, gy);  // 4 px right of the source
  EXPECT_NEAR(gx, 5.0 / 16, 1e-6);
  EXPECT_EQ(gy, 0);
}

// The cap compares the largest single-source factor with a quarter of the thrust.
TEST(GravityBuild, TheStrongestSourceIsCappedToAQuarterOfTheThrust) {
  const struct {
    const char* definition;
    float thrust;
    double scale;  // of every cell
  } cases[] = {
      {"0\r\n0.5, 0.5, 0.00125, 2, Well\r\n", 0.00025f, 0.05},      // factor 0.00125 > 0.0000625
      {"0\r\n0.5, 0.5, 0.0000625, 2, Well\r\n", 0.00025f, 1},       // exactly at the limit
      {"1\r\n0.5, 0.5, 0.00005, 2, A\r\n0.5, 0.5, 0.00005, 2, B\r\n", 0.00025f, 1},  // sums are not capped
      {"0\r\n0.5, 0.5, 0.001, 1, Well\r\n", 0.00025f, 0.0000625 / 0.001},  // nearest pixel at d = 1
  };
  for (const auto& c : cases) {
    GravityWindow w;
    w.g.settings.style.thrustStrength = c.thrust;
    w.Definition(c.definition);
    BuildGravityMap(w.g);
    GravityWindow free;
    free.Definition(c.definition);
    BuildGravityMap(free.g);
    for (size_t i = 0; i < w.map().gx.size(); i += 97) {
      EXPECT_NEAR(w.map().gx[i], free.map().gx[i] * c.scale, std::fabs(free.map().gx[i]) * 1e-6 + 1e-20) << c.definition;
      EXPECT_NEAR(w.map().gy[i], free.map().gy[i] * c.scale, std::fabs(free.map().gy[i]) * 1e-6 + 1e-20) << c.definition;
    }
  }
  // CapGravityMap on a finished table: 0.00125 against a limit of 0.0000625 scales by 0.05.
  GravityWindow w;
  w.g.settings.style.thrustStrength = 0.00025f;
  SizeGravityTable(w.g.world.gravity, 4, 3);
  std::fill(w.g.world.gravity.gx.begin(), w.g.world.gravity.gx.end(), 1.0f);
  std::fill(w.g.world.gravity.gy.begin(), w.g.world.gravity.gy.end(), -2.0f);
  CapGravityMap(w.g, 0.00125);
  for (size_t i = 0; i < w.map().gx.size(); ++i) {
    EXPECT_FLOAT_EQ(w.map().gx[i], 0.05f);
    EXPECT_FLOAT_EQ(w.map().gy[i], -0.1f);
  }
  CapGravityMap(w.g, 0.00005);  // under the limit: unchanged
  EXPECT_FLOAT_EQ(w.map().gx[0], 0.05f);
}

// The fast build against the literal double-precision loop on a small window:
// sources on and off pixels, outside the window, pushing, of every kind.
TEST(GravityBuild, FastBuildMatchesTheLiteralLoopWithTheSameCap) {
  const int width = 157, height = 93;
  const std::vector<GravitySource> sources = {
      {78, 46, 0.002f, 1},         {20.3f, 70.7f, 0.001f, 1}, {140.5f, 12.25f, -0.0015f, 1},
      {33, 11, 0.0004f, 2},        {-40, 200, 0.0003f, 2},    {120.8f, 80.1f, 0.003f, 0},
      {157, 93, 0.0005f, 5},       {60.5f, 30.5f, -0.002f, 0},
  };
  GravityWindow w(width, height);
  w.g.settings.style.thrustStrength = 0.00025f;
  Gravity literal;
  SizeGravityTable(literal, width, height);
  const double literalFactor = ComputeGravityFieldLiteral(sources, width, height, literal);
  const double factor = LargestGravityFactor(sources, width, height);
  EXPECT_EQ(factor, literalFactor);
  w.g.world.gravity = literal;
  CapGravityMap(w.g, literalFactor);
  const Gravity capped = w.g.world.gravity;
  double largest = 0;
  for (size_t i = 0; i < capped.gx.size(); ++i) largest = std::max(largest, std::hypot(double(capped.gx[i]), double(capped.gy[i])));
  ASSERT_GT(largest, 0);

  Gravity single;
  for (int threads : {1, 3}) {
    Gravity fast;
    SizeGravityTable(fast, width, height);
    std::fill(fast.gx.begin(), fast.gx.end(), 99.0f);  // every cell must be written
    int calls = 0;
    ComputeGravityField(sources, GravityCapScale(w.g, factor), fast, threads, [&](double) { ++calls; });
    if (threads == 1) {
      EXPECT_EQ(calls, (width + 1 + 15) / 16);  // once per block of columns
    }
    double worst = 0;
    for (size_t i = 0; i < fast.gx.size(); ++i)
      worst = std::max({worst, std::fabs(double(fast.gx[i]) - capped.gx[i]), std::fabs(double(fast.gy[i]) - capped.gy[i])});
    EXPECT_LT(worst, 1e-5 * largest) << threads << " threads";
    if (threads == 1) {
      single = fast;
    } else {
      EXPECT_TRUE(fast.gx == single.gx && fast.gy == single.gy) << "threads change the result";
    }
  }
}

TEST(GravityMapFile, AMapForThisWindowLoadsAndNothingElseIsRead) {
  GravityWindow w(40, 30);
  auto value = [](int x, int y) { return std::pair{x * 0.001f, -y * 0.002f}; };
  w.folder.Write("Gravity/Ready.map", MapFileBytes(40, 30, 41, 31, value) + "extra bytes are not read");
  w.Definition("Ready.map\r\nnot a number\r\n");
  BuildGravityMap(w.g);
  EXPECT_TRUE(w.platform->messageBoxes.empty());
  ASSERT_EQ(w.map().gx.size(), 41u * 31u);
  float gx, gy;
  for (const auto& [x, y] : {std::pair{0, 0}, {40, 30}, {17, 5}}) {
    w.Cell(x, y, gx, gy);
    EXPECT_EQ(gx, value(x, y).first);
    EXPECT_EQ(gy, value(x, y).second);
  }
  for (const TextObject& t : w.g.gfx.textObjects) EXPECT_FALSE(t.inUse) << t.text;
}

// A map for another window, or one whose name differs in letter case, is not
// there: the message box, then the sources after the name.
TEST(GravityMapFile, AMissingOrOtherSizeMapFallsBackToTheSources) {
  const struct {
    const char* name;
    float width, height;
  } cases[] = {{"Other.map", 64, 48}, {"other.MAP", 40, 30}, {"Nowhere.map", 40, 30}, {"../Other.map", 40, 30}};
  for (const auto& c : cases) {
    GravityWindow w(40, 30);
    w.folder.Write("Gravity/Other.map", MapFileBytes(c.width, c.height, 65, 49, [](int, int) {
                     return std::pair{1.0f, 1.0f};
                   }));
    w.folder.Write("Other.map", MapFileBytes(40, 30, 41, 31, [](int, int) { return std::pair{1.0f, 1.0f}; }));
    w.Definition(std::string(c.name) + "\r\n0\r\n0.5, 0.5, 0.001, 2, Well\r\n");
    BuildGravityMap(w.g);
    ASSERT_EQ(w.platform->messageBoxes.size(), 1u) << c.name;
    EXPECT_EQ(w.platform->messageBoxes[0],
              "zarvo|The grav file specified is either not there or it's the wrong resolution\r"
              "A grav map will be generated now.");
    float gx, gy;
    w.Cell(30, 15, gx, gy);
    EXPECT_NEAR(gx, -0.001f, 1e-8) << c.name;
    EXPECT_NEAR(gy, 0, 1e-8) << c.name;
  }
}

// Bad definitions and map files end the load with a DataError naming the file.
TEST(GravityMapFile, BadFilesEndTheLoadNamingTheFile) {
  const struct {
    const char* definition;
    std::string map;  // Gravity/Short.map when not empty
    int number;
    const char* inMessage;
  } cases[] = {
      {nullptr, "", kErrorFileNotFound, "Test.grav"},
      {"1\r\n0.5, 0.5, 0.001, 2, Only one\r\n", "", kErrorPastEndOfFile, "Test.grav"},
      {"0\r\n0.5, half, 0.001, 2, Bad\r\n", "", kErrorTypeMismatch, "Test.grav, field 3"},
      {"99999\r\n", "", kErrorOverflow, "Test.grav, field 1"},
      {"Short.map\r\n0\r\n", MapFileBytes(40, 30, 40, 31, [](int, int) { return std::pair{0.0f, 0.0f}; }),
       kErrorPastEndOfFile, "Short.map: the gravity map file ends at cell (40, 0)"},
      {"Short.map\r\n0\r\n", std::string("\0\0\x20", 3), kErrorPastEndOfFile, "Short.map: the gravity map file ends inside its header"},
  };
  for (const auto& c : cases) {
    GravityWindow w(40, 30);
    if (c.definition) w.Definition(c.definition);
    if (!c.map.empty()) w.folder.Write("Gravity/Short.map", c.map);
    std::string message;
    EXPECT_EQ(ErrorOf([&] { BuildGravityMap(w.g); }, message), c.number) << message;
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
  }
}

// Users test their own bounds; the look-up itself never reads outside the table.
TEST(GravityLookup, OutsideTheTableOrWithoutOneGivesNothing) {
  GravityWindow w(10, 8);
  float gx = 1, gy = 1;
  GravityAt(w.g, 3, 3, gx, gy);  // no table yet
  EXPECT_EQ(gx, 0);
  EXPECT_EQ(gy, 0);
  SizeGravityTable(w.g.world.gravity, 10, 8);
  std::fill(w.g.world.gravity.gx.begin(), w.g.world.gravity.gx.end(), 0.5f);
  std::fill(w.g.world.gravity.gy.begin(), w.g.world.gravity.gy.end(), 0.25f);
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{0, 0, true},  {10, 8, true},   {10.4f, 8.4f, true}, {-0.5f, 0, true},  // -0.5 rounds to 0
               {-0.6f, 0, false}, {10.6f, 0, false}, {0, 8.6f, false}, {0, -1, false}, {1e9f, 1e9f, false},
               {-1e9f, 3, false}, {NAN, 3, true}};  // NaN rounds to 0
  for (const auto& c : cases) {
    GravityAt(w.g, c.x, c.y, gx, gy);
    EXPECT_EQ(gx, c.inside ? 0.5f : 0) << c.x << "," << c.y;
    EXPECT_EQ(gy, c.inside ? 0.25f : 0) << c.x << "," << c.y;
  }
}

// Records every event pass of a gravity build: the progress text as it stands
// and whether its glyphs are on the canvas being shown. Each clock reading moves
// on (7 ms unless told), so the build's 50 ms slices pass as it works.
struct RecordingPlatform : HeadlessPlatform {
  GameWindow* g = nullptr;
  int64_t msPerReading = 7;
  int64_t Milliseconds() override { return clock += msPerReading; }
  struct Pass {
    std::string text;
    int lit = 0;  // pixels lit inside the text's box
  };
  std::vector<Pass> passes;
  bool PumpEvents() override {
    Pass p;
    for (const TextObject& t : g->gfx.textObjects) {
      if (!t.inUse || t.text.find("GRAVITY") == std::string::npos) continue;
      p.text = t.text;
      for (int y = std::max(t.y, 0); y < std::min(t.y + t.height, canvas.height); ++y)
        for (int x = std::max(t.x, 0); x < std::min(t.x + t.width, canvas.width); ++x)
          p.lit += GetCanvasPixel(canvas, x, y) != 0;
    }
    passes.push_back(p);
    return HeadlessPlatform::PumpEvents();
  }
};

TEST(GravityProgress, TheTextIsDrawnAndShownAsTheBuildMoves) {
  for (const bool fromFile : {false, true}) {
    GravityWindow w(400, 300);
    RecordingPlatform rec;
    std::string error;
    rec.Open(PlatformOptions{}, error);
    rec.SetMode({400, 300, 32});
    rec.g = &w.g;
    w.g.platform = &rec;
    w.g.world.gravity.buildThreads = 1;
    if (fromFile) {
      w.folder.Write("Gravity/Ready.map", MapFileBytes(400, 300, 401, 301, [](int, int) { return std::pair{0.0f, 0.0f}; }));
      w.Definition("Ready.map\r\n");
    } else {
      // Enough sources that the build spans several slices.
      std::string text = "39\r\n";
      for (int i = 0; i < 40; ++i) text += "0.3, 0.6, 0.0001, 2, S\r\n";
      w.Definition(text);
    }
    BuildGravityMap(w.g);
    const std::string prefix = fromFile ? "LOADING GRAVITY FILE " : "SETTING GRAVITY ";
    ASSERT_GE(rec.passes.size(), 3u) << prefix;
    EXPECT_EQ(rec.passes.front().text, prefix + "0%");
    int previous = -1;
    for (const auto& p : rec.passes) {
      ASSERT_EQ(p.text.rfind(prefix, 0), 0u) << p.text;
      EXPECT_GT(p.lit, 0) << p.text << ": not drawn when shown";
      const int percent = std::stoi(p.text.substr(prefix.size()));
      EXPECT_GE(percent, previous);
      EXPECT_LE(percent, 100);
      previous = percent;
    }
    EXPECT_GT(previous, 0) << prefix << "never moved";
    for (const TextObject& t : w.g.gfx.textObjects) EXPECT_FALSE(t.inUse) << t.text;
  }
}

// The window closed in the middle of a build ends the program from inside the
// build's event pass: the helper threads are stopped and joined on the way out.
TEST(GravityProgress, TheProgramCanEndInTheMiddleOfABuild) {
  GravityWindow w(1200, 300);
  RecordingPlatform rec;
  std::string error;
  rec.Open(PlatformOptions{}, error);
  rec.SetMode({1200, 300, 32});
  rec.g = &w.g;
  w.g.platform = &rec;
  w.g.world.gravity.buildThreads = 2;
  rec.msPerReading = 60;  // every block the calling thread finishes is followed by an event pass
  // Long enough (some 25 ms) that the calling thread takes blocks even on a busy machine.
  std::string text = "199\r\n";
  for (int i = 0; i < 200; ++i) text += "0.3, 0.6, 0.0001, 2, S\r\n";
  w.Definition(text);
  ASSERT_TRUE(rec.ParseScript("2 close\n", error)) << error;
  EXPECT_THROW(BuildGravityMap(w.g), ProgramExit);
  EXPECT_EQ(rec.passes.size(), 2u);
}

// With every text slot taken the build goes on without its text.
TEST(GravityProgress, NoFreeTextSlotStillBuildsTheMap) {
  GravityWindow w;
  int16_t slot = -1;
  while (CreateTextObject(w.g, slot, "BUSY", false, -1, false, -1, 1, 0, 0xFFFFFF, 0)) slot = -1;
  w.Definition("0\r\n0.5, 0.5, 0.001, 2, Well\r\n");
  BuildGravityMap(w.g);
  float gx, gy;
  w.Cell(0, 24, gx, gy);
  EXPECT_NEAR(gx, 0.001f, 1e-9);
  for (const TextObject& t : w.g.gfx.textObjects) EXPECT_EQ(t.text, t.inUse ? "BUSY" : t.text);
}

// Without a clock that moves (the headless default), a build shows the text once:
// runs stay repeatable frame for frame.
TEST(GravityProgress, AHeadlessBuildShowsTheTextOnce) {
  GravityWindow w(300, 200);
  w.Definition("0\r\n0.5, 0.5, 0.001, 2, Well\r\n");
  const int64_t before = w.platform->passCount;
  BuildGravityMap(w.g);
  EXPECT_EQ(w.platform->passCount, before + 1);
}

// The whole program with a gravity GameStyle: a missing definition or a short map
// file ends it through the crash log naming the file; a map for another window
// size is told in a box and the map generated, and the game goes on.
TEST(GravityProgram, BadGravityFilesAtStartUp) {
  const struct {
    const char* definition;  // Gravity/Grav1.grav; nullptr: removed
    bool shortMap;           // Gravity/Ready.map holds only part of a 1024 x 768 map
    int exitCode;
    const char* named;       // in the crash log and on stderr
  } cases[] = {
      {nullptr, false, 1, "Grav1.grav"},
      {"Ready.map\r\n0\r\n0.5, 0.5, 0.00005, 2, Well\r\n", true, 1, "Ready.map"},
      {"Other.map\r\n0\r\n0.5, 0.5, 0.00005, 2, Well\r\n", false, 0, "The grav file specified"},
  };
  for (const auto& c : cases) {
    ScratchFolder f;
    f.CopyData();
    f.Write("resolution.txt", "1024\r\n768\r\n32\r\n1024 * 768 * 32\r\n");
    f.Write("zarvo.ini", "Default.Controls\r\nHeavyGravity.cfg\r\n1\r\n1\r\nFalse\r\nFalse\r\nFalse\r\n100\r\n0\r\n");
    std::filesystem::remove(f / "Gravity/Grav1.grav");
    if (c.definition) f.Write("Gravity/Grav1.grav", c.definition);
    if (c.shortMap) f.Write("Gravity/Ready.map", MapFileBytes(1024, 768, 500, 769, [](int, int) { return std::pair{0.0f, 0.0f}; }));
    std::string err;
    const int rc = RunGameExe("--headless --data " + f.path.string() + " --frames 120 notest", &err);
    SCOPED_TRACE(c.named);
    EXPECT_EQ(rc, c.exitCode) << err;
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    if (c.exitCode == 1) {
      const std::string log = f.Read("crashlog.txt");
      EXPECT_EQ(log.rfind("This data was created the last time zarvo encountered an error.\r\n", 0), 0u) << log;
      EXPECT_NE(log.find(c.named), std::string::npos) << log;
    }
  }
}

}  // namespace
