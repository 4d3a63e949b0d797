// An online session: the network, the machines in it and the inputs of the
// game being played. Reset when a session opens; the frame tables at each game start.
#pragma once
#include <array>
#include <deque>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/online/net_packets.h"
#include "game/players/player.h"
#include "game/shell/random.h"
#include "game/shell/settings_state.h"
#include "platform/net/lan_discovery.h"
#include "platform/net/net_transport.h"

constexpr uint32_t kNoFrame = UINT32_MAX;
constexpr int kStateHashEvery = 60;  // game frames between state hashes
constexpr uint8_t kInputDelayFrames = 4;  // each machine's input goes out this many frames ahead

struct OnlineMachine {
  std::string name;
  uint8_t players = 1;
  int peer = -1;                 // the host's peer number for it (-1: the host itself)
  bool present = false;
  uint32_t leaveFrame = kNoFrame;  // its players leave at this game frame
  uint32_t lastInputFrame = 0;     // host: the newest frame of its input that came
  bool sentInput = false;
  uint32_t need = 0;               // host: the first frame whose Frame it lacks, as it last said
  int64_t repairedAt = 0;          // host: when its unanswered Frames last went again
  uint32_t recentFrom[2] = {kNoFrame, kNoFrame};  // host: the first new frame of each of the last two Frame packets
};

// host: a Frame that went out, kept until every joiner has it.
struct SentFrame {
  uint32_t frame = 0;
  int64_t sentAt = 0;  // NetClockMicros
  FrameEntry entry;
};

struct FrameInputs {
  bool have[kMostMachines] = {};
  bool complete = false;  // joiner, watcher: the host's Frame for it came (host: it went out)
  uint8_t system[kMostMachines] = {};
  PlayerInput player[kMostMachines][kSessionPlayers];
  uint16_t stepMs = 0;  // the host's
  uint8_t delay = 0;    // the host's: the input delay from the next frame on
};

// A machine that only watches: it gets every frame's inputs and sends none.
struct OnlineWatcher {
  std::string name;
  int peer = -1;
  uint32_t frame = 0;         // the frame it last said it plays
  int64_t behindSince = 0;    // host: when it last fell too far behind (0: it is not)
};

// What a game of the session cost the network, for the figures printed at its end.
struct NetFigures {
  // Only a run that reports them (--frames) reads this thread's CPU clock:
  // each reading is a system call of a few microseconds.
  bool timed = false;
  int64_t startMicros = 0, startCpuNanos = 0;
  uint64_t startBytes = 0;
  int64_t longestWaitMicros = 0;  // a frame held back for inputs
  uint32_t longWaits = 0;         // frames held back over 250 ms
  int64_t netCpuNanos = 0;        // this thread's time spent exchanging inputs and hashes
  int64_t waitCpuNanos = 0;       // and apart, its time spent receiving while waiting for late inputs
  uint32_t netSpans = 0, waitSpans = 0;  // the timed stretches each of those adds up
  // What the two readings around a stretch add to it, measured at the start;
  // the figures leave it out (it is the measuring, not the network).
  int64_t readingNanos = 0;
  uint8_t shortestDelay = 255, longestDelay = 0;
};

// One of this machine's own players on a pad: what turns its stick and
// buttons into the input bits a keyboard player sends.
struct LocalPad {
  bool on = false;
  int32_t id = 0, centreX = 0, centreY = 0, deadZone = 0;
  int16_t gamepadMode = 0, thrust = 0, fire1 = 0, fire2 = 0, warp = 0;  // button masks
  float usableDeflection = 1;  // how far the stick goes past its dead zone: full thrust
};

// The names typed for the high-score table after a game of the session: each
// player types on its own machine, and the letters travel as that player's input.
struct OnlineNames {
  bool on = false;          // this machine's input is made for the names
  uint8_t entersHere = 0;   // players whose score enters this machine's table
  bool decided = false;     // every machine has said whose scores enter its table
  uint8_t typers = 0;       // then: the players who type
  PlayerInput own[kSessionPlayers];  // this machine's own players' letters so far, by own number
};

// Each tile is hashed in eight lanes over pairs of pixels (state_hash.cpp).
struct TileLanes {
  uint64_t lane[8];
  uint64_t tail;
};

// The state hash's hash of each 8-row strip of each canvas tile, and of each
// tile, for the canvas size they were made at; and the scratch it works in.
struct CanvasTileHashes {
  int width = -1, height = -1;
  std::vector<uint64_t> strips;  // 8 a tile
  std::vector<uint64_t> tiles;
  std::vector<uint8_t> marked;   // by tile column: the strips to read
  std::vector<TileLanes> lanes;  // by tile column
  std::vector<int> columns;      // the tile columns that read a strip
};

struct OnlineState {
  enum Role { Offline, Host, Joiner } role = Offline;
  std::unique_ptr<NetTransport> net;
  uint8_t self = 0;                     // this machine's number; the host is 0
  bool welcomed = false;                // joiner: the host took it
  bool watching = false;                // joiner: it watches, with no players of its own
  std::vector<OnlineWatcher> watchers;  // host: the machines watching
  uint32_t newestFrame = kNoFrame;      // joiner, watcher: the newest frame the host's Frame came for
  uint32_t sentFrame = kNoFrame;        // host: the newest frame its Frame went out for
  std::deque<SentFrame> sentFrames;     // host: Frames some joiner may still lack, oldest first
  int64_t resendMicros = 250000;        // host: how long a joiner's answer may take before its Frames go again
  NetPacket framePacket;                // the Frame (host) or Input (joiner) being sent, reused
  uint32_t needFrame = 0;               // joiner: the first frame whose Frame had not come, when last looked
  std::vector<uint8_t> sendBuffer;      // a packet's bytes, reused
  NetPacket received;                   // the packet being read, reused
  bool pumpedThisFrame = false;         // the lockstep read the network this frame: the event pass need not
  bool hostGone = false;
  std::vector<OnlineMachine> machines;  // by machine number
  SessionSettings settings;             // the game's, from the host
  bool startReceived = false;           // joiner: a Start came and waits for the title to end
  bool playing = false;                 // a game of the session is running
  uint32_t frame = 0;                   // the game frame being played
  uint32_t startFrame = 0;              // the first frame of this game
  uint32_t lastFrame = 0;               // host: the last frame played, so a new game starts past it
  int gamesPlayed = 0;                  // games of the session started
  std::map<uint32_t, FrameInputs> inputs;
  std::map<uint32_t, uint64_t> hashes[kMostMachines];  // host: state hashes by frame
  uint16_t stepMs = 16;                 // the game ms of the frame being played
  uint8_t delay = 4;                    // frames ahead this machine's input goes at this frame
  uint32_t lastTarget = 0;              // the frame this machine last sent input for
  uint8_t plannedDelay = 0;             // host: the delay it announces
  int shorterLooks = 0;                 // host: looks in a row that allowed a shorter delay
  NetFigures figures;
  CanvasTileHashes canvasHashes;        // kept between state hashes
  int64_t lastClock = -1;               // host: the clock at the last frame, for its step
  uint8_t pendingToggles = 0;           // this machine's function keys since its last input (own numbers)
  bool pendingPause = false;            // this machine's pause key since its last input
  bool pendingEndGame = false;          // host: the menu ended the game; an input for all
  int16_t localKeys[kSessionPlayers][6] = {};  // left, right, thrust, fire 1, fire 2, warp of own player i
  LocalPad localPads[kSessionPlayers];          // own player i on a pad instead
  bool localMouse[kSessionPlayers] = {};       // own player i on the mouse (its buttons in localKeys)
  float mouseRadius = 250;                      // this machine's mouse steering factor
  Player ownBindings[kSessionPlayers];          // own player i's devices and bindings, for typing its name
  float stickFullThrust[kSessionPlayers] = {};  // a stick player's thrust at a full push, from its first push; 0 before
  OnlineNames names;
  // This machine's own settings, put back when a game of the session ends.
  IniSettings ownIni;
  std::string ownStyleName;
  int32_t ownWidth = 0, ownHeight = 0, ownBits = 0;
  RandomState looks;                    // draws that are only looks while online
  bool autoStarted = false;             // host: --wait-for has started its game
  uint32_t lobbyPasses = 0;             // host: title passes spent waiting for --wait-for machines
  std::string message;                  // why the session ended, when it did
  int exitCode = 0;                     // the program's exit status after a session that failed
  bool fromMenu = false;                // opened from the title menu: its end returns to the title
  std::string joinedAddress;            // joiner: the address it was given
  std::vector<int16_t> screenSlots;     // the title's lobby lines while a session waits
  std::vector<std::string> screenLines;
  int hostedPort = 0;                   // host: the port its session listens on
  std::unique_ptr<LanDiscovery> beacon;  // host: answers LAN queries while it waits for players
};
