// Replays that stay in their own folder, say when they cannot follow their
// recording, and end cleanly on the close signals; recordings that stream to
// disk instead of memory; the replay's corner words in a window only.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "common/paths.h"
#include "game/shell/recording_session.h"
#include "platform/headless/headless_platform.h"
#include "platform/record/replay_overlay.h"
#include "tests/game/test_window.h"

namespace fs = std::filesystem;

namespace {

const std::string kExe = ZARVO_GAME_EXE;
const std::string kRegressions = std::string(ZARVO_SOURCE_DATA) + "/../fuzz/regressions/recording_fuzz/";

// A scratch program folder with the shipped data and the display mode already chosen.
struct PlayFolder {
  ScratchFolder f;
  ScratchFolder data;
  PlayFolder() {
    data.CopyData();
    data.Write("resolution.txt", " 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n");
  }
  std::string Args() const { return "--headless --data " + data.path.string() + " "; }
  // A short recorded run of this folder.
  std::string Record(const std::string& name, int frames = 40) {
    std::string err;
    EXPECT_EQ(RunGameExe(Args() + "--frames " + std::to_string(frames) + " --record " + (f / name) + " notest", &err), 0)
        << err;
    return f.Read(name);
  }
};

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

}  // namespace

// A crafted recording whose player file stands where the replay folder links a
// real data file: the link is replaced, the real file keeps its bytes.
TEST(ReplayFolder, APlayerFileOfTheRecordingNeverWritesThroughALink) {
  PlayFolder p;
  const std::string original = p.data.Read("Configs/Default.cfg");
  Recording crafted;
  std::string err;
  ASSERT_TRUE(ReadRecordingFile(kRegressions + "player-file-over-data-link.zrec", crafted, err)) << err;
  ASSERT_TRUE(MakeReplayFolder(crafted, p.data.path.string(), p.f / "replay", err)) << err;
  EXPECT_EQ(p.data.Read("Configs/Default.cfg"), original);
  EXPECT_EQ(p.f.Read("replay/Configs/Default.cfg"), "this GameStyle came from a recording\n");
  EXPECT_FALSE(fs::is_symlink(p.f / "replay/Configs/Default.cfg"));
  EXPECT_EQ(p.f.Read("replay/zarvo.ini"), "; a settings file of the replay\n");
  EXPECT_TRUE(fs::is_symlink(p.f / "replay/Configs/Rally.cfg"));  // the others are still the real ones

  // The whole program, with the crafted entries spliced into a real recording of this folder.
  std::string text = p.Record("run.zrec");
  std::string files;
  for (const auto& [path, contents] : crafted.header.files)
    files += "file " + path + " " + std::to_string(contents.size()) + "\n" + contents + "\n";
  text = Replace(text, "\nbegin\n", "\n" + files + "begin\n");
  p.f.Write("crafted.zrec", text);
  RunGameExe(p.Args() + "--replay " + (p.f / "crafted.zrec") + " --frames 5", &err);
  EXPECT_EQ(p.data.Read("Configs/Default.cfg"), original) << err;
}

// Data files count whatever their mode; a replay that cannot follow its
// recording, or whose data changed, exits non-zero and names the pass or file.
TEST(Replay, ExecutableDataFilesCountAndEveryMismatchIsNamed) {
  PlayFolder p;
  fs::permissions(p.data.path / "Configs/Default.cfg", fs::perms::owner_exec | fs::perms::group_exec,
                  fs::perm_options::add);
  const std::string hash = DataFolderHash(p.data.path.string());
  const std::string text = p.Record("run.zrec");
  std::string err;
  // An unchanged folder replays to its end, the executable GameStyle included.
  EXPECT_EQ(RunGameExe(p.Args() + "--replay " + (p.f / "run.zrec"), &err), 0) << err;
  EXPECT_NE(err.find("the replay ends after pass 40"), std::string::npos) << err;
  EXPECT_EQ(err.find("no longer follows"), std::string::npos) << err;

  // The game is asked something the recording does not answer there.
  const size_t start = text.find("\nbegin\n") + 7;
  p.f.Write("diverges.zrec", text.substr(0, text.find('\n', start)) + " B1" + text.substr(text.find('\n', start)));
  EXPECT_EQ(RunGameExe(p.Args() + "--replay " + (p.f / "diverges.zrec"), &err), 3) << err;
  EXPECT_NE(err.find("diverges.zrec: pass 0: the game no longer follows the recording"), std::string::npos) << err;

  // The executable data file changes: the hash sees it, and the refusal names it.
  p.data.Write("Configs/Default.cfg", p.data.Read("Configs/Default.cfg") + "\n");
  EXPECT_NE(DataFolderHash(p.data.path.string()), hash);
  p.data.Write("Configs/Extra.txt", "new\n");
  EXPECT_EQ(RunGameExe(p.Args() + "--replay " + (p.f / "run.zrec"), &err), 2) << err;
  EXPECT_NE(err.find("run.zrec was recorded with other data files (Configs/Default.cfg changed, "
                     "Configs/Extra.txt is new; data "),
            std::string::npos)
      << err;
}

// A long run's passes go to disk as they come: the writer holds a bounded
// amount, and the saved file is the one an in-memory writer would make.
TEST(RecordingWriter, StreamsItsPassesAndHoldsLittle) {
  ScratchFolder f;
  RecordingSession s;
  s.path = f / "long.zrec";
  StartRecording(s, f.path.string(), "notest");
  s.writer.header.canvasWidth = 640, s.writer.header.canvasHeight = 480;
  ASSERT_GE(s.writer.stream, 0);
  RecordingWriter memory;
  memory.header = s.writer.header;
  size_t held = 0;
  constexpr int kPasses = 200000;
  for (int i = 0; i < kPasses; ++i) {
    for (RecordingWriter* w : {&s.writer, &memory}) {
      w->clock = {i % 3 ? 16 : 17, i % 7};  // runs of a few repeats, then a new line
      if (i % 1000 == 0) w->line = "k" + std::to_string(1 + i % 255);
      FinishPass(*w);
    }
    held = std::max(held, s.writer.body.size());
  }
  EXPECT_LT(held, kRecordingFlushBytes + 1000);
  EXPECT_GT(s.writer.streamed, 1000000);
  SaveRecording(s);
  const std::string saved = f.Read("long.zrec");
  EXPECT_TRUE(saved == RecordingText(memory)) << saved.size() << " bytes against " << RecordingText(memory).size();
  Recording rec;
  std::string err;
  ASSERT_TRUE(ReadRecordingFile(s.path, rec, err)) << err;
  EXPECT_EQ(rec.passes, kPasses);  // the first line is the start, the last the pass in progress
  // Saved again later: the new file replaces the old one whole.
  for (RecordingWriter* w : {&s.writer, &memory}) w->line = "k7", FinishPass(*w);
  SaveRecording(s);
  EXPECT_TRUE(f.Read("long.zrec") == RecordingText(memory));
  EXPECT_TRUE(FileExists(s.streamPath));
  EndRecording(s);
  EXPECT_FALSE(FileExists(f / ".long.zrec.part"));
}

namespace {

// Runs the game in the background, sends it `signal` once it has run a while,
// and returns its wait status.
int SignalledRun(const std::string& args, int signal, const std::string& tmp = "") {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!tmp.empty()) setenv("TMPDIR", tmp.c_str(), 1);
    if (!freopen("/dev/null", "w", stderr)) _exit(127);
    execl("/bin/sh", "sh", "-c", ("exec " + kExe + " " + args).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  kill(pid, signal);
  int status = 0;
  // A game that ignored the signal is ended after a while, and that shows in the status.
  for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return status;
}

}  // namespace

// A log-out, a closed terminal, Ctrl+C: the game ends through its normal
// shutdown, and a replay removes its temporary folder.
TEST(Recording, CloseSignalsEndTheGameThroughItsShutdown) {
  PlayFolder p;
  // A replay that would run for a long time: a quiet pass of a real recording, repeated.
  std::string text = p.Record("short.zrec", 60);
  const size_t quiet = text.find("\nt16\n", text.find("\nbegin\n"));
  ASSERT_NE(quiet, std::string::npos) << text;
  const size_t after = quiet + 5;
  if (text.compare(after, 1, "*") == 0) {
    const size_t nl = text.find('\n', after);
    text.replace(after, nl - after, "*" + std::to_string(std::stoll(text.substr(after + 1, nl - after - 1)) + 50000000));
  } else {
    text.insert(after, "*50000000\n");
  }
  const size_t end = text.rfind("end ");
  text = text.substr(0, end) + "end " + std::to_string(std::stoll(text.substr(end + 4)) + 50000000) + "\n";
  p.f.Write("long.zrec", text);

  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path ini = p.data.path / "zarvo.ini";
    const auto before = fs::last_write_time(ini) - std::chrono::hours(1);
    fs::last_write_time(ini, before);
    int status = SignalledRun(p.Args() + "--frames 100000000 notest", signal);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(fs::last_write_time(ini), before);  // the settings were saved
    Recording rec;
    std::string err;
    ASSERT_TRUE(ReadRecordingFile(p.data / "LastGame1.zrec", rec, err)) << err;
    EXPECT_GT(rec.passes, 0);
    EXPECT_NE(rec.lines.back().first.find('x'), std::string::npos) << rec.lines.back().first;  // closed
    EXPECT_FALSE(FileExists(p.data / ".LastGame1.zrec.part"));

    ScratchFolder tmp;
    status = SignalledRun(p.Args() + "--replay " + (p.f / "long.zrec"), signal, tmp.path.string());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_empty(tmp.path)) << "the replay left its folder behind";
  }
}

// A game still running when the signal comes keeps its scores: the table is
// written as "Game Over" writes it. One virtual ms per pass keeps the game far
// from its own end while the signal is on its way.
TEST(Recording, ACloseSignalKeepsTheScoresOfARunningGame) {
  PlayFolder p;
  p.f.Write("start.txt", "40 press SPACE\n");
  // Lines 80 and 81, starting and most lives: the game cannot end by itself first.
  std::string style = p.data.Read("Configs/Default.cfg");
  for (int field : {80, 81}) {
    size_t at = 0;
    for (int line = 1; line < field; ++line) at = style.find('\n', at) + 1;
    style.replace(at, style.find('\r', at) - at, "30000");
  }
  p.data.Write("Configs/Default.cfg", style);
  const fs::path table = p.data.path / "HighScores.txt";
  ASSERT_FALSE(FileExists(table));
  const int status = SignalledRun(p.Args() + "--step 1 --input " + (p.f / "start.txt") + " --frames 100000000 notest", SIGTERM);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(FileExists(table)) << "the running game's scores were not saved";
}

TEST(ReplayOverlay, SaysReplayTheTimePausedAndTheSpeed) {
  struct Case {
    int64_t ms;
    int speed;
    bool paused, ended;
    const char* text;
  } cases[] = {
      {0, 1, false, false, "REPLAY 0:00"},
      {65999, 2, false, false, "REPLAY 1:05 x2"},
      {3000, 8, true, false, "REPLAY 0:03 PAUSED x8"},
      {-5, 1, true, false, "REPLAY 0:00 PAUSED"},
      {3000, 4, false, true, "REPLAY ENDED - ENTER OR ESCAPE CLOSES"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplayOverlayText(c.ms, c.speed, c.paused, c.ended), c.text);
}

namespace {

// The window a replay is watched in: what it showed at each pass, and the
// viewer's keys from a given pass on.
class Window : public HeadlessPlatform {
 public:
  bool PumpEvents() override {
    shown.push_back(canvas.pixels);
    if (static_cast<int>(shown.size()) == enterAt) pending.push_back({13, 0});
    return HeadlessPlatform::PumpEvents();
  }
  std::vector<KeyEvent> TakeKeyEvents() override {
    std::vector<KeyEvent> out;
    out.swap(pending);
    return out;
  }
  std::vector<std::vector<uint32_t>> shown;
  std::vector<KeyEvent> pending;
  int enterAt = -1;
};

size_t Lit(const std::vector<uint32_t>& pixels) {
  return static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; }));
}

}  // namespace

// Watched in a window the corner says "REPLAY" and the end waits for Enter;
// the game's canvas never holds these words, and a headless replay shows none.
TEST(ReplayOverlay, DrawnInTheWindowOnlyAndTheEndWaitsForTheViewer) {
  RecordingWriter w;
  w.header.canvasWidth = 640, w.header.canvasHeight = 480;
  w.line = "f1 J0";
  FinishPass(w);
  for (int i = 0; i < 4; ++i) w.clock = {16}, FinishPass(w);
  Recording rec;
  std::string err;
  ASSERT_TRUE(ParseRecording(RecordingText(w), "watch.zrec", rec, err)) << err;
  for (bool paced : {true, false}) {
    SCOPED_TRACE(paced ? "in a window" : "headless");
    auto window = std::make_unique<Window>();
    Window& seen = *window;
    seen.enterAt = 12;  // a while after the end
    auto replay = CreateReplayPlatform(std::move(window), rec, paced);
    ASSERT_TRUE(replay->Open(PlatformOptions{}, err)) << err;
    testing::internal::CaptureStderr();
    int passes = 0;
    while (passes < 50 && replay->PumpEvents()) {
      ++passes;
      EXPECT_EQ(Lit(replay->canvas.pixels), 0u) << "pass " << passes;  // the game's canvas stays black
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lit(replay->canvas.pixels), 0u);
    ASSERT_FALSE(seen.shown.empty());
    if (paced) {
      EXPECT_GT(Lit(seen.shown.front()), 50u);  // "REPLAY 0:00" in the corner
      // The end stayed on screen until Enter.
      EXPECT_EQ(static_cast<int>(seen.shown.size()), seen.enterAt);
      const std::vector<uint32_t>& last = seen.shown.back();
      EXPECT_GT(Lit(last), Lit(seen.shown.front()));  // the longer end text
      EXPECT_EQ(last[0], 0u);                         // in the top right corner only
      EXPECT_EQ(last[479 * 640 + 639], 0u);
    } else {
      for (const auto& pixels : seen.shown) EXPECT_EQ(Lit(pixels), 0u);
      EXPECT_LT(static_cast<int>(seen.shown.size()), seen.enterAt);  // it ended at once
    }
  }
}
