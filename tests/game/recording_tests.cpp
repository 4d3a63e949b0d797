// Recordings: a recorded run replays to the pixel; foreign or damaged recordings
// are refused with a message; the LastGame files rotate; a crash names its recording.
#include <sys/wait.h>

#include <cstdlib>

#include "common/paths.h"
#include "game/shell/recording_session.h"
#include "tests/game/test_window.h"

namespace {

const std::string kExe = ZARVO_GAME_EXE;

// A scratch program folder with the shipped data, the high-score table empty
// (every entry -1, so any score enters) and the display mode already chosen.
struct RecordFolder {
  ScratchFolder f;
  ScratchFolder data;
  RecordFolder() {
    data.CopyData();
    std::string scores;
    for (int i = 0; i < 10; ++i) scores += " -1 \r\n";
    data.Write("HighScores.txt", scores);
    data.Write("resolution.txt", " 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n");
  }
  std::string Args() const { return "--headless --data " + data.path.string() + " "; }
};

// Space starts a game, player 1 fires and turns, the mouse and a joystick move,
// then the menu's Game Over row ends the game (one Up from the first row).
const char* const kGameScript =
    "joystick Pad 2 4\n30 press SPACE\n50 hold COMMA 40\n60 hold X 20\n70 mouse 7 -3\n80 joy 0 axis 0 60000\n"
    "100 press ESCAPE\n125 hold UP 6\n150 hold RETURN 6\n";

TEST(Recording, ScriptedGameReplaysToThePixelWithTheSameHighScores) {
  RecordFolder r;
  r.f.Write("play.txt", kGameScript);
  std::string err;
  ASSERT_EQ(RunGameExe(r.Args() + "--input " + (r.f / "play.txt") + " --frames 500 --record " + (r.f / "run.zrec") +
                           " --screenshot " + (r.f / "played.png") + " notest",
                       &err),
            0)
      << err;
  const std::string scores = r.data.Read("HighScores.txt");
  ASSERT_EQ(scores.find(" 0 "), 0u) << "the game should have put its score in the table: " << scores;
  // The replay starts from the table as it was (all -1) and saves into its own folder.
  ASSERT_EQ(RunGameExe(r.Args() + "--replay " + (r.f / "run.zrec") + " --replay-folder " + (r.f / "replayed") +
                           " --screenshot " + (r.f / "replayed.png"),
                       &err),
            0)
      << err;
  EXPECT_NE(err.find("the replay ends after pass 500"), std::string::npos) << err;
  EXPECT_EQ(err.find("no longer follows"), std::string::npos) << err;
  const std::string played = r.f.Read("played.png");
  ASSERT_GT(played.size(), 1000u);
  EXPECT_TRUE(played == r.f.Read("replayed.png"));
  EXPECT_EQ(r.f.Read("replayed/HighScores.txt"), scores);
  // A replay in a temporary folder leaves the player's table alone.
  r.data.Write("HighScores.txt", "123\n");
  ASSERT_EQ(RunGameExe(r.Args() + "--replay " + (r.f / "run.zrec") + " --screenshot " + (r.f / "again.png"), &err), 0)
      << err;
  EXPECT_TRUE(played == r.f.Read("again.png"));
  EXPECT_EQ(r.data.Read("HighScores.txt"), "123\n");
}

TEST(Recording, ForeignRecordingsAreRefused) {
  RecordFolder r;
  std::string err;
  ASSERT_EQ(RunGameExe(r.Args() + "--frames 20 --record " + (r.f / "run.zrec") + " notest", &err), 0) << err;
  const std::string original = r.f.Read("run.zrec");
  // Another build.
  std::string other = original;
  const size_t at = other.find("program zarvo_V1-") + 17;
  other[at] = other[at] == '0' ? '1' : '0';
  r.f.Write("other-build.zrec", other);
  EXPECT_EQ(RunGameExe(r.Args() + "--replay " + (r.f / "other-build.zrec"), &err), 2);
  EXPECT_NE(err.find("other-build.zrec was recorded by another build of zarvo"), std::string::npos) << err;
  // Other data: a GameStyle changed after the recording. The player's own files
  // and whatever else lies at the top of the program folder do not count.
  r.data.Write("HighScores.txt", "1\n");
  r.data.Write("zarvo.ini", "changed\n");
  r.data.Write("notes.txt", "a log the player keeps\n");
  EXPECT_EQ(RunGameExe(r.Args() + "--replay " + (r.f / "run.zrec") + " --frames 1", &err), 0) << err;
  r.data.Write("Configs/Default.cfg", r.data.Read("Configs/Default.cfg") + "\n");
  EXPECT_EQ(RunGameExe(r.Args() + "--replay " + (r.f / "run.zrec"), &err), 2);
  EXPECT_NE(err.find("run.zrec was recorded with other data files"), std::string::npos) << err;
}

TEST(Recording, TheLastThreeRunsAreKept) {
  RecordFolder r;
  std::string err;
  for (int seed = 1; seed <= 4; ++seed)
    ASSERT_EQ(RunGameExe(r.Args() + "--frames 5 --seed " + std::to_string(seed) + " notest", &err), 0) << err;
  for (int n = 1; n <= 3; ++n) {
    Recording rec;
    ASSERT_TRUE(ReadRecordingFile(r.data / ("LastGame" + std::to_string(n) + ".zrec"), rec, err)) << err;
    EXPECT_EQ(rec.header.seed, static_cast<uint64_t>(5 - n)) << "LastGame" << n;
    EXPECT_EQ(rec.passes, 5);
  }
  EXPECT_FALSE(FileExists(r.data / "LastGame4.zrec"));
  // Recordings are not data: the hash is the same with or without them.
  EXPECT_EQ(DataFolderHash(r.data.path.string()), [&] {
    ScratchFolder clean;
    clean.CopyData();
    return DataFolderHash(clean.path.string());
  }());
}

TEST(Recording, AFatalSignalNamesTheRecordingInTheCrashLog) {
  RecordFolder r;
  // The game runs on until it is killed; the recording so far is saved with its end line.
  const std::string cmd = "(" + kExe + " " + r.Args() + "--frames 1000000 notest 2>/dev/null & pid=$!; sleep 2; "
                          "kill -SEGV $pid; wait $pid) >/dev/null 2>&1";
  std::system(cmd.c_str());
  const std::string log = r.data.Read("crashlog.txt");
  EXPECT_NE(log.find("Recording of this run: " + (r.data / "LastGame1.zrec")), std::string::npos) << log;
  EXPECT_NE(log.find("Fatal signal 11"), std::string::npos) << log;
  Recording rec;
  std::string err;
  ASSERT_TRUE(ReadRecordingFile(r.data / "LastGame1.zrec", rec, err)) << err;
  EXPECT_GT(rec.passes, 10);
  // It replays, and ends where the recording ends.
  EXPECT_EQ(RunGameExe(r.Args() + "--replay " + (r.data / "LastGame1.zrec"), &err), 0) << err;
  EXPECT_NE(err.find("the replay ends after pass " + std::to_string(rec.passes)), std::string::npos) << err;
}

TEST(Recording, AStartUpErrorNamesTheRecordingAndReplaysToTheSameError) {
  RecordFolder r;
  r.data.Write("resolution.txt", "wide\n768\n32\n1024 * 768 * 32\n");
  std::string err;
  EXPECT_EQ(RunGameExe(r.Args() + "--frames 50", &err), 1) << err;
  const std::string log = r.data.Read("crashlog.txt");
  EXPECT_NE(log.find("resolution.txt"), std::string::npos) << log;
  EXPECT_NE(log.find("Recording of this run: " + (r.data / "LastGame1.zrec")), std::string::npos) << log;
  // The replay starts from the broken resolution.txt as it was, and ends the same way.
  r.data.Write("resolution.txt", " 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n");
  EXPECT_EQ(RunGameExe(r.Args() + "--replay " + (r.data / "LastGame1.zrec") + " --replay-folder " + (r.f / "rf"), &err),
            1)
      << err;
  EXPECT_NE(r.f.Read("rf/crashlog.txt").find("resolution.txt"), std::string::npos);
}

// A small recording as the writer makes it, to damage in the cases below.
std::string SampleRecording() {
  RecordingWriter w;
  w.header.program = "zarvo_V1-abc";
  w.header.dataHash = "0123456789abcdef";
  w.header.switches = "notest";
  w.header.canvasWidth = 640, w.header.canvasHeight = 480;
  w.header.files = {{"HighScores.txt", " 5 \r\n"}, {"Neon/zarvo.ini", "a\nb\n"}};
  w.line = "f1 J0";
  FinishPass(w);
  for (int i = 0; i < 5; ++i) {
    w.clock = {16};
    FinishPass(w);
  }
  w.line = "k32 s32:128 m3,-2 B6z";
  w.clock = {16, 0, 1, 0};
  FinishPass(w);
  return RecordingText(w);
}

TEST(RecordingReader, ReadsWhatTheWriterWrites) {
  Recording rec;
  std::string err;
  ASSERT_TRUE(ParseRecording(SampleRecording(), "sample.zrec", rec, err)) << err;
  EXPECT_EQ(rec.passes, 7);
  EXPECT_EQ(rec.header.switches, "notest");
  ASSERT_EQ(rec.header.files.size(), 2u);
  EXPECT_EQ(rec.header.files[1].second, "a\nb\n");
  ASSERT_EQ(rec.lines.size(), 4u);  // start, "t16" five times, the key pass, the pass in progress
  EXPECT_EQ(rec.lines[1].second, 5);
  ParsedPass p;
  std::string bad;
  ASSERT_TRUE(ParsePassLine(rec.lines[2].first, p, bad)) << bad;
  EXPECT_EQ(p.clock, (std::vector<int64_t>{16, 0, 1}));
  ASSERT_EQ(p.events.size(), 4u);
  EXPECT_EQ(p.events[3].kind, 'B');
  EXPECT_EQ(p.events[3].b, 1);  // keys released after the box
  // Files of the first version, written before online runs were recorded, still read.
  std::string v1 = SampleRecording();
  v1.replace(v1.find("recording 2"), 11, "recording 1");
  ASSERT_TRUE(ParseRecording(v1, "v1.zrec", rec, err)) << err;
  EXPECT_EQ(rec.format, 1);
  EXPECT_EQ(rec.passes, 7);
  // An online run's header says how it opened the session.
  RecordingWriter w;
  w.header.online = true, w.header.onlineHost = false, w.header.onlineAddress = "[::1]:27960";
  w.header.onlinePlayers = 2, w.header.onlineWaitFor = 0, w.header.onlineFrames = 10000;
  w.header.onlineName = "Bob's box";
  w.header.canvasWidth = 640, w.header.canvasHeight = 480;
  w.line = "N1 n4 c0 r0:5a4e00ff";
  FinishPass(w);
  ASSERT_TRUE(ParseRecording(RecordingText(w), "online.zrec", rec, err)) << err;
  EXPECT_TRUE(rec.header.online);
  EXPECT_FALSE(rec.header.onlineHost);
  EXPECT_EQ(rec.header.onlineAddress, "[::1]:27960");
  EXPECT_EQ(rec.header.onlinePlayers, 2);
  EXPECT_EQ(rec.header.onlineFrames, 10000);
  EXPECT_EQ(rec.header.onlineName, "Bob's box");
  ASSERT_TRUE(ParsePassLine(rec.lines[0].first, p, bad)) << bad;
  ASSERT_EQ(p.events.size(), 4u);
  EXPECT_EQ(p.events[1].a, 4);
  EXPECT_EQ(p.events[3].text, std::string("\x5a\x4e\x00\xff", 4));
}

// Cut, damaged and hand-edited recordings: a message naming the file and the first bad place.
TEST(RecordingReader, BadInputNamesTheFileAndTheFirstBadEvent) {
  const std::string good = SampleRecording();
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "bad.zrec: line 1: not a zarvo recording"},
      {replace("recording 2", "recording 7"), "bad.zrec: line 1: \"zarvo recording 7\" is not recording format 1 or 2"},
      {replace("recording 2", "recording"), "bad.zrec: line 1: \"zarvo recording\" is not recording format 1 or 2"},
      {good.substr(0, good.find("canvas")), "bad.zrec: line 6: expected \"canvas\""},
      {replace(" 5 \r\n", " 5"), "bad.zrec: line 8: the file HighScores.txt is cut short"},
      {good.substr(0, good.find("end ")), "ends after pass 7 without its end line"},
      {good.substr(0, good.find("end ") - 2), "ends inside pass 6"},
      {replace("k32 ", "k999 "), "bad.zrec: line 19: pass 6: bad event \"k999\""},
      {replace("m3,-2", "m3"), "pass 6: bad event \"m3\""},
      {replace("B6z", "Q"), "pass 6: bad event \"Q\""},
      {replace("B6z", "B5"), "pass 6: bad event \"B5\""},  // no button has number 5
      {replace("t16,0,1", "t16,-1,1"), "pass 6: bad event \"t16,-1,1\""},  // the clock ran backwards
      {replace("k32 s32", "k32  s32"), "pass 6: bad event \"\""},
      {replace("*4", "*0"), "pass 2: bad repeat \"*0\""},
      {replace("*4", "*99999999999999999999"), "bad repeat"},
      {replace("end 7", "end 8"), "the end line says 8 passes, the file holds 7"},
      {good + "more\n", "text after the end line"},
      {replace("seed 0 clock", "seed -4 clock"), "line 4: bad seed line"},
      // What the network brought: version 2 only, and within bounds.
      {replace("recording 2", "recording 1").replace(good.find("k32 "), 4, "n3 "), "pass 6: bad event \"n3\""},
      {replace("k32 ", "r0:5a4 "), "pass 6: bad event \"r0:5a4\""},    // half a byte
      {replace("k32 ", "r0:5A40 "), "pass 6: bad event \"r0:5A40\""},  // upper case
      {replace("k32 ", "c99 "), "pass 6: bad event \"c99\""},
      {replace("k32 ", "n0 "), "pass 6: bad event \"n0\""},
      {replace("file High", "online host 27960 9 0 0 M0\nfile High"), "line 8: bad online line"},
      {replace("file High", "online visit 27960 1 0 0 M0\nfile High"), "line 8: bad online line"},
  };
  for (const Case& c : cases) {
    Recording rec;
    std::string err;
    EXPECT_FALSE(ParseRecording(c.text, "bad.zrec", rec, err)) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << "got: " << err << "\nwanted: " << c.message;
  }
  // The program says so and ends, without a window.
  ScratchFolder f;
  f.Write("cut.zrec", good.substr(0, good.size() / 2));
  std::string err;
  EXPECT_EQ(RunGameExe("--headless --data " + f.path.string() + " --replay " + (f / "cut.zrec"), &err, 20), 2);
  EXPECT_NE(err.find("cut.zrec: line"), std::string::npos) << err;
}

}  // namespace

namespace {

// A machine with what the headless backend never does: a message box that
// takes the keys that were down, a window losing the focus, a stick unplugged.
class AwkwardPlatform : public HeadlessPlatform {
 public:
  bool PumpEvents() override {
    boxTookKeys = false;
    return HeadlessPlatform::PumpEvents();
  }
  int MessageBox(const std::string& text, const std::string& title, BoxButtons b, BoxIcon i) override {
    boxTookKeys = true;
    return HeadlessPlatform::MessageBox(text, title, b, i);
  }
  void GetKeyboardState(uint8_t keys[256]) override {
    HeadlessPlatform::GetKeyboardState(keys);
    if (boxTookKeys) std::fill(keys, keys + 256, 0);
  }
  bool IsForeground() override { return passCount < 4 || passCount > 5; }
  bool GetJoystickState(int index, JoystickState& s) override {
    return passCount < 7 && HeadlessPlatform::GetJoystickState(index, s);
  }
  // A raw device whose last four buttons are a hat.
  bool GetJoystickCaps(int index, JoystickCaps& caps) override {
    if (!HeadlessPlatform::GetJoystickCaps(index, caps)) return false;
    caps.hatButtons = 4;
    return true;
  }
  bool boxTookKeys = false;
};

// Every kind of question the game asks, pass by pass, with the answers written down.
std::vector<std::string> Drive(Platform& p) {
  std::vector<std::string> log;
  std::string error;
  for (int pass = 0; pass < 10; ++pass) {
    std::string s = "clock " + std::to_string(p.Milliseconds()) + " " + std::to_string(p.Milliseconds());
    uint8_t keys[256];
    p.GetKeyboardState(keys);
    s += " keys " + std::to_string(keys['Z']) + "," + std::to_string(keys[2]);
    int dx, dy, buttons;
    p.ReadMouse(dx, dy, buttons);
    s += " mouse " + std::to_string(dx) + "," + std::to_string(dy) + "," + std::to_string(buttons);
    s += " focus " + std::to_string(p.IsForeground());
    JoystickState st;
    JoystickCaps caps;
    s += " sticks " + std::to_string(p.JoystickCount());
    if (p.GetJoystickCaps(0, caps))
      s += " " + caps.name + "/" + std::to_string(caps.numButtons) + "/" + std::to_string(caps.hatButtons);
    if (p.GetJoystickState(0, st)) s += " at " + std::to_string(st.axis[0]) + "," + std::to_string(st.buttons);
    if (pass == 1) {
      for (const DisplayMode& m : p.ListModes()) s += " mode " + std::to_string(m.width);
      s += " desktop " + std::to_string(p.DesktopMode().height) + " set " + std::to_string(p.SetMode({800, 600, 32}));
    }
    if (pass == 2) s += " sound " + std::to_string(p.OpenAudio(error)) + " load " + std::to_string(p.LoadSound(3, "no.wav"));
    if (pass == 3) {
      s += " box " + std::to_string(p.MessageBox("Sure?", "zarvo", BoxButtons::YesNo, BoxIcon::Question));
      p.GetKeyboardState(keys);
      s += " keys after " + std::to_string(keys['Z']);
    }
    if (pass == 8) p.RefreshJoysticks();
    s += " open " + std::to_string(p.PumpEvents());
    for (const KeyEvent& k : p.TakeKeyEvents()) s += " key " + std::to_string(k.key) + ":" + std::to_string(k.shift);
    log.push_back(s);
  }
  return log;
}

}  // namespace

TEST(RecordingPlatform, TheReplayAnswersEveryQuestionAsTheMachineDid) {
  auto machine = std::make_unique<AwkwardPlatform>();
  machine->AddJoystick("Pad 1", 2, 8);
  machine->AddEvent({1, ScriptEvent::KeyDown, 'Z', kShiftBit});
  machine->AddEvent({2, ScriptEvent::MouseMove, 5, -3});
  machine->AddEvent({2, ScriptEvent::MouseButton, 1, 1});
  machine->AddEvent({3, ScriptEvent::JoyAxis, 0, 0, 60000});
  machine->AddEvent({3, ScriptEvent::Answer, kAnswerNo});
  machine->AddEvent({5, ScriptEvent::JoyButton, 0, 2, 1});
  machine->AddEvent({6, ScriptEvent::KeyUp, 'Z'});
  machine->AddEvent({9, ScriptEvent::CloseWindow});
  RecordingWriter writer;
  auto recorder = CreateRecordingPlatform(std::move(machine), writer);
  std::string error;
  ASSERT_TRUE(recorder->Open(PlatformOptions{}, error));
  const std::vector<std::string> played = Drive(*recorder);

  Recording rec;
  ASSERT_TRUE(ParseRecording(RecordingText(writer), "awkward.zrec", rec, error)) << error;
  auto replay = CreateReplayPlatform(std::make_unique<HeadlessPlatform>(), rec, false);
  ASSERT_TRUE(replay->Open(PlatformOptions{}, error));
  testing::internal::CaptureStderr();
  const std::vector<std::string> replayed = Drive(*replay);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(replayed.size(), played.size());
  // The last recorded pass ends the replay as the close button would; before it, everything matches.
  std::string last = played.back();
  ASSERT_EQ(last.substr(last.size() - 6), "open 1");
  last.back() = '0';
  EXPECT_EQ(replayed.back(), last);
  for (size_t i = 0; i + 1 < played.size(); ++i) EXPECT_EQ(replayed[i], played[i]) << "pass " << i;
  EXPECT_NE(played[8].find("open 0"), std::string::npos) << played[8];  // the close button
  EXPECT_NE(played[0].find("Pad 1/8/4"), std::string::npos) << played[0];  // the hat's buttons are known as such
  EXPECT_NE(played[3].find("keys after 0"), std::string::npos) << played[3];  // the box took Z
  EXPECT_NE(played[4].find("focus 0"), std::string::npos) << played[4];
  EXPECT_EQ(played[8].find(" at "), std::string::npos) << played[8];  // unplugged
  EXPECT_EQ(said.find("no longer follows"), std::string::npos) << said;
  EXPECT_EQ(replay->canvas.width, 800);
}

TEST(RecordingPlatform, PassesTheMachinesSaveRequestOn) {
  // A hidden browser tab asks the game to save; recording every run must not swallow it.
  auto machine = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& inner = *machine;
  RecordingWriter writer;
  auto recorder = CreateRecordingPlatform(std::move(machine), writer);
  inner.saveRequested = true;
  EXPECT_TRUE(recorder->TakeSaveRequest());
  EXPECT_FALSE(recorder->TakeSaveRequest());
}

namespace {

// A network that answers from a list: what a session's polls would find.
class ListedNet : public NetTransport {
 public:
  std::vector<NetEvent> events;
  size_t next = 0;
  bool Host(int, std::string&) override { return true; }
  int BoundPort() override { return 4242; }
  bool Connect(const std::string&, int, std::string& error) override { return error = "no route", false; }
  void Send(int, const std::vector<uint8_t>&) override { ++sent; }
  NetEvent Poll(int) override { return next < events.size() ? events[next++] : NetEvent{}; }
  void Drop(int) override {}
  int RoundTripMs(int) override { return 17; }
  void Close() override {}
  int sent = 0;
};

// Every network call a session makes over three passes, as text.
std::vector<std::string> DriveNet(Platform& p, NetTransport& net) {
  std::vector<std::string> log;
  std::string error;
  for (int pass = 0; pass < 3; ++pass) {
    std::string s;
    if (pass == 0) {
      s += "host " + std::to_string(net.Host(0, error));
      s += " port " + std::to_string(net.BoundPort());
      error.clear();
      const bool connected = net.Connect("far", 1, error);
      s += " connect " + std::to_string(connected) + " " + error;
    }
    for (int i = 0; i < 6; ++i) {
      const NetEvent e = net.Poll(1);
      s += " " + std::to_string(e.kind) + "/" + std::to_string(e.kind == NetEvent::None ? -1 : e.peer) + "/" +
           std::string(e.data.begin(), e.data.end());
    }
    s += " rtt " + std::to_string(net.RoundTripMs(0));
    net.Send(0, {1, 2});
    log.push_back(s);
    p.PumpEvents();
  }
  return log;
}

}  // namespace

TEST(RecordingPlatform, TheReplayServesWhatTheNetworkBroughtAndSendsNothing) {
  auto real = std::make_unique<ListedNet>();
  ListedNet& listed = *real;
  const std::string packet("\x5a\x4e\x00\xff zz", 7);
  real->events = {{}, {}, {}, {NetEvent::Connected, 1, {}}, {NetEvent::Received, 1, {packet.begin(), packet.end()}},
                  {}, {}, {NetEvent::Disconnected, 2, {}}};
  RecordingWriter writer;
  auto recorder = CreateRecordingPlatform(std::make_unique<HeadlessPlatform>(), writer);
  std::string error;
  ASSERT_TRUE(recorder->Open(PlatformOptions{}, error));
  auto recordedNet = recorder->WrapNetwork(std::move(real));
  const std::vector<std::string> played = DriveNet(*recorder, *recordedNet);
  EXPECT_EQ(listed.sent, 3);
  const std::string text = RecordingText(writer);
  // Polls that found nothing in a row are one token, within a pass only.
  EXPECT_NE(text.find("N1 P4242 N0:no%20route n3 c1 r1:5a4e00ff207a7a n1 R17"), std::string::npos) << text;
  EXPECT_NE(text.find("\nn1 d2 n4 R17\nn6 R17\n"), std::string::npos) << text;

  Recording rec;
  ASSERT_TRUE(ParseRecording(text, "online.zrec", rec, error)) << error;
  bool diverged = false;
  auto replay = CreateReplayPlatform(std::make_unique<HeadlessPlatform>(), rec, false, &diverged);
  ASSERT_TRUE(replay->Open(PlatformOptions{}, error));
  auto replayNet = replay->WrapNetwork(nullptr);
  testing::internal::CaptureStderr();
  const std::vector<std::string> replayed = DriveNet(*replay, *replayNet);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(replayed, played);
  EXPECT_FALSE(diverged) << said;

  // A replay that looks at the network more often than the run did has left the recording.
  auto again = CreateReplayPlatform(std::make_unique<HeadlessPlatform>(), rec, false, &diverged);
  ASSERT_TRUE(again->Open(PlatformOptions{}, error));
  auto net = again->WrapNetwork(nullptr);
  testing::internal::CaptureStderr();
  net->Host(0, error);
  net->BoundPort();
  net->Connect("far", 1, error);
  for (int i = 0; i < 4; ++i) net->Poll(0);  // three found nothing, the fourth brought a peer
  again->PumpEvents();  // with the packet and the rest of the pass never asked for
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(diverged);
  EXPECT_NE(told.find("no longer follows the recording"), std::string::npos) << told;
}
