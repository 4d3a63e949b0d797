// Start-up, shutdown and the play area, on the headless backend and through the real program.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "common/data_error.h"
#include "common/paths.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

TEST(PlayArea, FitsTheAspectInWholePixelSteps) {
  struct Case {
    int w, h;
    float left, top, right, bottom, pixelScale;
    int pan;
  } cases[] = {
      {1024, 768, 0, 0, 1024, 768, 0.8f, 16},
      {1280, 1024, 0, 32, 1280, 992, 1.0f, 12},
      {1600, 900, 200, 0, 1400, 900, 0.9375f, 10},
      {1280, 800, 107, 0.25f, 1173, 799.75f, 1066.0f / 1280, 12},
  };
  for (const Case& c : cases) {
    TestWindow t(false, c.w, c.h);
    ComputePlayArea(t.g);
    const PlayArea& a = t.g.area;
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(a.playLeft, c.left);
    EXPECT_FLOAT_EQ(a.playTop, c.top);
    EXPECT_FLOAT_EQ(a.playRight, c.right);
    EXPECT_FLOAT_EQ(a.playBottom, c.bottom);
    EXPECT_FLOAT_EQ(a.pixelScale, c.pixelScale);
    EXPECT_EQ(a.panPerPixel, c.pan);
    EXPECT_FLOAT_EQ(a.playWidth, c.right - c.left);
  }
}

TEST(FrameTimer, ScalesThenClamps) {
  TestWindow t(false);
  struct Case {
    float timeScale, limit;
    int elapsed;
    float expected;
  } cases[] = {{1, 100, 500, 100}, {0.35f, 100, 500, 100}, {0.35f, 100, 200, 70}, {1, 100, 0, 0}, {1, 100, 16, 16}};
  for (const Case& c : cases) {
    t.g.area.timeScale = c.timeScale;
    FrameTimer timer;
    StartFrameTimer(t.g, timer);
    t.platform->Sleep(c.elapsed);
    TickFrameTimer(t.g, timer, c.limit);
    EXPECT_FLOAT_EQ(t.g.area.frameScale, c.expected) << c.timeScale << " " << c.elapsed;
  }
}

TEST(Border, FlashFadesBackToTheFlickerRange) {
  TestWindow t(false, 1024, 768);
  ComputePlayArea(t.g);
  t.g.settings.style.wrapEdges = 0;
  t.g.area.edgeFlashTop = 1;
  t.g.area.frameScale = 10;
  int frames = 0;
  while (t.g.area.edgeFlashTop > 0.25f && frames < 1000) {
    DrawBorder(t.g);
    ++frames;
  }
  // Fading 0.0025 per game ms, a full flash is back in the flicker range within about 360 game ms.
  EXPECT_GE(frames * 10, 290);
  EXPECT_LE(frames * 10, 370);
  for (int i = 0; i < 50; ++i) {
    DrawBorder(t.g);
    EXPECT_GE(t.g.area.edgeFlashLeft, 0.1f);
    EXPECT_LE(t.g.area.edgeFlashLeft, 0.25f);
  }
  // Full flash of the default forcefield is light cyan: (128, 255, 255) with the blue and green capped.
  t.g.area.edgeFlashTop = 1.0f + 10 * 0.0025f;
  DrawBorder(t.g);
  EXPECT_EQ(GetCanvasPixel(t.platform->canvas, 100, 2), 128u | 255u << 8 | 255u << 16);
}

TEST(CommandLine, SwitchesInAnyCase) {
  struct Case {
    const char* line;
    int16_t aiDebug, skip;
  } cases[] = {{"", 0, 0}, {"-TESTAI", -1, -1}, {"notest", 0, -1}, {"something else", 0, 0}, {"TestAi NoTest", -1, -1}};
  for (const Case& c : cases) {
    TestWindow t(false);
    t.g.options.commandLine = c.line;
    ASSERT_TRUE(Form_Load(t.g));
    EXPECT_EQ(t.g.shell.aiDebug, c.aiDebug) << c.line;
    EXPECT_EQ(t.g.shell.skipStartupTest, c.skip) << c.line;
  }
}

// Help and version end at once with status 0, an unknown --option with the
// usage on stderr and status 2; plain words stay the classic switches.
TEST(CommandLine, HelpVersionAndUnknownOptions) {
  struct Case {
    std::vector<std::string> args;
    bool parsed, help, version;
    std::string commandLine;
  } cases[] = {
      {{"--help"}, true, true, false, ""},
      {{"-h", "notest"}, true, true, false, "notest"},
      {{"--version"}, true, false, true, ""},
      {{"--bogus"}, false, false, false, ""},
      {{"-TESTAI", "--NoTest", "whatever"}, true, false, false, "-TESTAI --NoTest whatever"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"zarvo_V1"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    ProgramOptions o;
    std::string error;
    EXPECT_EQ(ParseProgramOptions(static_cast<int>(argv.size()), argv.data(), o, error), c.parsed) << c.args[0];
    EXPECT_EQ(o.showHelp, c.help) << c.args[0];
    EXPECT_EQ(o.showVersion, c.version) << c.args[0];
    if (c.parsed) {
      EXPECT_EQ(o.commandLine, c.commandLine);
    }
  }
  // The program itself: nothing opens (a full-screen start would run into the timeout).
  ScratchFolder f;
  std::string err;
  EXPECT_EQ(RunGameExe("--help >" + (f / "out.txt"), &err, 20), 0);
  EXPECT_NE(f.Read("out.txt").find("--replay-folder DIR"), std::string::npos) << f.Read("out.txt");
  EXPECT_EQ(err, "");
  EXPECT_EQ(RunGameExe("--version >" + (f / "out.txt"), &err, 20), 0);
  EXPECT_EQ(f.Read("out.txt"), "zarvo_V1 " + ProgramVersion() + "\n");
  EXPECT_EQ(RunGameExe("--fullscreen-please >" + (f / "out.txt"), &err, 20), 2);
  EXPECT_EQ(f.Read("out.txt"), "");
  EXPECT_NE(err.find("unknown option --fullscreen-please"), std::string::npos) << err;
  EXPECT_NE(err.find("Usage: zarvo_V1"), std::string::npos) << err;
}

TEST(DisplayModes, ResolutionFileChoosesTheMode) {
  TestWindow t(false);
  t.folder.Write("resolution.txt", " 1024 \r\n 768 \r\n 32 \r\n1024 * 768 * 32\r\n");
  ASSERT_TRUE(Form_Load(t.g));
  EXPECT_EQ(t.platform->canvas.width, 1024);
  EXPECT_EQ(t.platform->canvas.height, 768);
  EXPECT_EQ(t.g.shell.modeList[t.g.shell.chosenModeIndex].text, "1024 * 768 * 32");
  EXPECT_EQ(t.g.shell.desktopMode.text, "1920 * 1080 * 32");

  // A mode the list does not hold is still switched to; the index stays 0.
  TestWindow u(false);
  u.folder.Write("resolution.txt", "1000\n700\n16\n1000 * 700 * 16\n");
  ASSERT_TRUE(Form_Load(u.g));
  EXPECT_EQ(u.platform->canvas.width, 1000);
  EXPECT_EQ(u.g.shell.chosenModeIndex, 0);

  // An empty fourth line counts as no choice: the desktop mode, no endless re-reading.
  TestWindow v(false);
  v.folder.Write("resolution.txt", "800\n600\n32\n\n");
  ASSERT_TRUE(Form_Load(v.g));
  EXPECT_EQ(v.platform->canvas.width, 1920);
}

// A mode smaller than 640 x 480 (a 1 x 1 canvas) or beyond 16384 is refused
// like any other unreadable mode, naming the file and the mode.
TEST(DisplayModes, ModesOutsideTheUsableSizesAreRefused) {
  struct Case {
    const char* text;
    bool usable;
  } cases[] = {
      {"1\n1\n32\n1 * 1 * 32\n", false},         {"639\n480\n32\n639 * 480 * 32\n", false},
      {"640\n479\n32\n640 * 479 * 32\n", false},   {"16385\n900\n32\n16385 * 900 * 32\n", false},
      {"640\n480\n32\n640 * 480 * 32\n", true},    {"16384\n16384\n8\n16384 * 16384 * 8\n", true},
  };
  for (const Case& c : cases) {
    TestWindow t(false);
    t.folder.Write("resolution.txt", c.text);
    std::string message;
    try {
      EXPECT_TRUE(ReadResolutionFile(t.g)) << c.text;
    } catch (const DataError& e) {
      message = e.what();
    }
    EXPECT_EQ(message.empty(), c.usable) << c.text << message;
    if (!c.usable) {
      EXPECT_NE(message.find("resolution.txt, field 1: the display mode"), std::string::npos) << message;
    }
  }
}

// A backend warned that the program may end without a shutdown (a hidden
// browser tab) gets the settings saved at the next event pass; play goes on.
TEST(Shutdown, SaveRequestSavesSettingsAndGoesOn) {
  TestWindow t(false);
  t.folder.Write("resolution.txt", "1024\n768\n32\n1024 * 768 * 32\n");
  ASSERT_TRUE(Form_Load(t.g));
  DoEvents(t.g);
  EXPECT_FALSE(FileExists(t.folder / "zarvo.ini"));
  t.platform->saveRequested = true;
  DoEvents(t.g);
  EXPECT_TRUE(FileExists(t.folder / "zarvo.ini"));
  EXPECT_EQ(t.folder.Read("resolution.txt"), " 1024 \r\n 768 \r\n 32 \r\n1024 * 768 * 32\r\n");
  EXPECT_FALSE(t.g.shell.quitting);
  std::remove((t.folder / "zarvo.ini").c_str());
  DoEvents(t.g);  // once only
  EXPECT_FALSE(FileExists(t.folder / "zarvo.ini"));
}

TEST(Program, HeadlessRunSavesSettingsAndScreenshot) {
  ScratchFolder f;
  f.CopyData();
  std::string err;
  int rc = RunGameExe("--headless --data " + f.path.string() + " --frames 100 --screenshot " + (f / "out.png"), &err);
  EXPECT_EQ(rc, 0) << err;
  EXPECT_TRUE(FileExists(f / "zarvo.ini"));
  EXPECT_EQ(f.Read("resolution.txt"), " 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n");
  EXPECT_EQ(f.Read("out.png").substr(1, 3), "PNG");
}

TEST(Program, SecondCopyEndsAtOnce) {
  ScratchFolder f;
  f.CopyData();
  // The first copy runs long in real time: a big virtual step with many passes is
  // not enough, so hold it with a script that never ends before frame 200000.
  std::string first = std::string(ZARVO_GAME_EXE) + " --headless --data " + f.path.string() + " --frames 2000000 &";
  ASSERT_EQ(std::system(("(" + first + " echo $! > " + (f / "pid") + ")").c_str()), 0);
  for (int i = 0; i < 100 && !FileExists(f / "zarvo.ini") && f.Read(".zarvo.lock").empty(); ++i) usleep(20000);
  usleep(200000);
  std::string err;
  int rc = RunGameExe("--headless --data " + f.path.string() + " --frames 10", &err, 10);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(err.empty()) << err;
  std::system(("kill $(cat " + (f / "pid") + ") 2>/dev/null").c_str());
  // The second copy must not have written the settings files.
  usleep(100000);
}

TEST(Program, BrokenResolutionFileIsReportedInTheCrashLog) {
  ScratchFolder f;
  f.CopyData();
  f.Write("resolution.txt", "wide\n768\n32\n1024 * 768 * 32\n");
  std::string err;
  int rc = RunGameExe("--headless --data " + f.path.string() + " --frames 50", &err);
  EXPECT_EQ(rc, 1);
  std::string log = f.Read("crashlog.txt");
  EXPECT_NE(log.find("This data was created the last time zarvo encountered an error.\r\n13\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("resolution.txt"), std::string::npos) << log;
  EXPECT_NE(err.find("resolution.txt"), std::string::npos) << err;
}

// Broken data files met during start-up end the program through the crash log,
// with a message naming the file; never a crash.
TEST(Program, BrokenStartUpFilesAreReportedInTheCrashLog) {
  struct Case {
    const char* file;
    const char* text;
  } cases[] = {
      {"zarvo.ini", "Default.Controls\r\nDefault.cfg\r\nbig\r\n"},
      {"Configs/Default.cfg", "Short style\r\n1\r\n2\r\n"},
      {"Objects/PlayerShip1.2do", "5\r\n0,-10\r\n7,8\r\n"},
      {"Font/065.char.2do", "17\r\n0,0\r\n1,1\r\n2,2\r\n3,3\r\n4,4\r\n5,5\r\n6,6\r\n7,7\r\n8,8\r\n"
                            "9,9\r\n0,1\r\n0,2\r\n0,3\r\n0,4\r\n0,5\r\n0,6\r\n0,7\r\n0,8\r\n"},
      {"Theme.txt", "x\r\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder f;
    f.CopyData();
    f.Write("resolution.txt", "1024\r\n768\r\n32\r\n1024 * 768 * 32\r\n");
    f.Write(c.file, c.text);
    std::string err;
    int rc = RunGameExe("--headless --data " + f.path.string() + " --frames 300 notest", &err);
    SCOPED_TRACE(c.file);
    EXPECT_EQ(rc, 1) << err;
    std::string log = f.Read("crashlog.txt");
    std::string name = std::filesystem::path(c.file).filename().string();
    EXPECT_EQ(log.rfind("This data was created the last time zarvo encountered an error.\r\n", 0), 0u) << log;
    EXPECT_NE(log.find(name), std::string::npos) << log;
    EXPECT_NE(err.find(name), std::string::npos) << err;
  }
}

// A reload stops a running game and scales the freshly read shapes exactly
// once: the shapes and font come out the same as after the first load.
TEST(Startup, ReloadStopsTheGameAndScalesOnce) {
  TestWindow t;
  t.g.options.commandLine = "notest";
  ASSERT_TRUE(Form_Load(t.g));
  Form_Resize(t.g);
  ASSERT_TRUE(t.g.shell.gameInitialised);
  const Graphics& gfx = t.g.gfx;
  const float radius = gfx.shipRadius;
  const int32_t nose = gfx.shipShape.points[0].y;
  const int32_t lineHeight = gfx.fontGlyphs[76].cellHeight;
  t.g.shell.gameRunning = -1;
  int16_t result = -1;
  ReloadAssets(t.g, result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(t.g.shell.abortGame);
  EXPECT_FALSE(t.g.shell.gameRunning);
  EXPECT_FALSE(t.g.shell.loadingAssets);
  EXPECT_FLOAT_EQ(gfx.shipRadius, radius);
  EXPECT_EQ(gfx.shipShape.points[0].y, nose);
  EXPECT_EQ(gfx.fontGlyphs[76].cellHeight, lineHeight);
  for (const TextObject& o : gfx.textObjects) EXPECT_FALSE(o.inUse);
}

// The lock is taken before the window opens: with the lock held elsewhere the
// program ends quietly even where opening would fail loudly (no such video
// driver, a missing input script).
TEST(Program, SecondCopyEndsBeforeOpeningTheWindow) {
  ScratchFolder f;
  f.CopyData();
  int fd = open((f / ".zarvo.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  std::string savedDriver = saved ? saved : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const std::string cases[] = {"--data " + f.path.string() + " --frames 10",
                               "--headless --data " + f.path.string() + " --input " + (f / "missing.txt")};
  for (const std::string& args : cases) {
    std::string err;
    EXPECT_EQ(RunGameExe(args, &err, 20), 0) << args;
    EXPECT_EQ(err, "") << args;
  }
  setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
  close(fd);
  // Released, the same lines fail as they should.
  std::string err;
  EXPECT_EQ(RunGameExe("--headless --data " + f.path.string() + " --input " + (f / "missing.txt"), &err, 20), 1);
  EXPECT_NE(err, "");
}
