// Text cost per frame (51 slots, real font) and the raw speed of the canvas polyline.
#include <memory>

#include "bench/bench.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"

namespace {

// Fills every text slot once, then each frame gives every slot new text and runs
// UpdateTextObjects; the time for each frame includes building the strings and setting them.
void RunTextObjects() {
  auto platform = CreateHeadlessPlatform();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  platform->SetMode({1920, 1080, 32});
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  g.platform = platform.get();
  g.programFolder = ZARVO_SOURCE_DATA;
  g.settings.themes.themeFolders = {""};
  ComputePlayArea(g);
  BuildRainbowPalette(g);
  LoadFont(g);
  ScaleShapesToScreen(g);

  // 32 printable characters starting at a given offset, so each frame's text differs.
  auto text = [](int offset) {
    std::string s(kMaxTextLength, ' ');
    // Characters cycle through codes 33 to 126, which is 94 values. Offset 0 starts with '!', and
    // offset 94 gives the same string as offset 0, so consecutive frames always differ.
    for (int i = 0; i < kMaxTextLength; ++i) s[i] = static_cast<char>(33 + (offset + i) % 94);
    return s;
  };
  for (int s = 0; s < kMaxTextObjects; ++s) {
    int16_t slot = static_cast<int16_t>(s);
    CreateTextObject(g, slot, text(s), true, 0, true, static_cast<float>(s * 21), 1.0f, 0, 0xFFFFFF,
                     static_cast<int16_t>(s % 3));
  }
  std::vector<double> us;
  const int kFrames = 2000;
  for (int frame = 0; frame < kFrames; ++frame) {
    double t0 = NowMicroseconds();
    // Every slot receives text shifted by the frame number, so each slot's content changes on
    // every frame and has to be laid out again.
    for (int s = 0; s < kMaxTextObjects; ++s) SetTextObjectText(g, static_cast<int16_t>(s), text(frame + s));
    g.area.frameScale = 50;  // every slot redraws
    UpdateTextObjects(g);
    us.push_back(NowMicroseconds() - t0);
  }
  BenchStats st = Summarise(us);
  std::printf("  51 slots x 32 characters, re-laid out, erased and drawn, 1920x1080: median %.1f us, p99 %.1f us "
              "per frame (%d frames)\n",
              st.median, st.p99, kFrames);
}

// Builds one fixed random path of 10000 segments, then times 200 Polyline calls over it and turns
// each time into a drawing rate.
void RunCanvasLines() {
  Canvas c;
  ResizeCanvas(c, 1920, 1080);
  // A closed walk of 20-pixel segments (20 pixels along the major axis) in all directions.
  const int kSegments = 10000;
  std::vector<CanvasPoint> pts(kSegments + 1);
  uint32_t seed = 12345;
  // Seeded with a fixed number, so the walk is the same on every run and the rates can be
  // compared.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  pts[0] = {960, 540};
  for (int i = 1; i <= kSegments; ++i) {
    // The top 16 bits give 0 to 65535; % 41 - 20 maps this to a minor-axis step from -20 to 20.
    int minor = static_cast<int>(next() >> 16) % 41 - 20;
    int major = (next() >> 20) & 1 ? 20 : -20;
    bool xMajor = (next() >> 20) & 1;
    CanvasPoint p = pts[i - 1];
    p.x += xMajor ? major : minor;
    p.y += xMajor ? minor : major;
    // A step that would leave the canvas is mirrored about the previous point. For example, a
    // previous x of 10 with a step of -20 gives -10, which becomes 10 + 20 = 30. The step keeps
    // its length of 20.
    if (p.x < 0 || p.x >= 1920) p.x = pts[i - 1].x - (p.x - pts[i - 1].x);
    if (p.y < 0 || p.y >= 1080) p.y = pts[i - 1].y - (p.y - pts[i - 1].y);
    pts[i] = p;
  }
  std::vector<double> rates;
  for (int run = 0; run < 200; ++run) {
    // The colour alternates between runs, so each run draws different pixel values over the same
    // path.
    SetPenColour(c, run & 1 ? 0xFFFFFF : 0);
    double t0 = NowMicroseconds();
    Polyline(c, pts.data(), static_cast<int>(pts.size()));
    double elapsed = NowMicroseconds() - t0;
    // Counts 20 pixels per segment, because the major-axis step stays at ±20 even after mirroring.
    rates.push_back(kSegments * 20.0 / elapsed);  // pixels per microsecond = million per second
  }
  BenchStats st = Summarise(rates);
  std::printf("  Polyline, 20-pixel segments, 1920x1080 canvas: median %.0f million pixels/s (min %.0f, max %.0f)\n",
              st.median, st.min, st.max);
}

BenchRegistrar textReg("text objects", RunTextObjects);
BenchRegistrar linesReg("canvas lines", RunCanvasLines);

}  // namespace
