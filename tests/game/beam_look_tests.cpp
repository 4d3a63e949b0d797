// The beam looks where the canvas becomes the screen's picture: line widths
// per look and picture height, Thin left exactly as the canvas, changed parts
// redrawn without trails, and the menu row that chooses the look.
#include <gtest/gtest.h>

#include <random>

#include "common/paths.h"
#include "common/preferences.h"
#include "game/frontend/frontend.h"
#include "game/shell/shell.h"
#include "platform/beam_look.h"
#include "platform/canvas.h"
#include "tests/game/test_window.h"

namespace {

constexpr uint32_t kGrey = 0x808080;

uint8_t Channel(uint32_t p, int c) { return static_cast<uint8_t>(p >> (8 * c) & 0xFF); }

// A canvas of the picture's own size (no scaling) with a horizontal line, a
// vertical line and one point, far apart.
Canvas Fixture(int width, int height) {
  Canvas c;
  ResizeCanvas(c, width, height);
  SetPenColour(c, kGrey);
  MoveTo(c, 10, height / 4);
  LineTo(c, width - 10, height / 4);
  MoveTo(c, width / 2, height / 2);
  LineTo(c, width / 2, height - 10);
  SetCanvasPixel(c, width / 4, height / 2, kGrey);
  return c;
}

// Lit pixels at full line colour or more, and lit pixels at all, along a cut.
struct Cut {
  int core = 0, lit = 0;
};
Cut CutAcross(const std::vector<uint32_t>& pic, int width, int x0, int y0, int dx, int dy, int n) {
  Cut cut;
  for (int i = -n; i <= n; ++i) {
    const uint32_t p = pic[static_cast<size_t>(y0 + i * dy) * width + x0 + i * dx];
    cut.core += Channel(p, 1) >= Channel(kGrey, 1) ? 1 : 0;
    cut.lit += p != 0 ? 1 : 0;
  }
  return cut;
}

TEST(BeamLook, LineAndPointWidthsFollowThePictureHeight) {
  const struct {
    BeamLook look;
    int height;
    int width;      // ceil(height / 1000) for Bright and Glow
    bool halo;      // light beyond the line itself
  } cases[] = {
      {BeamLook::kThin, 1080, 1, false},  {BeamLook::kBright, 600, 1, false}, {BeamLook::kBright, 1080, 2, false},
      {BeamLook::kBright, 1440, 2, false}, {BeamLook::kBright, 2160, 3, false}, {BeamLook::kGlow, 1080, 2, true},
      {BeamLook::kGlow, 2160, 3, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(BeamLookName(k.look)) + " at " + std::to_string(k.height));
    const int w = 240;
    const Canvas c = Fixture(w, k.height);
    const std::vector<uint32_t> pic = ShownPicture(c, k.look, w, k.height);
    const int reach = GlowReach(k.width) + 2;
    const Cut across = CutAcross(pic, w, w / 3, k.height / 4, 0, 1, reach);   // across the horizontal line
    const Cut along = CutAcross(pic, w, w / 2, k.height * 3 / 4, 1, 0, reach);  // across the vertical line
    EXPECT_EQ(across.core, k.width);
    EXPECT_EQ(along.core, k.width);
    EXPECT_EQ(across.lit > k.width, k.halo);
    EXPECT_LE(across.lit, k.width + 2 * GlowReach(k.width));
    // The point becomes a width x width square.
    int square = 0;
    for (int y = k.height / 2 - 4; y <= k.height / 2 + 4; ++y)
      for (int x = w / 4 - 4; x <= w / 4 + 4; ++x) square += Channel(pic[static_cast<size_t>(y) * w + x], 1) >= 0x80;
    EXPECT_EQ(square, k.width * k.width);
  }
}

TEST(BeamLook, GlowIsBrighterWhereLinesCross) {
  Canvas c;
  ResizeCanvas(c, 200, 1080);
  SetPenColour(c, kGrey);
  MoveTo(c, 20, 500);
  LineTo(c, 180, 500);
  MoveTo(c, 100, 420);
  LineTo(c, 100, 580);
  const std::vector<uint32_t> pic = ShownPicture(c, BeamLook::kGlow, 200, 1080);
  auto at = [&](int x, int y) { return Channel(pic[static_cast<size_t>(y) * 200 + x], 1); };
  EXPECT_GT(at(103, 503), at(40, 503));  // near the crossing against near one line alone
  EXPECT_GT(at(40, 503), 0);
}

TEST(BeamLook, ThinIsTheCanvasByteForByte) {
  Canvas c;
  ResizeCanvas(c, 320, 200);
  std::mt19937 rnd(7);
  for (int i = 0; i < 60; ++i) {
    SetPenColour(c, rnd() & 0xFFFFFF);
    MoveTo(c, static_cast<int>(rnd() % 360) - 20, static_cast<int>(rnd() % 240) - 20);
    LineTo(c, static_cast<int>(rnd() % 360) - 20, static_cast<int>(rnd() % 240) - 20);
  }
  EXPECT_EQ(ShownPicture(c, BeamLook::kThin, c.width, c.height), c.pixels);
}

// Two presented frames: a line drawn, then erased by drawing it in black and
// drawn again elsewhere. The picture kept up to date by changed parts must
// equal the picture drawn from scratch: no halo or width left behind.
TEST(BeamLook, MovedLineLeavesNoTrail) {
  const struct {
    BeamLook look;
    int width, height;
  } cases[] = {{BeamLook::kBright, 320, 240}, {BeamLook::kGlow, 320, 240}, {BeamLook::kGlow, 400, 300},
               {BeamLook::kGlow, 640, 2160}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(BeamLookName(k.look)) + " " + std::to_string(k.width) + "x" + std::to_string(k.height));
    Canvas c;
    ResizeCanvas(c, 320, 240);
    BeamPicture b;
    std::vector<uint32_t> screen(static_cast<size_t>(k.width) * k.height, 0);
    auto present = [&] {
      const std::vector<CanvasRect> changed = TakeDirtyRects(c);
      for (const CanvasRect& a : UpdateBeamPicture(b, c, changed)) DrawBeamArea(b, a, screen.data(), k.width, 0, 0, false);
    };
    ASSERT_TRUE(PrepareBeamPicture(b, k.look, c, k.width, k.height));
    SetPenColour(c, 0x00FFFF);
    MoveTo(c, 30, 60);
    LineTo(c, 130, 70);
    present();
    EXPECT_NE(screen, std::vector<uint32_t>(screen.size(), 0));
    SetPenColour(c, 0);
    MoveTo(c, 30, 60);
    LineTo(c, 130, 70);
    SetPenColour(c, 0xFF8000);
    MoveTo(c, 200, 150);
    LineTo(c, 260, 200);
    present();
    EXPECT_EQ(screen, ShownPicture(c, k.look, k.width, k.height));
    EXPECT_FALSE(PrepareBeamPicture(b, k.look, c, k.width, k.height));
    // Frames of short lines erased and drawn again elsewhere, as junk moves:
    // the picture kept up by changed parts is always the one drawn afresh.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, 319), y(0, 239), d(-12, 12);
    struct Seg {
      int x0, y0, x1, y1;
    };
    std::vector<Seg> shown;
    for (int frame = 0; frame < 12; ++frame) {
      SetPenColour(c, 0);
      for (const Seg& g : shown) MoveTo(c, g.x0, g.y0), LineTo(c, g.x1, g.y1);
      shown.clear();
      SetPenColour(c, 0xC0F0FF);
      for (int i = 0; i < 6; ++i) {
        Seg g{x(rng), y(rng), 0, 0};
        g.x1 = g.x0 + d(rng), g.y1 = g.y0 + d(rng);
        MoveTo(c, g.x0, g.y0), LineTo(c, g.x1, g.y1);
        shown.push_back(g);
      }
      present();
      ASSERT_EQ(screen, ShownPicture(c, k.look, k.width, k.height)) << "frame " << frame;
    }
  }
}

// The window surface under X wants red high: a look drawn with red and blue
// swapped, whole or as an area whose edges cut the halo's cells, is the
// same picture with the channels swapped.
TEST(BeamLook, SwappedChannelsAndCutAreasGiveTheSamePicture) {
  const struct {
    BeamLook look;
    int width, height;
  } cases[] = {{BeamLook::kGlow, 320, 240}, {BeamLook::kGlow, 400, 300}, {BeamLook::kGlow, 640, 2160},
               {BeamLook::kBright, 640, 2160}};
  auto swap = [](uint32_t p) { return (p & 0xFF00) | (p & 0xFF) << 16 | (p >> 16 & 0xFF); };
  const Canvas c = Fixture(320, 240);
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(BeamLookName(k.look)) + " " + std::to_string(k.width) + "x" + std::to_string(k.height));
    const std::vector<uint32_t> plain = ShownPicture(c, k.look, k.width, k.height);
    for (const CanvasRect area : {CanvasRect{0, 0, k.width, k.height}, CanvasRect{37, 21, 101, 77},
                                  CanvasRect{k.width - 59, k.height - 43, 59, 43}}) {
      BeamPicture b;
      ASSERT_TRUE(PrepareBeamPicture(b, k.look, c, k.width, k.height));
      UpdateBeamPicture(b, c, {CanvasRect{0, 0, c.width, c.height}});
      std::vector<uint32_t> shown(static_cast<size_t>(k.width) * k.height, 0xDEADBEEF);
      DrawBeamArea(b, area, shown.data(), k.width, 0, 0, true);
      for (int y = 0; y < k.height; ++y)
        for (int x = 0; x < k.width; ++x) {
          const size_t i = static_cast<size_t>(y) * k.width + x;
          const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
          ASSERT_EQ(shown[i], inside ? swap(plain[i]) : 0xDEADBEEF) << x << "," << y;
        }
    }
  }
}

// Every look's whole picture of a busy canvas (lines of every slope and colour,
// some running off the canvas, a block of close parallel lines, points at the
// edges), shown 1:1, scaled up and down, and at the heights where the halo's
// sums change form (2 and 3 pixel beams), pixel for pixel as kept from before
// the looks were made faster: their hashes. Thin and Bright are the pictures
// of the first looks; Glow's were taken anew when its halo moved to cells of
// 4 and 8 pixels with bilinear upsampling (a cheaper, slightly wider halo,
// its gain divided by how far the picture is scaled up).
TEST(BeamLook, PicturesAreTheKeptOnes) {
  Canvas c;
  ResizeCanvas(c, 320, 240);
  std::mt19937 rnd(11);
  // Each draw in a statement of its own: the order in which a call's arguments
  // are worked out differs between compilers (these draw y before x).
  auto point = [&] {
    const int y = static_cast<int>(rnd() % 320) - 40;
    const int x = static_cast<int>(rnd() % 400) - 40;
    return std::pair{x, y};
  };
  for (int i = 0; i < 90; ++i) {
    SetPenColour(c, rnd() & 0xFFFFFF);
    const auto [x0, y0] = point();
    MoveTo(c, x0, y0);
    const auto [x1, y1] = point();
    LineTo(c, x1, y1);
  }
  SetPenColour(c, 0xFFFFFF);
  for (int y = 100; y < 140; y += 2) {
    MoveTo(c, 20, y);
    LineTo(c, 300, y);
  }
  for (const auto& p : {std::pair{0, 0}, std::pair{319, 0}, std::pair{0, 239}, std::pair{319, 239}})
    SetCanvasPixel(c, p.first, p.second, 0x40C0FF);
  const struct {
    int width, height;
    uint64_t hash[kBeamLooks];  // Thin, Bright, Glow
  } cases[] = {
      {320, 240, {0xbb15ce95eae24955ull, 0xbb15ce95eae24955ull, 0xdde16fa23a5b7061ull}},
      {480, 360, {0x87f7b3eea752cf31ull, 0x87f7b3eea752cf31ull, 0x390772d01091063bull}},
      {200, 150, {0x48ab64fb5c02632aull, 0x48ab64fb5c02632aull, 0xa67c81f0b80c9201ull}},
      {240, 1100, {0xab778957d0898f2eull, 0xded7baa2dd58a86cull, 0xbc863f8dea6be7e2ull}},
      {160, 2100, {0xd60b73ad7bd7af0bull, 0xede7c0382bd71bb7ull, 0xfa11983a00a180f6ull}},
  };
  for (const auto& k : cases)
    for (int l = 0; l < kBeamLooks; ++l) {
      const BeamLook look = static_cast<BeamLook>(l);
      uint64_t hash = 14695981039346656037ull;  // FNV-1a over the pixels' bytes
      for (uint32_t p : ShownPicture(c, look, k.width, k.height))
        for (int b = 0; b < 4; ++b) hash = (hash ^ (p >> (8 * b) & 0xFF)) * 1099511628211ull;
      EXPECT_EQ(hash, k.hash[l]) << BeamLookName(look) << " at " << k.width << "x" << k.height;
    }
}

TEST(BeamLook, NamesReadBackAndUnknownOnesFallBack) {
  for (int i = 0; i < kBeamLooks; ++i) {
    const BeamLook look = static_cast<BeamLook>(i);
    EXPECT_EQ(BeamLookFromName(BeamLookName(look), BeamLook::kThin), look);
  }
  EXPECT_EQ(BeamLookFromName("gLoW", BeamLook::kThin), BeamLook::kGlow);
  EXPECT_EQ(BeamLookFromName("Glowing", BeamLook::kBright), BeamLook::kBright);
  EXPECT_EQ(BeamLookFromName("", kDefaultBeamLook), kDefaultBeamLook);
}

// The menu row cycles the looks both ways, the platform shows the new one at
// once, and the preferences file keeps it for the next run.
TEST(BeamLook, MenuRowChoosesAndTheFileKeepsIt) {
  TestWindow t;
  t.folder.Write("resolution.txt", "1920\n1080\n32\n1920 * 1080 * 32\n");
  t.folder.Write(kPreferencesFile, "# mine\nbeam = bright\n");
  t.g.options.commandLine = "notest";
  ASSERT_TRUE(Form_Load(t.g));
  GameWindow& g = t.g;
  ReadPreferencesFile(g);  // as at program start
  EXPECT_EQ(g.platform->beamLook, BeamLook::kBright);
  GameMenu m;
  m.menuRow = 5;
  EXPECT_EQ(MenuRowText(g, m, 5), "Beam \x02" "Bright\x01");
  MenuNext(g, m, 1);
  EXPECT_EQ(g.platform->beamLook, BeamLook::kGlow);
  MenuNext(g, m, 1);
  EXPECT_EQ(g.platform->beamLook, BeamLook::kThin);
  MenuNext(g, m, -1);
  MenuNext(g, m, -1);
  EXPECT_EQ(g.platform->beamLook, BeamLook::kBright);
  MenuNext(g, m, 1);
  EXPECT_EQ(t.folder.Read(kPreferencesFile), "# mine\nbeam = Glow\n");
  MenuEnter(g, m);
  EXPECT_FALSE(m.closing);
  // A fresh start reads it back; without the key the default look shows.
  g.platform->beamLook = BeamLook::kThin;
  ReadPreferencesFile(g);
  EXPECT_EQ(g.platform->beamLook, BeamLook::kGlow);
  t.folder.Write(kPreferencesFile, "");
  ReadPreferencesFile(g);
  EXPECT_EQ(g.platform->beamLook, kDefaultBeamLook);
}

}  // namespace

namespace {

// The program in each look: --screenshot (the canvas) is the same in every
// look, --shown-picture is the canvas itself in Thin and differs in the others.
TEST(BeamLook, TheLookChangesOnlyTheShownPicture) {
  ScratchFolder f;
  f.CopyData();
  f.Write("resolution.txt", "1920\n1080\n32\n1920 * 1080 * 32\n");
  std::string canvas;
  for (const char* look : {"Thin", "Bright", "Glow"}) {
    SCOPED_TRACE(look);
    f.Write(kPreferencesFile, std::string("beam = ") + look + "\n");
    std::string err;
    ASSERT_EQ(RunGameExe("--headless --data " + f.path.string() + " --seed 5 --frames 90 --screenshot " +
                             (f / "canvas.png") + " --shown-picture " + (f / "shown.png") + " notest",
                         &err),
              0)
        << err;
    const std::string shot = f.Read("canvas.png"), shown = f.Read("shown.png");
    ASSERT_FALSE(shot.empty());
    if (canvas.empty()) canvas = shot;
    EXPECT_EQ(shot, canvas);
    EXPECT_EQ(shown == shot, std::string(look) == "Thin");
  }
}

}  // namespace
