// What machines in an online session say to each other, and its byte form.
// Every packet starts "ZN", the protocol version and the kind; numbers are
// little-endian, texts a 32-bit length and their bytes. Packets come from the
// network, so the decoder trusts nothing: sizes, counts and ranges are checked.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr uint8_t kNetProtocolVersion = 5;
constexpr size_t kMostPacketBytes = 1 << 20;
constexpr size_t kMostNameBytes = 64;           // a machine name
constexpr size_t kMostTextBytes = 256 * 1024;   // a GameStyle file, a reason
constexpr size_t kMostDataFiles = 8192;
constexpr size_t kMostPathBytes = 1024;
constexpr int kMostMachines = 4;
constexpr int kSessionPlayers = 4;
constexpr int kMostWatchers = 8;               // machines that only watch a session
constexpr uint8_t kWatcherMachine = 0xFF;      // Welcome: the joiner watches, it has no machine number
constexpr size_t kMostInputRun = 64;           // frames of one machine's input in one packet
constexpr size_t kMostFrameRun = 32;           // frames in one of the host's Frame packets

enum class PacketKind : uint8_t {
  Hello = 1,   // joiner -> host: who it is and what it has (no players: it watches)
  Welcome,     // host -> joiner: its machine number
  Refuse,      // host -> joiner: not taken, and why
  Lobby,       // host -> all: the machines in the session
  Start,       // host -> all: a game starts with these settings
  Input,       // joiner -> host: its input for a run of frames not yet played, and the first Frame it lacks
  StateHash,   // joiner -> host: the game state's hash after a frame
  Leave,       // host -> all: a machine's players leave at a frame
  Stop,        // host -> all: the session ends, and why
  Frame,       // host -> all: every machine's input for a run of frames, each frame's step and delay
  Watching,    // watcher -> host: the frame it plays, so the host can tell one that falls behind
};

// Bits of a player's input for one frame.
enum : uint8_t {
  kInputLeft = 1, kInputRight = 2, kInputThrust = 4, kInputFire1 = 8, kInputFire2 = 16, kInputWarp = 32,
  kInputToggle = 64,  // the player's function key: join or leave
  kInputMore = 128,   // in the byte form only: more of the player's input follows
};
// Bits of a machine's system input for one frame.
enum : uint8_t {
  kSystemPause = 1,  // the machine's pause key: every machine pauses, or goes on, at this frame
  kSystemEndGame = 2,  // the host ends the game
  kSystemNames = 4,    // made while the names for the high-score table are typed
  kSystemEntersTable = 16,  // << player: that player's score enters this machine's table (names only)
};

// What a player's input holds beside its kInput bits.
enum class InputExtra : uint8_t {
  None,
  Mouse,        // x, y: the mouse's motion times the mouse radius
  Stick,        // x: the heading the stick points to; thrust by button
  StickThrust,  // x: the heading; y: the stick's push, 0 to 1, that sets the thrust
  Initials,     // the three letters the player is typing, and how many are done
  Last = Initials,
};

constexpr size_t kInitialsLetters = 3;

// One player's input for one frame, the same on every machine.
struct PlayerInput {
  uint8_t bits = 0;  // kInput bits
  InputExtra extra = InputExtra::None;
  float x = 0, y = 0;
  char letters[kInitialsLetters] = {'A', 'A', 'A'};
  uint8_t lettersDone = 0;  // 0 to 3
  bool operator==(const PlayerInput&) const = default;
};

// A player's input in its byte form: one byte for a player on keys, more for
// a mouse, a stick that points the ship, or letters being typed.
void AppendPlayerInput(std::vector<uint8_t>& bytes, const PlayerInput& in);
// False with the field named in error (when still empty) when the bytes are not a sane player input.
bool ReadPlayerInput(const uint8_t*& data, size_t& left, PlayerInput& in, std::string& error);

// One machine's input for one frame: its system bits and its own players' inputs.
struct MachineInput {
  bool have = false;    // Frame: the machine's input is in it (one that left has none)
  uint8_t system = 0;   // kSystem bits
  uint8_t players = 0;  // how many of player[] are the machine's own players
  PlayerInput player[kSessionPlayers];
};

// One frame of the host's Frame packet.
struct FrameEntry {
  bool sent = false;    // false: nobody had input for this frame, the host sent nothing for it
  uint16_t stepMs = 0;  // the game ms of this frame
  uint8_t delay = 0;    // the input delay from the next frame on
  MachineInput inputs[kMostMachines];
};

struct LobbyMachine {
  std::string name;
  uint8_t players = 1;
};

// The host's settings for a game: every machine plays with these.
struct SessionSettings {
  uint64_t seed = 0;
  int32_t canvasWidth = 0, canvasHeight = 0, canvasBits = 32;
  uint8_t inputDelay = 4;        // frames an input is sent ahead
  std::string styleName;         // the GameStyle file's name and content
  std::string styleText;
  float iniGameScale = 1, iniTimeScale = 1;  // zarvo.ini lines 3..8
  int16_t iniMuteAll = 0, iniNoShake = 0, iniNoSlomo = 0;
  int32_t starCount = 0;
  int8_t owner[kSessionPlayers] = {-1, -1, -1, -1};       // machine of each player, -1 none
  int8_t localIndex[kSessionPlayers] = {-1, -1, -1, -1};  // the owner's own number for it
  int32_t colour[kSessionPlayers] = {};  // the host's colours and teams of the players
  int16_t team[kSessionPlayers] = {};
  int16_t trackIndex = 0;  // a race's track: the host's last choice
};

struct NetPacket {
  PacketKind kind = PacketKind::Hello;
  // Hello
  std::string build, machineName;
  uint8_t players = 1;  // 0: a watcher
  std::vector<std::pair<std::string, std::string>> dataFiles;  // path, hash
  // Welcome, Input, StateHash, Leave: the machine meant (Welcome: kWatcherMachine for a watcher)
  uint8_t machine = 0;
  // Refuse, Stop
  std::string reason;
  // Lobby
  std::vector<LobbyMachine> machines;
  // Start
  SessionSettings settings;
  // Input: the first frame of the run; Frame, StateHash, Leave, Watching; Start: the game's first frame
  uint32_t frame = 0;
  // Input: the machine's input for frames frame, frame + 1, ...; a frame it sent nothing for has have false
  uint8_t runLength = 0;
  MachineInput run[kMostInputRun];
  // Input: the first frame (from the game's first) whose Frame has not come
  uint32_t need = 0;
  // Frame: frames frame, frame + 1, ...; each machine's input is in a frame's inputs[0..machineCount)
  uint8_t machineCount = 0;
  uint8_t frameCount = 0;
  FrameEntry frames[kMostFrameRun];
  uint64_t hash = 0;     // StateHash
};

// net_packets.cpp
std::vector<uint8_t> EncodePacket(const NetPacket& p);
void EncodePacket(const NetPacket& p, std::vector<uint8_t>& out);  // into out, reusing its memory
// False with a reason naming the field when the bytes are not a whole, sane packet.
bool DecodePacket(const uint8_t* data, size_t size, NetPacket& out, std::string& error);
