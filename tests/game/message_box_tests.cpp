// Message boxes: printed to stderr, answered by the platform, or drawn in the
// window and answered from the keyboard when the platform cannot show them.
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

constexpr int kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20;

// The shipped font, scaled to the window; boxes cannot be shown by the "desktop".
struct BoxWindow : TestWindow {
  // Makes a 1280 by 960 window, then lays out the play area, loads the font and scales it. Setting
  // messageSystem to false makes ShowMessageBox draw the box itself instead of asking the
  // platform.
  BoxWindow() : TestWindow(true, 1280, 960) {
    ComputePlayArea(g);
    LoadFont(g);
    ScaleFont(g);
    platform->messageSystem = false;
  }
  // Queues a KeyDown for the given key to arrive that many event passes after the current pass
  // count, so a box that is already waiting meets it later.
  void PressAfter(int passes, int key) {
    platform->AddEvent({platform->passCount + passes, ScriptEvent::KeyDown, key, 0});
  }
};

// Counts pixels that are not zero; these tests treat zero as unlit.
int CountLitPixels(const Canvas& c) {
  int n = 0;
  for (uint32_t p : c.pixels) n += p != 0;
  return n;
}

TEST(MessageBox, DrawnBoxIsAnsweredByItsKeys) {
  struct Case {
    BoxButtons buttons;
    int key;
    int answer;
  };
  const Case cases[] = {
      {BoxButtons::Ok, kReturn, kAnswerOk},          {BoxButtons::Ok, kEscape, kAnswerOk},
      {BoxButtons::OkCancel, kSpace, kAnswerOk},     {BoxButtons::OkCancel, kEscape, kAnswerCancel},
      {BoxButtons::YesNo, 'Y', kAnswerYes},          {BoxButtons::YesNo, 'N', kAnswerNo},
      {BoxButtons::YesNo, kReturn, kAnswerYes},      {BoxButtons::YesNo, kEscape, kAnswerNo},
      {BoxButtons::YesNoCancel, 'N', kAnswerNo},     {BoxButtons::YesNoCancel, kEscape, kAnswerCancel},
      {BoxButtons::YesNoCancel, 'C', kAnswerCancel}, {BoxButtons::RetryCancel, 'R', kAnswerRetry},
      {BoxButtons::RetryCancel, kSpace, kAnswerRetry}, {BoxButtons::RetryCancel, kEscape, kAnswerCancel},
  };
  // Each case gets a fresh window, so one case's pass count and queued events do not carry into
  // the next.
  for (const Case& c : cases) {
    BoxWindow w;
    // 'X' answers no button set, so the box must keep waiting past pass 2. The check of 4 passes
    // shows it returned on the key at pass 4, not on the first key.
    w.PressAfter(2, 'X');  // answers nothing
    w.PressAfter(4, c.key);
    const int64_t before = w.platform->passCount;
    EXPECT_EQ(ShowMessageBox(w.g, "Question?", "zarvo", c.buttons, BoxIcon::Question), c.answer) << c.key;
    EXPECT_EQ(w.platform->passCount - before, 4) << c.key;  // waited for the answering key
  }
}

TEST(MessageBox, DrawnBoxIsPrintedAndRestoresTheWindowBeneath) {
  BoxWindow w;
  Canvas& c = w.platform->canvas;
  SetPenColour(c, 0x00FF00);
  // Green lines every 7 rows cover the canvas, so any pixel the box leaves behind would differ
  // from the saved copy.
  for (int y = 0; y < c.height; y += 7) MoveTo(c, 0, y), LineTo(c, c.width, y);
  const std::vector<uint32_t> before = c.pixels;
  w.PressAfter(1, 'N');
  testing::internal::CaptureStderr();
  const int answer = ShowMessageBox(w.g, "Exit zarvo?", "zarvo", BoxButtons::YesNo, BoxIcon::Question);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, kAnswerNo);
  // The answer is printed to stderr as the title, the text and the answer's name.
  EXPECT_EQ(printed, "[message box] zarvo: Exit zarvo? -> No\n");
  EXPECT_TRUE(c.pixels == before);
  ASSERT_EQ(w.platform->messageBoxes.size(), 1u);
}

TEST(MessageBox, DrawnBoxStaysInsideTheWindowAndWrapsLongTexts) {
  for (auto [width, height] : {std::pair{1920, 1080}, {640, 480}}) {
    TestWindow w(true, width, height);
    ComputePlayArea(w.g);
    LoadFont(w.g);
    ScaleFont(w.g);
    const std::string text = "The control set could not be read:\nConfigs/Gone.Controls, field 3 (a number): "
                             "the value is missing. The default controls are used instead.";
    DrawMessageBox(w.g, text, "zarvo", BoxButtons::YesNoCancel);
    const Canvas& c = w.platform->canvas;
    // More than 1000 lit pixels shows the box was drawn at all before its edges are checked.
    EXPECT_GT(CountLitPixels(c), 1000) << width;
    // Nothing drawn along the window's edges: the box is centred and the text wrapped.
    auto lit = [&](int x, int y) { return GetCanvasPixel(c, x, y) != 0 ? 1 : 0; };
    int edge = 0;
    // Top and bottom rows, then left and right columns. The corners count twice, which is harmless
    // because the expected total is zero.
    for (int x = 0; x < c.width; ++x) edge += lit(x, 0) + lit(x, c.height - 1);
    for (int y = 0; y < c.height; ++y) edge += lit(0, y) + lit(c.width - 1, y);
    EXPECT_EQ(edge, 0) << width;
  }
}

TEST(MessageBox, WithoutFontTheDefaultAnswerIsTakenAtOnce) {
  // No font is loaded here, so the default answer comes back at once. The 'N' queued for pass 1 is
  // never reached, passCount stays 0 and nothing is drawn.
  TestWindow w(false, 1280, 960);
  w.platform->messageSystem = false;
  w.platform->AddEvent({1, ScriptEvent::KeyDown, 'N', 0});
  EXPECT_EQ(ShowMessageBox(w.g, "Retry?", "zarvo", BoxButtons::RetryCancel, BoxIcon::Error), kAnswerRetry);
  EXPECT_EQ(w.platform->passCount, 0);
  EXPECT_EQ(CountLitPixels(w.platform->canvas), 0);
}

TEST(MessageBox, ShownBoxTakesThePlatformsAnswer) {
  BoxWindow w;
  w.platform->messageSystem = true;
  // The Answer event is pumped before the first box, so that box takes No. The second finds none
  // queued and gets Yes, and only the explicit PumpEvents advanced the pass count.
  w.platform->AddEvent({1, ScriptEvent::Answer, kAnswerNo, 0});
  w.platform->PumpEvents();
  EXPECT_EQ(ShowMessageBox(w.g, "Exit zarvo?", "zarvo", BoxButtons::YesNo, BoxIcon::Question), kAnswerNo);
  EXPECT_EQ(ShowMessageBox(w.g, "Exit zarvo?", "zarvo", BoxButtons::YesNo, BoxIcon::Question), kAnswerYes);
  EXPECT_EQ(w.platform->passCount, 1);
}

TEST(MessageBox, EndOfAFramesRunGivesTheEscapeAnswer) {
  BoxWindow w;
  // With the run limited to 5 frames and no key queued, the box waits until 5 event passes have
  // gone by. It then returns what Escape gives, which is Cancel for YesNoCancel.
  w.g.options.frames = 5;
  EXPECT_EQ(ShowMessageBox(w.g, "Exit zarvo?", "zarvo", BoxButtons::YesNoCancel, BoxIcon::Question),
            kAnswerCancel);
  EXPECT_EQ(w.g.shell.eventPasses, 5);
}

}  // namespace
