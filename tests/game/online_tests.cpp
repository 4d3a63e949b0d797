// Online play: the packet format, the data check, addresses and the options, and
// what of a player's controls travels.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/frontend.h"
#include "game/online/net_packets.h"
#include "game/online/online.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/options.h"
#include "platform/net/fault_transport.h"
#include "platform/net/net_transport.h"
#include "tests/game/test_window.h"

namespace {

NetPacket FullStart() {
  NetPacket p;
  p.kind = PacketKind::Start;
  p.frame = 4321;
  SessionSettings& s = p.settings;
  s.seed = 0x0123456789ABCDEFull;
  s.canvasWidth = 1280, s.canvasHeight = 1024, s.canvasBits = 32, s.inputDelay = 5;
  s.styleName = "Rally.cfg", s.styleText = "Rally\r\n 1 \r\n";
  s.iniGameScale = 1.5f, s.iniTimeScale = 0.75f, s.iniMuteAll = -1, s.iniNoShake = 0, s.iniNoSlomo = -1;
  s.starCount = 250;
  s.owner[0] = 0, s.owner[1] = 1, s.localIndex[0] = 0, s.localIndex[1] = 0;
  s.colour[2] = 0x123456, s.team[3] = 2, s.trackIndex = 3;
  return p;
}

// Every kind of packet, written and read back, comes out as it went in.
TEST(NetPackets, EveryKindReadsBackAsWritten) {
  std::vector<NetPacket> packets;
  NetPacket hello;
  hello.kind = PacketKind::Hello, hello.build = "zarvo_V1-abc", hello.machineName = "den", hello.players = 2;
  hello.dataFiles = {{"Junk/a.Junk", "0badf00d"}, {"MOTD.txt", "12345678"}};
  packets.push_back(hello);
  NetPacket lobby;
  lobby.kind = PacketKind::Lobby, lobby.machines = {{"den", 2}, {"attic", 1}};
  packets.push_back(lobby);
  packets.push_back(FullStart());
  NetPacket input;
  input.kind = PacketKind::Input, input.machine = 2, input.frame = 99, input.runLength = 3;
  input.run[0].have = true, input.run[0].players = 2, input.run[0].system = kSystemPause | kSystemEndGame;
  input.run[0].player[1].bits = kInputFire1 | kInputToggle;
  input.run[2].have = true, input.run[2].players = 4;  // run[1]: a frame it sent nothing for
  // A mouse, a stick facing its way with and without a thrust button, letters being typed.
  input.run[2].system = kSystemNames | (1 | 8) * kSystemEntersTable;
  input.run[2].player[0] = {kInputThrust, InputExtra::Mouse, -750.5f, 1e6f, {'A', 'A', 'A'}, 0};
  input.run[2].player[1] = {kInputFire1, InputExtra::Stick, -1.5707964f, 0, {'A', 'A', 'A'}, 0};
  input.run[2].player[2] = {kInputThrust, InputExtra::StickThrust, 4.712389f, 0.25f, {'A', 'A', 'A'}, 0};
  input.run[2].player[3] = {0, InputExtra::Initials, 0, 0, {'Z', 'O', 'E'}, 3};
  packets.push_back(input);
  // A run of three frames: the middle one had no input; the last repeats the
  // first's step and delay and machine 2's input.
  NetPacket frame;
  frame.kind = PacketKind::Frame, frame.frame = 12345, frame.machineCount = 3, frame.frameCount = 3;
  FrameEntry& f0 = frame.frames[0];
  f0.sent = true, f0.stepMs = 17, f0.delay = 12;
  f0.inputs[0].have = true, f0.inputs[0].players = 1, f0.inputs[0].player[0].bits = kInputThrust;
  f0.inputs[2].have = true, f0.inputs[2].players = 4, f0.inputs[2].system = kSystemEndGame;
  f0.inputs[2].player[3].bits = kInputWarp;
  frame.frames[2] = f0;
  frame.frames[2].inputs[0].player[0].bits = kInputFire1;
  packets.push_back(frame);
  NetPacket watcherHello;
  watcherHello.kind = PacketKind::Hello, watcherHello.machineName = "sofa", watcherHello.players = 0;
  packets.push_back(watcherHello);
  NetPacket watcherWelcome;
  watcherWelcome.kind = PacketKind::Welcome, watcherWelcome.machine = kWatcherMachine;
  packets.push_back(watcherWelcome);
  NetPacket watching;
  watching.kind = PacketKind::Watching, watching.frame = 777;
  packets.push_back(watching);
  NetPacket hash;
  hash.kind = PacketKind::StateHash, hash.machine = 3, hash.frame = 120, hash.hash = ~0ull;
  packets.push_back(hash);
  NetPacket stop;
  stop.kind = PacketKind::Stop, stop.reason = "the host ended the session";
  packets.push_back(stop);
  for (const NetPacket& p : packets) {
    const std::vector<uint8_t> bytes = EncodePacket(p);
    NetPacket back;
    std::string error;
    ASSERT_TRUE(DecodePacket(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(EncodePacket(back), bytes) << static_cast<int>(p.kind);
  }
  const std::vector<uint8_t> bytes = EncodePacket(FullStart());
  NetPacket back;
  std::string error;
  ASSERT_TRUE(DecodePacket(bytes.data(), bytes.size(), back, error));
  EXPECT_EQ(back.settings.styleText, "Rally\r\n 1 \r\n");
  EXPECT_EQ(back.settings.seed, 0x0123456789ABCDEFull);
  EXPECT_EQ(back.settings.trackIndex, 3);
  EXPECT_EQ(back.frame, 4321u);
  // A Frame carries each machine's own players only: a machine that left costs
  // one byte, system bits one more; a frame not sent one byte, and what repeats
  // the frame before nothing beyond the frame's flags.
  const std::vector<uint8_t> frameBytes = EncodePacket(frame);
  EXPECT_EQ(frameBytes.size(), 4u + 6 + (1 + 2 + (1 + 1) + 1 + (1 + 1 + 4)) + 1 + (1 + 2));
  ASSERT_TRUE(DecodePacket(frameBytes.data(), frameBytes.size(), back, error)) << error;
  ASSERT_EQ(back.frameCount, 3);
  EXPECT_FALSE(back.frames[1].sent);
  for (int i : {0, 2}) {
    const FrameEntry& e = back.frames[i];
    EXPECT_TRUE(e.sent);
    EXPECT_EQ(e.stepMs, 17);
    EXPECT_EQ(e.delay, 12);
    EXPECT_FALSE(e.inputs[1].have);
    EXPECT_EQ(e.inputs[2].player[3].bits, kInputWarp);
    EXPECT_EQ(e.inputs[2].system, kSystemEndGame);
  }
  EXPECT_EQ(back.frames[0].inputs[0].player[0].bits, kInputThrust);
  EXPECT_EQ(back.frames[2].inputs[0].player[0].bits, kInputFire1);
}

// Bytes from the network are refused, with the field named, when anything is off.
TEST(NetPackets, BadBytesAreRefusedNamingTheField) {
  const std::vector<uint8_t> good = EncodePacket(FullStart());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* field;
  };
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  NetPacket input;
  input.kind = PacketKind::Input, input.runLength = 1;
  std::vector<uint8_t> badMachine = EncodePacket(input);
  badMachine[4] = 4;  // machines are 0..3
  std::vector<uint8_t> noRun = EncodePacket(input);
  noRun[13] = 0;  // a run of no frames
  // Frame bytes: 8 machine count, 9 frame count, then per frame its flags (10),
  // step (11), delay (12) and each machine's input (13...).
  NetPacket frame;
  frame.kind = PacketKind::Frame, frame.frameCount = 1, frame.frames[0].sent = true, frame.frames[0].delay = 61;
  std::vector<uint8_t> longDelay = EncodePacket(frame);
  std::vector<uint8_t> noFrames = EncodePacket(frame);
  noFrames[9] = 0;
  std::vector<uint8_t> manyFrames = EncodePacket(frame);
  manyFrames[9] = kMostFrameRun + 1;
  FrameEntry& first = frame.frames[0];
  first.delay = 4, frame.machineCount = 1, first.inputs[0].have = true, first.inputs[0].players = 1;
  std::vector<uint8_t> fivePlayers = EncodePacket(frame);
  fivePlayers[13] = 5;  // a machine byte saying five players follow
  std::vector<uint8_t> unknownFlag = EncodePacket(frame);
  unknownFlag[10] |= 0x40;
  std::vector<uint8_t> repeatsNothing = EncodePacket(frame);
  repeatsNothing[10] |= 2;  // the first frame "the same step as the frame before"
  frame.frameCount = 2, frame.frames[1] = first, frame.frames[1].inputs[0].player[0].bits = kInputFire1;
  std::vector<uint8_t> unmarkedRepeat = EncodePacket(frame);
  unmarkedRepeat[17] = 0;  // the second frame's player input, the first's again, not flagged as a repeat
  frame.frameCount = 1, first.inputs[0].system = kSystemPause;
  std::vector<uint8_t> noSystem = EncodePacket(frame);
  noSystem[14] = 0;  // the system byte its machine byte announces, empty
  NetPacket welcome;
  welcome.kind = PacketKind::Welcome;
  std::vector<uint8_t> badWelcome = EncodePacket(welcome);
  badWelcome[4] = 7;  // neither a machine nor a watcher
  NetPacket hello;
  hello.kind = PacketKind::Hello;
  std::vector<uint8_t> hugeCount = EncodePacket(hello);
  for (int i = 0; i < 4; ++i) hugeCount[hugeCount.size() - 4 + i] = 0xFF;  // a data file count of 4 billion
  const Case cases[] = {
      {"empty", {}, "mark"},
      {"another mark", with(0, 'X'), "mark"},
      {"another version", with(2, kNetProtocolVersion + 1), "version"},
      {"unknown kind", with(3, 200), "kind"},
      {"cut short", cut, "track"},
      {"bytes past the end", longer, "packet"},
      {"no such machine", badMachine, "machine"},
      {"an input delay over 60 frames", longDelay, "input delay"},
      {"an input run of no frames", noRun, "frame count"},
      {"a Frame of no frames", noFrames, "frame count"},
      {"a Frame of more frames than a run holds", manyFrames, "frame count"},
      {"unknown frame flags", unknownFlag, "frame flags"},
      {"a first frame said to repeat the one before", repeatsNothing, "frame flags"},
      {"a repeated input not flagged as one", unmarkedRepeat, "machine input"},
      {"five players on a machine", fivePlayers, "machine input"},
      {"a system byte of nothing", noSystem, "system input"},
      {"a welcome to no machine", badWelcome, "machine"},
      {"a count beyond the limit", hugeCount, "data file count"},
  };
  for (const Case& c : cases) {
    NetPacket p;
    std::string error;
    EXPECT_FALSE(DecodePacket(c.bytes.data(), c.bytes.size(), p, error)) << c.what;
    EXPECT_EQ(error.rfind(c.field, 0), 0u) << c.what << ": " << error;
  }
}

TEST(NetPackets, OutOfRangeSettingsAreRefused) {
  struct Case {
    void (*change)(SessionSettings&);
    const char* field;
  };
  const Case cases[] = {
      {[](SessionSettings& s) { s.canvasWidth = 100; }, "canvas size"},
      {[](SessionSettings& s) { s.canvasBits = 8; }, "canvas bits"},
      {[](SessionSettings& s) { s.inputDelay = 0; }, "input delay"},
      {[](SessionSettings& s) { s.owner[1] = 7; }, "player owner"},
      {[](SessionSettings& s) { s.iniGameScale = 1e30f; }, "game scale"},
  };
  for (const Case& c : cases) {
    NetPacket p = FullStart();
    c.change(p.settings);
    const std::vector<uint8_t> bytes = EncodePacket(p);
    NetPacket back;
    std::string error;
    EXPECT_FALSE(DecodePacket(bytes.data(), bytes.size(), back, error)) << c.field;
    EXPECT_EQ(error.rfind(c.field, 0), 0u) << error;
  }
}

// A player's input in its byte form: one byte on keys, the extras read back
// exactly, and anything out of range refused naming the field.
TEST(NetPackets, PlayerInputsReadBackAndBadOnesAreRefused) {
  const auto bytesOf = [](const PlayerInput& in) {
    std::vector<uint8_t> b;
    AppendPlayerInput(b, in);
    return b;
  };
  PlayerInput keys;
  keys.bits = kInputLeft | kInputWarp;
  EXPECT_EQ(bytesOf(keys).size(), 1u);
  PlayerInput mouse{kInputFire2, InputExtra::Mouse, 0.1f, -3e5f, {'A', 'A', 'A'}, 0};
  const std::vector<uint8_t> mouseBytes = bytesOf(mouse);
  EXPECT_EQ(mouseBytes.size(), 10u);
  const uint8_t* at = mouseBytes.data();
  size_t left = mouseBytes.size();
  PlayerInput back;
  std::string error;
  ASSERT_TRUE(ReadPlayerInput(at, left, back, error)) << error;
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.bits, kInputFire2);
  EXPECT_EQ(back.extra, InputExtra::Mouse);
  EXPECT_EQ(back.x, 0.1f);
  EXPECT_EQ(back.y, -3e5f);

  struct Case {
    const char* what;
    PlayerInput in;
    const char* field;
  };
  const Case cases[] = {
      {"a mouse beyond a million", {0, InputExtra::Mouse, 2e6f, 0, {'A', 'A', 'A'}, 0}, "mouse motion"},
      {"no heading", {0, InputExtra::Stick, 7.0f, 0, {'A', 'A', 'A'}, 0}, "stick heading"},
      {"a push over full", {0, InputExtra::StickThrust, 1.0f, 1.5f, {'A', 'A', 'A'}, 0}, "stick push"},
      {"a push under none", {0, InputExtra::StickThrust, 1.0f, -0.1f, {'A', 'A', 'A'}, 0}, "stick push"},
      {"not a letter", {0, InputExtra::Initials, 0, 0, {'A', 'b', 'C'}, 1}, "initials"},
      {"four letters done", {0, InputExtra::Initials, 0, 0, {'A', 'B', 'C'}, 4}, "initials done"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> b = bytesOf(c.in);
    at = b.data(), left = b.size(), error.clear();
    EXPECT_FALSE(ReadPlayerInput(at, left, back, error)) << c.what;
    EXPECT_EQ(error.rfind(c.field, 0), 0u) << c.what << ": " << error;
  }
  std::vector<uint8_t> unknown = bytesOf(mouse);
  unknown[1] = 9;
  std::vector<uint8_t> cut = bytesOf(mouse);
  cut.pop_back();
  for (const auto& [b, field] : {std::pair{unknown, "player input kind"}, std::pair{cut, "mouse motion"}}) {
    at = b.data(), left = b.size(), error.clear();
    EXPECT_FALSE(ReadPlayerInput(at, left, back, error)) << field;
    EXPECT_EQ(error.rfind(field, 0), 0u) << error;
  }
}

TEST(OnlineSession, DataCheckNamesWhatDiffersAndLeavesConfigsOut) {
  const std::vector<std::pair<std::string, std::string>> host = {
      {"Configs/Default.cfg", "1"}, {"Junk/a.Junk", "2"}, {"MOTD.txt", "3"}, {"Neon/Configs/x.cfg", "4"},
      {"Rally/Sunday Oval.Track", "5"}};
  auto joiner = host;
  EXPECT_EQ(CompareDataFiles(host, joiner), "");
  joiner[0].second = "9";  // a GameStyle of its own
  joiner[3].second = "9";
  EXPECT_EQ(CompareDataFiles(host, joiner), "");
  joiner[4].second = "9";
  joiner.erase(joiner.begin() + 1);
  joiner.push_back({"Junk/new.Junk", "7"});
  EXPECT_EQ(CompareDataFiles(host, joiner),
            "the joiner lacks Junk/a.Junk\nthe host has Rally/Sunday Oval.Track changed\n"
            "the joiner has Junk/new.Junk and the host does not");
}

TEST(OnlineSession, AddressesSplitIntoHostAndPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"127.0.0.1", true, "127.0.0.1", kDefaultNetPort}, {"den.local:4000", true, "den.local", 4000},
      {"[::1]:27000", true, "::1", 27000},               {"[::1]", true, "::1", kDefaultNetPort},
      {"host:", false, "", 0},                           {"host:0", false, "", 0},
      {"host:70000", false, "", 0},                      {":4000", false, "", 0},
      {"host:12a", false, "", 0},                        {"[::1", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(SplitHostPort(c.text, host, port), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(host, c.host) << c.text;
    if (c.ok) EXPECT_EQ(port, c.port) << c.text;
  }
}

TEST(OnlineSession, CommandLineOptions) {
  auto parse = [](std::vector<const char*> words, ProgramOptions& o, std::string& error) {
    words.insert(words.begin(), "zarvo_V1");
    return ParseProgramOptions(static_cast<int>(words.size()), const_cast<char**>(words.data()), o, error);
  };
  ProgramOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--host", "--headless"}, o, error)) << error;
  EXPECT_EQ(o.hostPort, kDefaultNetPort);
  EXPECT_TRUE(o.headless);
  o = {};
  ASSERT_TRUE(parse({"--host", "0", "--wait-for", "3", "--players", "2"}, o, error)) << error;
  EXPECT_EQ(o.hostPort, 0);
  EXPECT_EQ(o.waitFor, 3);
  EXPECT_EQ(o.localPlayers, 2);
  o = {};
  ASSERT_TRUE(parse({"--join", "den:4000", "--name", "attic"}, o, error)) << error;
  EXPECT_EQ(o.joinAddress, "den:4000");
  EXPECT_EQ(o.machineName, "attic");
  EXPECT_FALSE(o.watch);
  o = {};
  ASSERT_TRUE(parse({"--join", "den", "--watch"}, o, error)) << error;
  EXPECT_TRUE(o.watch);
  for (std::vector<const char*> bad : {std::vector<const char*>{"--host", "--join", "x"},
                                       {"--join", "x", "--replay", "a.zrec"}, {"--players", "5"}, {"--join"},
                                       {"--host", "--watch"}, {"--watch"}}) {
    o = {};
    EXPECT_FALSE(parse(bad, o, error)) << bad[0];
  }
}

// The input delay covers a whole round trip, its spread and a frame, at the
// host's frame length, within what an input packet may carry.
TEST(OnlineSession, InputDelayCoversTheRoundTrip) {
  struct Case {
    int roundTrip, spread, step, frames;
  };
  const Case cases[] = {
      {1, 0, 16, 3},      // a LAN: 17 ms of need is two frames, and one more
      {0, 0, 16, 2},      // never under 2
      {100, 10, 16, 10},  // 136 ms
      {150, 10, 16, 13},  // 186 ms
      {100, 10, 4, 32},   // short frames: more of them
      {2000, 500, 16, 60},  // never over what a packet carries
      {100, 0, 0, 60},    // no frame length: taken as 1 ms
  };
  for (const Case& c : cases)
    EXPECT_EQ(InputDelayFor(c.roundTrip, c.spread, c.step), c.frames) << c.roundTrip << " ms, step " << c.step;
}

// The test relay's settings: every field read, and anything else refused naming it.
TEST(NetFaultsText, ReadsEveryFieldAndRefusesTheRest) {
  NetFaults f;
  std::string error;
  ASSERT_TRUE(ParseNetFaults("seed=7,delay=50,jitter=20,loss=5,dup=1,reorder=2.5,cut=4000+2000", f, error)) << error;
  EXPECT_EQ(f.seed, 7u);
  EXPECT_EQ(f.delayMs, 50);
  EXPECT_EQ(f.jitterMs, 20);
  EXPECT_DOUBLE_EQ(f.loss, 0.05);
  EXPECT_DOUBLE_EQ(f.duplicate, 0.01);
  EXPECT_DOUBLE_EQ(f.reorder, 0.025);
  EXPECT_EQ(f.cutAtMs, 4000);
  EXPECT_EQ(f.cutForMs, 2000);
  ASSERT_TRUE(ParseNetFaults("", f, error));
  EXPECT_EQ(f.cutAtMs, -1);
  EXPECT_EQ(f.loss, 0);
  const std::pair<const char*, const char*> bad[] = {
      {"loss=101", "loss"},     {"loss=-1", "loss"},   {"delay=abc", "delay"}, {"delay=", "delay"},
      {"cut=4000", "cut"},      {"cut=x+1", "cut"},    {"speed=3", "\"speed\""}, {"jitter=5ms", "jitter"},
  };
  for (const auto& [text, field] : bad) {
    EXPECT_FALSE(ParseNetFaults(text, f, error)) << text;
    EXPECT_NE(error.find(std::string("ZARVO_NET_FAULTS: ") + field), std::string::npos) << text << ": " << error;
  }
}

}  // namespace

// A pad player's stick and buttons travel as the same bits a keyboard player
// sends; its fire fields are button masks, never read as keys.
TEST(OnlineSession, PadPlayersSendTheirStickAndButtonsAsInputBits) {
  LocalPad pad;
  pad.on = true;
  pad.centreX = pad.centreY = 32768, pad.deadZone = 8000;
  pad.gamepadMode = -1, pad.thrust = 1, pad.fire1 = 2, pad.fire2 = 4, pad.warp = 8 | 16;
  LocalPad stick = pad;  // a stick without thrust buttons, facing its way
  stick.gamepadMode = 0, stick.thrust = 0, stick.usableDeflection = 24767;
  struct Case {
    const LocalPad* pad;
    uint32_t x, y, buttons;
    uint8_t bits;
  } cases[] = {
      {&pad, 32768, 32768, 0, 0},
      {&pad, 32768 + 8001, 32768, 0, kInputRight},
      {&pad, 32768 - 8001, 32768, 0, kInputLeft},
      {&pad, 32768 + 8000, 32768, 0, 0},  // inside the dead zone
      {&pad, 32768, 0, 0, 0},             // a gamepad thrusts by button only
      {&pad, 32768, 32768, 1 | 2 | 4, kInputThrust | kInputFire1 | kInputFire2},
      {&pad, 32768, 32768, 8, 0},  // half of a two-button warp
      {&pad, 32768, 32768, 8 | 16, kInputWarp},
      // A stick the ship faces does not turn: it thrusts by how far it is pushed, any way.
      {&stick, 32768, 0, 0, kInputThrust},
      {&stick, 32768, 65535, 0, kInputThrust},
      {&stick, 32768 + 7000, 32768, 0, 0},
      {&stick, 65535, 0, 2, kInputThrust | kInputFire1},
  };
  for (const Case& c : cases) {
    JoystickState st;
    st.axis[0] = c.x, st.axis[1] = c.y, st.buttons = c.buttons;
    EXPECT_EQ(PadInputBits(*c.pad, st), c.bits) << c.x << "," << c.y << " buttons " << c.buttons;
  }
  LocalPad unbound = pad;  // no fire mask at all must not read as held
  unbound.fire1 = 0;
  EXPECT_EQ(PadInputBits(unbound, JoystickState{}) & kInputFire1, 0);
}

namespace {

// Machine 0's own player 0 is session player 1 here; player 0 plays the same
// device as a player of an offline game does, for comparison.
struct SteeringPair : TestWindow {
  SteeringPair() : TestWindow(false) {
    platform->AddJoystick("Stick", 2, 8);
    OnlineState& o = g.online;
    o.settings.owner[1] = 0, o.settings.localIndex[1] = 0;
    o.machines.resize(1);
    o.machines[0].present = true;
    for (int p : {0, 1}) {
      Player& pl = g.players.players[p];
      pl.joined = pl.alive = -1;
      pl.x = 500, pl.y = 400, pl.heading = 0.3f, pl.aimX = 700, pl.aimY = 90;
      pl.thrust = 0.02f;
    }
  }
  Player& Here() { return g.players.players[0]; }
  Player& Online() { return g.players.players[1]; }
  void Event(ScriptEvent e) {
    e.frame = platform->passCount + 1;
    platform->AddEvent(e);
    platform->PumpEvents();
  }
  // This machine's input for own player 0, through its byte form, played as every machine plays it.
  void PlayOnline() {
    ReadKeyboardState(g);
    NetPacket p;
    p.kind = PacketKind::Input;
    p.runLength = 1;
    p.run[0].have = true, p.run[0].players = 1;
    p.run[0].player[0] = LocalPlayerInput(g, 0);
    const std::vector<uint8_t> bytes = EncodePacket(p);
    NetPacket back;
    std::string error;
    ASSERT_TRUE(DecodePacket(bytes.data(), bytes.size(), back, error)) << error;
    OnlineState& o = g.online;
    o.frame = 7;
    o.inputs[7] = FrameInputs{};
    o.inputs[7].have[0] = true;
    o.inputs[7].player[0][0] = back.run[0].player[0];
    ApplyFrameInputs(g);
  }
  void ExpectAlike(const std::string& what) {
    EXPECT_EQ(Online().heading, Here().heading) << what;
    EXPECT_EQ(Online().prevHeading, Here().prevHeading) << what;
    EXPECT_EQ(Online().thrusting, Here().thrusting) << what;
    EXPECT_EQ(Online().thrust, Here().thrust) << what;
    EXPECT_EQ(Online().turningLeft, Here().turningLeft) << what;
    EXPECT_EQ(Online().turningRight, Here().turningRight) << what;
  }
};

}  // namespace

// A stick the ship faces, online, points every machine's ship as it points
// the ship of a game played here: the same heading, thrust flag and thrust to
// the bit, for a table of stick positions, with a thrust button and without.
TEST(OnlineSession, AStickFacingItsWaySteersAsItDoesHere) {
  struct Case {
    int x, y, thrustButtons, buttons, gamepad;
  };
  const Case cases[] = {
      {32768, 32768, 0, 0, 0}, {32768, 0, 0, 0, 0},     {65535, 32768, 0, 0, 0},     {0, 65535, 0, 0, 0},
      {33500, 32000, 0, 0, 0}, {44768, 27768, 0, 0, 0}, {65535, 0, 0, 0, 0},         {20000, 50000, 0, 0, 0},
      {32768, 0, 1, 0, 0},     {5000, 60000, 1, 1, 0},  {65535, 32768, 1, 1, -1},    {0, 32768, 1, 0, -1},
  };
  SteeringPair t;
  Player& here = t.Here();
  here.controlType = kControlJoystick;
  here.joystickId = 0, here.deadZone = 8000, here.joyCentreX = here.joyCentreY = 32768;
  here.keyFire1 = 2, here.keyFire2 = 4, here.warpButtons = 8;
  t.platform->GetJoystickCaps(0, here.joyCaps);
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.x) + "," + std::to_string(c.y) + " thrust buttons " +
                             std::to_string(c.thrustButtons) + (c.gamepad ? " gamepad" : "");
    here.thrustButtons = static_cast<int16_t>(c.thrustButtons);
    here.gamepadMode = static_cast<int16_t>(c.gamepad);
    t.g.online.localPads[0] = LocalPadOf(here);
    t.Event({0, ScriptEvent::JoyAxis, 0, 0, c.x});
    t.Event({0, ScriptEvent::JoyAxis, 0, 1, c.y});
    t.Event({0, ScriptEvent::JoyButton, 0, 0, c.buttons});
    ReadJoystick(t.g, 0);
    t.PlayOnline();
    t.ExpectAlike(what);
  }
  EXPECT_EQ(t.Online().headingFromInput, 0);  // the last case was a gamepad: it turns
}

// A mouse player's motion travels: every machine steers its ship towards the
// moved aim dot as a game played here does, and its thrust button thrusts.
TEST(OnlineSession, AMousePlayerSteersAsItDoesHere) {
  SteeringPair t;
  Player& here = t.Here();
  here.controlType = kControlMouse;
  here.keyFire1 = 0, here.keyFire2 = 2, here.keyThrust = 1, here.keyWarp = 3;
  OnlineState& o = t.g.online;
  o.localMouse[0] = true;
  const int16_t keys[6] = {0, 0, 1, 0, 2, 3};
  std::copy(keys, keys + 6, o.localKeys[0]);
  o.mouseRadius = t.g.players.mouseRadius;
  const std::pair<int, int> moves[] = {{0, 0}, {12, -3}, {-40, 25}, {3, 90}, {-1, 0}};
  bool thrust = false;
  for (const auto& [dx, dy] : moves) {
    thrust = !thrust;
    t.Event({0, ScriptEvent::MouseButton, 1, thrust ? 1 : 0});
    for (int read = 0; read < 2; ++read) {  // the same motion for each reader
      t.Event({0, ScriptEvent::MouseMove, dx, dy});
      if (read == 0)
        ReadMouse(t.g, 0);
      else
        t.PlayOnline();
    }
    t.ExpectAlike(std::to_string(dx) + "," + std::to_string(dy));
    EXPECT_EQ(t.Online().thrusting != 0, thrust);
    EXPECT_EQ(t.Online().headingFromInput, -1);
    // Both ships move on alike, so the next motion starts from the same aim dot.
    for (Player* pl : {&here, &t.Online()}) {
      pl->aimX = pl->x + std::sin(pl->heading) * 150;
      pl->aimY = pl->y - std::cos(pl->heading) * 150;
    }
  }
  EXPECT_NE(t.Online().heading, 0.3f);
}

// The host's menu ends the game, not the session: its row is there only for
// the host in a game, and the game ends on every machine at the frame the
// host's input says, paused or not, as "Game Over" ends it.
TEST(OnlineSession, TheHostEndsTheGameOnEveryMachine) {
  {
    TestWindow t(false);
    GameWindow& g = t.g;
    g.online.role = OnlineState::Host;
    g.online.playing = true;
    g.shell.gameRunning = -1;
    GameMenu m;
    EXPECT_TRUE(MenuRowOffered(g, 10));
    EXPECT_EQ(MenuRowText(g, m, 10), "END THE GAME");
    EXPECT_EQ(MenuRowText(g, m, 8), "END THE SESSION");
    m.menuRow = 10;
    MenuEnter(g, m);
    EXPECT_TRUE(m.closing);
    EXPECT_TRUE(g.online.pendingEndGame);
    EXPECT_TRUE(IsOnline(g));
    EXPECT_LT(g.shell.gameOverCountdown, 0);  // not yet: at the frame every machine plays it
    g.online.role = OnlineState::Joiner;
    EXPECT_FALSE(MenuRowOffered(g, 10));
    g.online.role = OnlineState::Host;
    g.shell.gameRunning = 0;
    EXPECT_FALSE(MenuRowOffered(g, 10));  // on the session's title the host starts games
  }
  for (bool paused : {false, true}) {
    TestWindow t(false);
    GameWindow& g = t.g;
    OnlineState& o = g.online;
    o.role = OnlineState::Joiner;
    o.playing = true;
    o.machines.resize(2);
    o.frame = 50;
    o.inputs[50].have[0] = o.inputs[50].have[1] = true;
    o.inputs[50].system[1] = kSystemEndGame;  // only the host's counts
    g.shell.gameRunning = -1;
    g.shell.playerPaused = paused ? -1 : 0;
    paused ? ApplyPausedFrameInputs(g) : ApplyFrameInputs(g);
    EXPECT_LT(g.shell.gameOverCountdown, 0) << paused;
    o.inputs[50].system[0] = kSystemEndGame;
    paused ? ApplyPausedFrameInputs(g) : ApplyFrameInputs(g);
    EXPECT_EQ(g.shell.gameOverCountdown, 100) << paused;
    EXPECT_EQ(g.shell.playerPaused, 0) << paused;
  }
}

namespace {

// A network that hands out what the test queued and counts the datagrams a
// flush would send to each peer (one for all the packets queued before it).
class CountingNet : public NetTransport {
 public:
  std::vector<NetEvent> events;
  std::vector<std::vector<uint8_t>> queued[2];  // by peer, since the last flush
  int datagrams[2] = {}, packets[2] = {};
  bool Host(int, std::string&) override { return true; }
  int BoundPort() override { return 4242; }
  bool Connect(const std::string&, int, std::string&) override { return true; }
  void Send(int peer, const std::vector<uint8_t>& packet) override { queued[peer].push_back(packet); }
  void Flush() override {
    for (int peer : {0, 1}) {
      datagrams[peer] += !queued[peer].empty();
      packets[peer] += static_cast<int>(queued[peer].size());
      queued[peer].clear();
    }
  }
  NetEvent Poll(int) override {
    if (events.empty()) return {};
    NetEvent e = events.front();
    events.erase(events.begin());
    return e;
  }
  void Drop(int) override {}
  int RoundTripMs(int) override { return 0; }  // the delay stays at its 2 frames
  void Close() override {}
};

}  // namespace

// A host's frame sends each joiner one datagram: the Frames completed by the
// inputs it just read leave together with those its own input completes, not
// one flush after the reading and another after its own input.
TEST(OnlineSession, AFrameSendsEachPeerOneDatagram) {
  TestWindow t(false);
  OnlineState& o = t.g.online;
  auto owned = std::make_unique<CountingNet>();
  CountingNet& net = *owned;
  o.net = std::move(owned);
  o.role = OnlineState::Host;
  o.playing = true;
  o.settings.inputDelay = 2;
  o.machines.resize(2);
  o.machines[0].present = o.machines[1].present = true;
  o.machines[1].peer = 1;
  for (uint32_t frame = 0; frame < 6; ++frame) {
    o.frame = frame;
    if (frame >= 1) {
      // The joiner's inputs for this frame's and the next target, as a joiner repeats them.
      NetPacket in;
      in.kind = PacketKind::Input;
      in.machine = 1;
      in.frame = frame + 1;
      in.need = frame;
      in.runLength = 2;
      in.run[0].have = in.run[1].have = true;
      in.run[0].players = in.run[1].players = 1;
      net.events.push_back({NetEvent::Received, 1, EncodePacket(in)});
    }
    const int before = net.datagrams[1];
    ExchangeFrameInputs(t.g);
    ASSERT_TRUE(IsOnline(t.g));
    EXPECT_EQ(net.datagrams[1] - before, frame >= 1 ? 1 : 0) << "frame " << frame;
  }
  EXPECT_EQ(o.sentFrame, 7u);  // every frame up to the host's own last target went out
}

namespace {

// The canvas hashed from scratch, for comparing with the kept tile hashes.
uint64_t FreshCanvasHash(const Canvas& c) {
  Canvas copy = c;
  CanvasTileHashes none;
  return CanvasContentHash(copy, none);
}

}  // namespace

// Every machine must get the same number from the same pixels, whichever way
// its processor reads them (eight lanes at once where it can): the value is
// pinned, for a canvas with narrow edge tiles and for a changed strip of it.
TEST(OnlineSession, CanvasHashValueIsTheSameOnEveryMachine) {
  Canvas c;
  ResizeCanvas(c, 1000, 700);
  uint32_t seed = 11;
  for (uint32_t& p : c.pixels) p = (seed = seed * 1103515245u + 12345u) >> 4;
  CanvasTileHashes kept;
  EXPECT_EQ(CanvasContentHash(c, kept), 0xa53b96a460b278eeull);
  SetCanvasPixel(c, 970, 650, 0x123456);
  EXPECT_EQ(CanvasContentHash(c, kept), 0xae8e630a17bb5070ull);
}

// The state hash reads only the tiles drawn since the last one, yet it is the
// hash of the pixels alone: the same as a fresh hash after any drawing, with
// the window taking its changed parts in between or not, and the same for two
// canvases that got the same pixels by different drawing.
TEST(OnlineSession, CanvasHashFollowsOnlyThePixels) {
  Canvas c;
  ResizeCanvas(c, 1000, 700);  // edge tiles narrower and shorter than 64
  CanvasTileHashes kept;
  EXPECT_EQ(CanvasContentHash(c, kept), FreshCanvasHash(c));
  uint32_t seed = 7;
  const auto next = [&seed](int n) { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 8) % n; };
  for (int round = 0; round < 40; ++round) {
    SetPenColour(c, static_cast<uint32_t>(next(0xFFFFFF)));
    MoveTo(c, next(1200) - 100, next(900) - 100);
    LineTo(c, next(1200) - 100, next(900) - 100);
    SetCanvasPixel(c, next(1000), next(700), 0x00FF00);
    if (round % 3 == 0) TakeDirtyRects(c);  // the window showed it
    if (round % 5 == 4) {
      const uint64_t kept1 = CanvasContentHash(c, kept);
      ASSERT_EQ(kept1, FreshCanvasHash(c)) << "round " << round;
      ASSERT_EQ(CanvasContentHash(c, kept), kept1);  // nothing drawn since: the same
    }
  }
  // Pixels set one by one mark only their 8-row strips; lines over the same
  // tiles between hashes mark them whole again.
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 1 + next(40); ++i)
      SetCanvasPixel(c, next(1000), next(700), static_cast<uint32_t>(next(0xFFFFFF)));
    if (round % 4 == 1) {
      MoveTo(c, next(1000), next(700));
      LineTo(c, next(1000), next(700));
    }
    if (round % 3 == 0) TakeDirtyRects(c);
    ASSERT_EQ(CanvasContentHash(c, kept), FreshCanvasHash(c)) << "pixel round " << round;
  }
  // A pixel in each strip of one tile, edge tiles included, each time alone.
  for (const int x0 : {0, 960}) {
    for (int y = 0; y < 700; y += 7) {
      SetCanvasPixel(c, x0 + y % 40, y, static_cast<uint32_t>(y) * 977u);
      ASSERT_EQ(CanvasContentHash(c, kept), FreshCanvasHash(c)) << "x " << x0 << " y " << y;
    }
  }
  // One pixel more changes it; drawing it back in black gives the earlier number.
  const uint64_t before = CanvasContentHash(c, kept);
  const uint32_t was = GetCanvasPixel(c, 999, 699);
  SetCanvasPixel(c, 999, 699, was ^ 1);
  EXPECT_NE(CanvasContentHash(c, kept), before);
  SetCanvasPixel(c, 999, 699, was);
  EXPECT_EQ(CanvasContentHash(c, kept), before);
  // Another size, and a clear: every tile again.
  ResizeCanvas(c, 640, 480);
  EXPECT_EQ(CanvasContentHash(c, kept), FreshCanvasHash(c));
  Canvas other;
  ResizeCanvas(other, 640, 480);
  ClearCanvas(c);
  EXPECT_EQ(CanvasContentHash(c, kept), FreshCanvasHash(other));
}
