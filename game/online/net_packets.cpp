// Packets to bytes and back; the reader checks every length and range.
#include "game/online/net_packets.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends to the referenced vector and never clears it. Multi-byte values go low byte first:
// U16(0x1234) pushes 0x34, then 0x12.
struct Out {
  std::vector<uint8_t>& b;
  void U8(uint8_t v) { b.push_back(v); }
  void U16(uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  void U32(uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  void U64(uint64_t v) { for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  // Sends the float's bit pattern unchanged, as four little-endian bytes. In::F32 rebuilds the
  // float from the same bits.
  void F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  // Writes a 32-bit length and then the raw bytes, with no terminator. The reader checks that
  // length against a per-field maximum before taking the bytes.
  void Text(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  }
};

// Reads from p, with left bytes remaining. Each read calls Take first, so nothing is read past the
// end. A failed read leaves p and left where they were and returns false, so chains of && stop at
// the first failure.
struct In {
  const uint8_t* p;
  size_t left;
  std::string& error;
  // Always returns false, so callers can write `return in.Fail(...)` or `ok = in.Fail(...)`. Only
  // the first message is kept, so error names the field that failed first.
  bool Fail(const char* field, const char* what) {
    if (error.empty()) error = std::string(field) + ": " + what;
    return false;
  }
  // Only checks the remaining length. Advancing p and left is up to the caller.
  bool Take(size_t n, const char* field) {
    if (left < n) return Fail(field, "the packet ends early");
    return true;
  }
  bool U8(uint8_t& v, const char* field) {
    if (!Take(1, field)) return false;
    v = *p++, --left;
    return true;
  }
  // Builds the value from little-endian bytes in a 64-bit accumulator, then narrows it to T. It
  // mirrors Out::U16/U32/U64: the bytes 34 12 read as uint16_t give 0x1234.
  template <typename T>
  bool Uint(T& v, const char* field) {
    if (!Take(sizeof(T), field)) return false;
    uint64_t x = 0;
    for (size_t i = 0; i < sizeof(T); ++i) x |= static_cast<uint64_t>(p[i]) << (8 * i);
    v = static_cast<T>(x);
    p += sizeof(T), left -= sizeof(T);
    return true;
  }
  bool F32(float& v, const char* field) {
    uint32_t u;
    if (!Uint(u, field)) return false;
    std::memcpy(&v, &u, 4);
    // v == v is false only for NaN. This refuses NaN, both infinities, and any magnitude beyond a
    // million.
    if (!(v == v) || v > 1e6f || v < -1e6f) return Fail(field, "not a sane number");
    return true;
  }
  // The length is checked against most before Take. An oversized length therefore fails as "too
  // long" rather than "the packet ends early".
  bool Text(std::string& s, size_t most, const char* field) {
    uint32_t n;
    if (!Uint(n, field)) return false;
    if (n > most) return Fail(field, "too long");
    if (!Take(n, field)) return false;
    s.assign(reinterpret_cast<const char*>(p), n);
    p += n, left -= n;
    return true;
  }
};

// Returns Fail's false when m is out of range, so it fits inside the && chains below.
bool MachineInRange(uint8_t m, In& in, const char* field) {
  return m < kMostMachines || in.Fail(field, "no such machine");
}

// The first byte carries the button bits. Its kInputMore bit is forced to say whether a kind byte
// and fields follow, so a player with no extra costs one byte.
void PutPlayerInput(Out& o, const PlayerInput& in) {
  const bool more = in.extra != InputExtra::None;
  o.U8(static_cast<uint8_t>((in.bits & ~kInputMore) | (more ? kInputMore : 0)));
  if (!more) return;
  o.U8(static_cast<uint8_t>(in.extra));
  switch (in.extra) {
    case InputExtra::Mouse:
    // Mouse and StickThrust both send x and y. Stick sends only x, its heading.
    case InputExtra::StickThrust: o.F32(in.x), o.F32(in.y); break;
    case InputExtra::Stick: o.F32(in.x); break;
    case InputExtra::Initials:
      // Each letter goes out as one byte, followed by how many letters are done.
      for (char c : in.letters) o.U8(static_cast<uint8_t>(c));
      o.U8(in.lettersDone);
      break;
    case InputExtra::None: break;
  }
}

// A stick's heading runs from a quarter turn left of up to three quarters right
// of it (radians); a little room either way for rounding.
constexpr float kLowestHeading = -1.6f, kHighestHeading = 4.8f;

// out is reset first, so fields the bytes don't carry keep their defaults. kInputMore is stripped
// from bits, so the decoded bits match what PutPlayerInput was given.
bool TakePlayerInput(In& in, PlayerInput& out) {
  out = PlayerInput{};
  if (!in.U8(out.bits, "player input")) return false;
  if (!(out.bits & kInputMore)) return true;
  out.bits = static_cast<uint8_t>(out.bits & ~kInputMore);
  uint8_t extra = 0;
  if (!in.U8(extra, "player input kind")) return false;
  // PutPlayerInput sets kInputMore only when extra isn't None. Kind 0 behind that bit is refused,
  // and so is any kind past Last.
  if (extra == 0 || extra > static_cast<uint8_t>(InputExtra::Last)) return in.Fail("player input kind", "unknown");
  out.extra = static_cast<InputExtra>(extra);
  switch (out.extra) {
    case InputExtra::Mouse: return in.F32(out.x, "mouse motion") && in.F32(out.y, "mouse motion");
    case InputExtra::Stick:
    case InputExtra::StickThrust:
      if (!in.F32(out.x, "stick heading")) return false;
      // The heading must lie within kLowestHeading to kHighestHeading.
      if (out.x < kLowestHeading || out.x > kHighestHeading) return in.Fail("stick heading", "not a heading");
      if (out.extra == InputExtra::Stick) return true;
      if (!in.F32(out.y, "stick push")) return false;
      if (out.y < 0 || out.y > 1) return in.Fail("stick push", "not 0 to 1");
      return true;
    case InputExtra::Initials:
      for (char& c : out.letters) {
        uint8_t letter = 0;
        if (!in.U8(letter, "initials")) return false;
        // Any byte outside A to Z fails the whole input.
        if (letter < 'A' || letter > 'Z') return in.Fail("initials", "not a letter A to Z");
        c = static_cast<char>(letter);
      }
      if (!in.U8(out.lettersDone, "initials done")) return false;
      // lettersDone may equal kInitialsLetters, meaning every letter is done, but may not exceed
      // it.
      if (out.lettersDone > kInitialsLetters) return in.Fail("initials done", "more than three");
      return true;
    case InputExtra::None: break;
  }
  return true;
}

// Inputs go every frame, so they are small: a machine's head byte says how
// many player blocks follow and whether a system byte does (most frames have
// no system bits); a player on keys takes one byte.
constexpr uint8_t kNoInput = 0xFF;       // a frame the machine sent nothing for
// The low three bits of the head byte hold the player count. The decoder also caps that count at
// kSessionPlayers.
constexpr uint8_t kHeadPlayers = 0x07;
constexpr uint8_t kHeadSystem = 0x08;    // a system byte follows

// A machine with no input costs the single byte kNoInput. Otherwise the head is count |
// kHeadSystem: two players with system byte 5 give head 0x0A, then 0x05, then two player blocks.
void EncodeMachineInput(Out& o, const MachineInput& m) {
  if (!m.have) return o.U8(kNoInput);
  const uint8_t players = std::min<uint8_t>(m.players, kSessionPlayers);
  // The system byte is sent only when nonzero. The decoder refuses a zero byte behind the flag, so
  // each input has one byte form.
  o.U8(static_cast<uint8_t>(players | (m.system ? kHeadSystem : 0)));
  if (m.system) o.U8(m.system);
  for (int i = 0; i < players; ++i) PutPlayerInput(o, m.player[i]);
}

// Callers reset out before this call, so a kNoInput head leaves it at its defaults with have
// false.
bool DecodeMachineInput(In& in, MachineInput& out) {
  uint8_t head = 0;
  if (!in.U8(head, "machine input")) return false;
  if (head == kNoInput) return true;
  // kNoInput is checked before this test. Any other head with a bit beyond the count and the
  // system flag is refused.
  if (head & ~(kHeadPlayers | kHeadSystem)) return in.Fail("machine input", "unknown bits");
  out.have = true;
  out.players = head & kHeadPlayers;
  if (out.players > kSessionPlayers) return in.Fail("machine input", "more than four players");
  if (head & kHeadSystem) {
    if (!in.U8(out.system, "system input")) return false;
    if (out.system == 0) return in.Fail("system input", "none, though the machine byte says one follows");
  }
  for (int i = 0; i < out.players; ++i)
    if (!TakePlayerInput(in, out.player[i])) return false;
  return true;
}

// A run of frames repeats most of itself from one frame to the next: a flag
// byte per frame says whether the host sent the frame and which of its step,
// delay and machines' inputs are the previous sent frame's; only what differs
// follows. A step under 255 ms takes one byte (255: two more bytes follow).
// The flags are set whenever the bytes would repeat, so each run has one byte form.
constexpr uint8_t kFrameSent = 1, kFrameSameStep = 2, kFrameSameMachine = 4;  // << machine
constexpr uint8_t kFrameSameDelay = 0x40;
constexpr uint8_t kFrameFlagsKnown = kFrameSent | kFrameSameStep | 0x3C | kFrameSameDelay;
constexpr uint8_t kLongStep = 0xFF;

// An unsent frame is one zero flag byte. A sent frame gets a placeholder flag byte, which is
// filled in once its fields are written. A step of 16 ms goes as 0x10, and 300 ms as FF 2C 01. A
// machine whose bytes match the previous sent frame's is truncated away and marked by bit
// kFrameSameMachine << m (0x3C covers machines 0 to 3).
void EncodeFrameRun(Out& o, const NetPacket& p) {
  const int machines = std::min<int>(p.machineCount, kMostMachines);
  const FrameEntry* last = nullptr;
  // These are offsets, not pointers, because pushes can reallocate o.b. When a machine is replaced
  // by its flag, its entry keeps pointing at the earlier, identical bytes, so later comparisons
  // still hold.
  size_t lastAt[kMostMachines] = {}, lastSize[kMostMachines] = {};  // where the previous sent frame's inputs are in the bytes
  for (size_t i = 0; i < p.frameCount && i < kMostFrameRun; ++i) {
    const FrameEntry& e = p.frames[i];
    // last is not moved here, so repeats are always measured against the previous sent frame.
    if (!e.sent) {
      o.U8(0);
      continue;
    }
    const size_t flagsAt = o.b.size();
    uint8_t flags = kFrameSent;
    o.U8(0);
    if (last && last->stepMs == e.stepMs)
      flags |= kFrameSameStep;
    else if (e.stepMs < kLongStep)
      o.U8(static_cast<uint8_t>(e.stepMs));
    else
      o.U8(kLongStep), o.U16(e.stepMs);
    if (last && last->delay == e.delay)
      flags |= kFrameSameDelay;
    else
      o.U8(e.delay);
    for (int m = 0; m < machines; ++m) {
      const size_t at = o.b.size();
      EncodeMachineInput(o, e.inputs[m]);
      const size_t size = o.b.size() - at;
      // The sizes must match before std::equal compares the new bytes, from at to the end, with
      // the earlier copy.
      if (last && size == lastSize[m] &&
          std::equal(o.b.begin() + static_cast<std::ptrdiff_t>(at), o.b.end(),
                     o.b.begin() + static_cast<std::ptrdiff_t>(lastAt[m]))) {
        o.b.resize(at);  // said by the flag instead
        flags |= static_cast<uint8_t>(kFrameSameMachine << m);
        continue;
      }
      lastAt[m] = at, lastSize[m] = size;
    }
    // The flags are only complete now, after every field has been written or dropped.
    o.b[flagsAt] = flags;
    last = &e;
  }
}

// Offsets are taken from start, so repeats are compared within the received bytes themselves. Each
// check refuses a form the encoder would not write. This includes a repeat that was written out
// rather than flagged.
bool DecodeFrameRun(In& in, NetPacket& out) {
  const uint8_t* start = in.p;
  const FrameEntry* last = nullptr;
  size_t lastAt[kMostMachines] = {}, lastSize[kMostMachines] = {};
  for (size_t i = 0; i < out.frameCount; ++i) {
    FrameEntry& e = out.frames[i];
    e = FrameEntry{};
    uint8_t flags = 0;
    if (!in.U8(flags, "frame flags")) return false;
    if (flags & ~kFrameFlagsKnown) return in.Fail("frame flags", "unknown bits");
    if (!(flags & kFrameSent)) {
      // The flag byte of an unsent frame must be exactly zero.
      if (flags) return in.Fail("frame flags", "more said of a frame not sent");
      continue;
    }
    e.sent = true;
    // The first sent frame cannot repeat anything. This check also ensures last is set before the
    // last-> reads below.
    if (!last && (flags & ~kFrameSent)) return in.Fail("frame flags", "a repeat of no frame before");
    if (flags & kFrameSameStep) {
      e.stepMs = last->stepMs;
    } else {
      uint8_t shortStep = 0;
      if (!in.U8(shortStep, "step")) return false;
      e.stepMs = shortStep;
      if (shortStep == kLongStep) {
        if (!in.Uint(e.stepMs, "step")) return false;
        // The long form must carry at least 255. A smaller step would have gone in one byte.
        if (e.stepMs < kLongStep) return in.Fail("step", "a short one in the long form");
      }
      // Steps over 1000 ms are refused in either form.
      if (e.stepMs > 1000) return in.Fail("step", "longer than a second");
      if (last && last->stepMs == e.stepMs) return in.Fail("step", "the frame before's, not marked so");
    }
    if (flags & kFrameSameDelay) {
      e.delay = last->delay;
    } else {
      if (!in.U8(e.delay, "input delay")) return false;
      if (e.delay > 60) return in.Fail("input delay", "more than 60 frames");
      if (last && last->delay == e.delay) return in.Fail("input delay", "the frame before's, not marked so");
    }
    // The loop runs over all kMostMachines bits, so a repeat flag for a machine past machineCount
    // is caught.
    for (int m = 0; m < kMostMachines; ++m) {
      const bool same = flags & (kFrameSameMachine << m);
      if (m >= out.machineCount) {
        if (same) return in.Fail("frame flags", "a machine past the machine count");
        continue;
      }
      if (same) {
        // lastAt and lastSize are left unchanged here, just as the encoder leaves them for a
        // flagged machine.
        e.inputs[m] = last->inputs[m];
        continue;
      }
      const size_t at = static_cast<size_t>(in.p - start);
      if (!DecodeMachineInput(in, e.inputs[m])) return false;
      const size_t size = static_cast<size_t>(in.p - start) - at;
      // Bytes equal to this machine's previous sent bytes should have been a flag, so they are
      // refused.
      if (last && size == lastSize[m] && std::equal(start + at, start + at + size, start + lastAt[m]))
        return in.Fail("machine input", "the frame before's, not marked so");
      lastAt[m] = at, lastSize[m] = size;
    }
    last = &e;
  }
  return true;
}

}  // namespace

// Appends to bytes without clearing them.
void AppendPlayerInput(std::vector<uint8_t>& bytes, const PlayerInput& in) {
  Out o{bytes};
  PutPlayerInput(o, in);
}

// data and left are advanced past whatever was read, even when reading fails. error gets a message
// only if it was empty.
bool ReadPlayerInput(const uint8_t*& data, size_t& left, PlayerInput& in, std::string& error) {
  In reader{data, left, error};
  const bool ok = TakePlayerInput(reader, in);
  data = reader.p, left = reader.left;
  return ok;
}

std::vector<uint8_t> EncodePacket(const NetPacket& p) {
  std::vector<uint8_t> out;
  EncodePacket(p, out);
  return out;
}

// Writes the header 'Z', 'N', the version and the kind, then the kind's fields. They go in the
// same order DecodePacket reads them.
void EncodePacket(const NetPacket& p, std::vector<uint8_t>& out) {
  out.clear();
  Out o{out};
  o.U8('Z'), o.U8('N'), o.U8(kNetProtocolVersion), o.U8(static_cast<uint8_t>(p.kind));
  switch (p.kind) {
    case PacketKind::Hello:
      o.Text(p.build), o.Text(p.machineName), o.U8(p.players);
      o.U32(static_cast<uint32_t>(p.dataFiles.size()));
      for (const auto& [path, hash] : p.dataFiles) o.Text(path), o.Text(hash);
      break;
    case PacketKind::Welcome: o.U8(p.machine); break;
    case PacketKind::Refuse:
    case PacketKind::Stop: o.Text(p.reason); break;
    case PacketKind::Lobby:
      o.U8(static_cast<uint8_t>(p.machines.size()));
      for (const LobbyMachine& m : p.machines) o.Text(m.name), o.U8(m.players);
      break;
    case PacketKind::Start: {
      const SessionSettings& s = p.settings;
      o.U32(p.frame), o.U64(s.seed), o.U32(static_cast<uint32_t>(s.canvasWidth)), o.U32(static_cast<uint32_t>(s.canvasHeight));
      o.U32(static_cast<uint32_t>(s.canvasBits)), o.U8(s.inputDelay), o.Text(s.styleName), o.Text(s.styleText);
      o.F32(s.iniGameScale), o.F32(s.iniTimeScale);
      o.U16(static_cast<uint16_t>(s.iniMuteAll)), o.U16(static_cast<uint16_t>(s.iniNoShake));
      o.U16(static_cast<uint16_t>(s.iniNoSlomo)), o.U32(static_cast<uint32_t>(s.starCount));
      // An owner or number of -1 goes out as 0xFF. DecodePacket casts it back through int8_t to
      // -1.
      for (int i = 0; i < kSessionPlayers; ++i) o.U8(static_cast<uint8_t>(s.owner[i])), o.U8(static_cast<uint8_t>(s.localIndex[i]));
      for (int i = 0; i < kSessionPlayers; ++i) o.U32(static_cast<uint32_t>(s.colour[i])), o.U16(static_cast<uint16_t>(s.team[i]));
      o.U16(static_cast<uint16_t>(s.trackIndex));
      break;
    }
    case PacketKind::Input:
      o.U8(p.machine), o.U32(p.frame), o.U32(p.need), o.U8(p.runLength);
      for (size_t i = 0; i < p.runLength && i < kMostInputRun; ++i) EncodeMachineInput(o, p.run[i]);
      break;
    case PacketKind::StateHash: o.U8(p.machine), o.U32(p.frame), o.U64(p.hash); break;
    case PacketKind::Leave: o.U8(p.machine), o.U32(p.frame); break;
    case PacketKind::Frame:
      o.U32(p.frame), o.U8(p.machineCount), o.U8(p.frameCount);
      EncodeFrameRun(o, p);
      break;
    case PacketKind::Watching: o.U32(p.frame); break;
  }
}

// error is cleared, so Fail records this packet's first problem.
bool DecodePacket(const uint8_t* data, size_t size, NetPacket& out, std::string& error) {
  error.clear();
  // A packet is read every frame into the same struct: its fields are reset,
  // its frame and input arrays only where the counts reach (they are large).
  out.kind = PacketKind::Hello;
  out.build.clear(), out.machineName.clear(), out.reason.clear();
  out.players = 1;
  out.dataFiles.clear();
  out.machines.clear();
  out.machine = 0;
  out.settings = SessionSettings{};
  out.frame = 0, out.need = 0, out.runLength = 0, out.machineCount = 0, out.frameCount = 0, out.hash = 0;
  In in{data, size, error};
  // The size is checked before any byte is read.
  if (size > kMostPacketBytes) return in.Fail("packet", "too large");
  uint8_t z, n, version, kind;
  if (!in.U8(z, "mark") || !in.U8(n, "mark")) return false;
  if (z != 'Z' || n != 'N') return in.Fail("mark", "not a zarvo packet");
  if (!in.U8(version, "version")) return false;
  if (version != kNetProtocolVersion)
    return in.Fail("version", ("protocol " + std::to_string(version) + ", this game speaks " +
                               std::to_string(kNetProtocolVersion)).c_str());
  if (!in.U8(kind, "kind")) return false;
  // Refuses any kind byte numerically outside Hello to Watching.
  if (kind < static_cast<uint8_t>(PacketKind::Hello) || kind > static_cast<uint8_t>(PacketKind::Watching))
    return in.Fail("kind", "unknown");
  out.kind = static_cast<PacketKind>(kind);
  bool ok = true;
  switch (out.kind) {
    case PacketKind::Hello: {
      uint32_t count = 0;
      ok = in.Text(out.build, kMostNameBytes * 2, "build") && in.Text(out.machineName, kMostNameBytes, "machine name") &&
           in.U8(out.players, "players") && in.Uint(count, "data file count");
      if (ok && out.players > kSessionPlayers) ok = in.Fail("players", "more than 4");
      if (ok && count > kMostDataFiles) ok = in.Fail("data file count", "too many");
      for (uint32_t i = 0; ok && i < count; ++i) {
        std::pair<std::string, std::string> f;
        ok = in.Text(f.first, kMostPathBytes, "data file path") && in.Text(f.second, 32, "data file hash");
        if (ok) out.dataFiles.push_back(std::move(f));
      }
      break;
    }
    case PacketKind::Welcome:
      // kWatcherMachine is accepted as well as any machine below kMostMachines.
      ok = in.U8(out.machine, "machine") && (out.machine == kWatcherMachine || MachineInRange(out.machine, in, "machine"));
      break;
    case PacketKind::Refuse:
    case PacketKind::Stop: ok = in.Text(out.reason, kMostTextBytes, "reason"); break;
    case PacketKind::Lobby: {
      uint8_t count = 0;
      ok = in.U8(count, "machine count");
      if (ok && count > kMostMachines) ok = in.Fail("machine count", "more than four");
      for (uint8_t i = 0; ok && i < count; ++i) {
        LobbyMachine m;
        ok = in.Text(m.name, kMostNameBytes, "machine name") && in.U8(m.players, "players");
        if (ok && (m.players < 1 || m.players > kSessionPlayers)) ok = in.Fail("players", "not 1 to 4");
        out.machines.push_back(m);
      }
      break;
    }
    case PacketKind::Start: {
      SessionSettings& s = out.settings;
      uint32_t w = 0, h = 0, bits = 0, stars = 0;
      uint16_t mute = 0, shake = 0, slomo = 0;
      // Fields are read into temporaries of their wire width, then range-checked before use.
      ok = in.Uint(out.frame, "first frame") && in.Uint(s.seed, "seed") && in.Uint(w, "canvas width") && in.Uint(h, "canvas height") &&
           in.Uint(bits, "canvas bits") && in.U8(s.inputDelay, "input delay") &&
           in.Text(s.styleName, kMostPathBytes, "GameStyle name") && in.Text(s.styleText, kMostTextBytes, "GameStyle") &&
           in.F32(s.iniGameScale, "game scale") && in.F32(s.iniTimeScale, "time scale") && in.Uint(mute, "mute all") &&
           in.Uint(shake, "no screen shake") && in.Uint(slomo, "no slow motion") && in.Uint(stars, "star count");
      // Width must be 320 to 16384 and height 200 to 16384. The product is also checked below.
      if (ok && (w < 320 || w > 16384 || h < 200 || h > 16384)) ok = in.Fail("canvas size", "out of range");
      // Every joiner draws at this size: no more pixels than an 8K screen has.
      if (ok && static_cast<uint64_t>(w) * h > 7680u * 4320u) ok = in.Fail("canvas size", "more pixels than 7680 x 4320");
      if (ok && bits != 32 && bits != 24 && bits != 16) ok = in.Fail("canvas bits", "not 16, 24 or 32");
      if (ok && (s.inputDelay < 1 || s.inputDelay > 60)) ok = in.Fail("input delay", "not 1 to 60 frames");
      if (ok && stars > 100000) ok = in.Fail("star count", "more than 100000");
      s.canvasWidth = static_cast<int32_t>(w), s.canvasHeight = static_cast<int32_t>(h);
      s.canvasBits = static_cast<int32_t>(bits), s.starCount = static_cast<int32_t>(stars);
      s.iniMuteAll = static_cast<int16_t>(mute), s.iniNoShake = static_cast<int16_t>(shake);
      s.iniNoSlomo = static_cast<int16_t>(slomo);
      for (int i = 0; ok && i < kSessionPlayers; ++i) {
        uint8_t owner = 0, local = 0;
        ok = in.U8(owner, "player owner") && in.U8(local, "player number");
        // Through int8_t, 0xFF reads as -1. The checks below allow -1 up to one less than the
        // limit.
        s.owner[i] = static_cast<int8_t>(owner), s.localIndex[i] = static_cast<int8_t>(local);
        if (ok && (s.owner[i] < -1 || s.owner[i] >= kMostMachines)) ok = in.Fail("player owner", "no such machine");
        if (ok && (s.localIndex[i] < -1 || s.localIndex[i] >= kSessionPlayers))
          ok = in.Fail("player number", "not 1 to 4");
      }
      for (int i = 0; ok && i < kSessionPlayers; ++i) {
        uint32_t colour = 0;
        uint16_t team = 0;
        ok = in.Uint(colour, "player colour") && in.Uint(team, "player team");
        // Only the low 24 bits of a colour are kept.
        s.colour[i] = static_cast<int32_t>(colour & 0xFFFFFF), s.team[i] = static_cast<int16_t>(team);
      }
      uint16_t track = 0;
      if (ok) ok = in.Uint(track, "track");
      s.trackIndex = static_cast<int16_t>(track);
      // The track goes on the wire as 16 bits unsigned. Values of 0x8000 and up turn negative in
      // int16_t, for example -32768, and are refused.
      if (ok && s.trackIndex < 0) ok = in.Fail("track", "out of range");
      break;
    }
    case PacketKind::Input:
      ok = in.U8(out.machine, "machine") && MachineInRange(out.machine, in, "machine") &&
           in.Uint(out.frame, "frame") && in.Uint(out.need, "frame needed") && in.U8(out.runLength, "frame count");
      // A run must hold between 1 and kMostInputRun inputs.
      if (ok && (out.runLength < 1 || out.runLength > kMostInputRun)) ok = in.Fail("frame count", "not 1 to 64");
      for (size_t i = 0; ok && i < out.runLength; ++i) {
        // Each entry is reset before decoding, because a kNoInput head leaves the entry untouched.
        out.run[i] = MachineInput{};
        ok = DecodeMachineInput(in, out.run[i]);
      }
      break;
    case PacketKind::Frame:
      ok = in.Uint(out.frame, "frame") && in.U8(out.machineCount, "machine count") && in.U8(out.frameCount, "frame count");
      if (ok && out.machineCount > kMostMachines) ok = in.Fail("machine count", "more than four");
      // The frame count must lie between 1 and kMostFrameRun before DecodeFrameRun walks the
      // frames.
      if (ok && (out.frameCount < 1 || out.frameCount > kMostFrameRun)) ok = in.Fail("frame count", "not 1 to 32");
      if (ok) ok = DecodeFrameRun(in, out);
      break;
    case PacketKind::Watching: ok = in.Uint(out.frame, "frame"); break;
    case PacketKind::StateHash:
      ok = in.U8(out.machine, "machine") && MachineInRange(out.machine, in, "machine") &&
           in.Uint(out.frame, "frame") && in.Uint(out.hash, "hash");
      break;
    case PacketKind::Leave:
      ok = in.U8(out.machine, "machine") && MachineInRange(out.machine, in, "machine") && in.Uint(out.frame, "frame");
      break;
  }
  // Leftover bytes are refused, so every packet is read to exactly its end.
  if (ok && in.left != 0) ok = in.Fail("packet", "bytes past its end");
  return ok;
}
