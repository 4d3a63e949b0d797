// The lockstep frame: this machine's input goes out a few frames ahead, and a
// frame is played once every machine's input for it has come.
#include <algorithm>
#include <cstdio>

#include "game/online/online.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/shell.h"

namespace {

constexpr int kLongestWaitMs = 10000;
constexpr int64_t kNudgeEveryMicros = 100000;  // polls of 1 ms: no input for this long, though nobody left: the session ends

bool KeyDown(const GameWindow& g, int code) {
  return code > 0 && code <= 255 && (g.players.keyState[code] & 0x80) != 0;
}

// Is machine m's input needed for frame f?
bool Needed(const OnlineState& o, int m, uint32_t f) {
  return m < static_cast<int>(o.machines.size()) && f < o.machines[m].leaveFrame;
}

bool AllThere(const OnlineState& o, uint32_t f) {
  // Every machine sends at the same frames for the same frames, so a frame
  // this machine sent nothing for (the first ones, or those skipped when the
  // delay grew) has no input from anyone.
  auto it = o.inputs.find(f);
  if (it == o.inputs.end() || !it->second.have[o.self]) return true;
  for (size_t m = 0; m < o.machines.size(); ++m)
    if (Needed(o, static_cast<int>(m), f) && (it == o.inputs.end() || !it->second.have[m])) return false;
  return true;
}

// This machine's input for frame f once more, as it went the first time.
NetPacket OwnInputAgain(const OnlineState& o, uint32_t f, const FrameInputs& in) {
  NetPacket p;
  p.kind = PacketKind::Input;
  p.machine = o.self;
  p.frame = f;
  p.system = in.system[o.self];
  std::copy(in.bits[o.self], in.bits[o.self] + kSessionPlayers, p.playerBits);
  if (o.self == 0) p.stepMs = in.stepMs, p.delay = in.delay;
  return p;
}

NetPacket OwnInput(GameWindow& g) {
  OnlineState& o = g.online;
  NetPacket p;
  p.kind = PacketKind::Input;
  p.machine = o.self;
  p.frame = o.frame + o.delay;
  ReadKeyboardState(g);
  const uint8_t bitOf[6] = {kInputLeft, kInputRight, kInputThrust, kInputFire1, kInputFire2, kInputWarp};
  for (int own = 0; own < kSessionPlayers; ++own) {
    uint8_t bits = 0;
    for (int k = 0; k < 6; ++k)
      if (KeyDown(g, o.localKeys[own][k])) bits |= bitOf[k];
    JoystickState st;
    if (o.localPads[own].on && g.platform->GetJoystickState(o.localPads[own].id, st))
      bits |= PadInputBits(o.localPads[own], st);
    if (o.pendingToggles & (1 << own)) bits |= kInputToggle;
    p.playerBits[own] = bits;
  }
  if (o.pendingPause) p.system |= kSystemPause;
  if (o.role == OnlineState::Host) {
    // The host's frame length, measured, paces every machine's game.
    const int64_t now = g.platform->Milliseconds();
    p.stepMs = static_cast<uint16_t>(o.lastClock < 0 ? 16 : std::clamp<int64_t>(now - o.lastClock, 1, 1000));
    o.lastClock = now;
    p.delay = HostChoosesInputDelay(g);
  }
  return p;
}

// Did a machine press its pause key for this frame? Then every machine pauses, or goes on, here.
bool PauseAsked(const OnlineState& o, const FrameInputs& in) {
  for (size_t m = 0; m < o.machines.size(); ++m)
    if (Needed(o, static_cast<int>(m), o.frame) && in.have[m] && (in.system[m] & kSystemPause)) return true;
  return false;
}

const FrameInputs& InputsOfFrame(const OnlineState& o) {
  static const FrameInputs none;
  auto it = o.inputs.find(o.frame);
  return it != o.inputs.end() ? it->second : none;
}

// A machine that left takes its players with it, as their function keys would.
void TakeLeavers(GameWindow& g) {
  const OnlineState& o = g.online;
  for (int p = 0; p < kSessionPlayers; ++p) {
    const int m = o.settings.owner[p];
    if (m >= 0 && o.frame == o.machines[m].leaveFrame && g.players.players[p].joined) TogglePlayer(g, p);
  }
}

}  // namespace

void NotePauseKey(GameWindow& g) { g.online.pendingPause = true; }

void ApplyPausedFrameInputs(GameWindow& g) {
  OnlineState& o = g.online;
  TakeLeavers(g);
  if (PauseAsked(o, InputsOfFrame(o))) g.shell.playerPaused = 0;
}

uint8_t PadInputBits(const LocalPad& pad, const JoystickState& st) {
  // A mask of no buttons is no binding (it would read as always down).
  const auto down = [&](int32_t mask) { return mask > 0 && (static_cast<int32_t>(st.buttons) & mask) == mask; };
  const int64_t x = st.axis[0], y = st.axis[1];
  uint8_t bits = 0;
  // Sideways past the dead zone turns, in either stick mode: online the ship
  // turns as a keyboard player's does instead of facing the stick.
  if (x > int64_t{pad.centreX} + pad.deadZone)
    bits |= kInputRight;
  else if (x < int64_t{pad.centreX} - pad.deadZone)
    bits |= kInputLeft;
  if (pad.gamepadMode || pad.thrust > 0) {
    if (down(pad.thrust)) bits |= kInputThrust;
  } else if (y < int64_t{pad.centreY} - pad.deadZone) {
    bits |= kInputThrust;  // a stick without thrust buttons thrusts when pushed forward
  }
  if (down(pad.fire1)) bits |= kInputFire1;
  if (down(pad.fire2)) bits |= kInputFire2;
  if (down(pad.warp)) bits |= kInputWarp;
  return bits;
}

void NoteLocalToggle(GameWindow& g, int ownPlayer) {
  if (ownPlayer >= 0 && ownPlayer < g.online.machines[g.online.self].players)
    g.online.pendingToggles = static_cast<uint8_t>(g.online.pendingToggles | 1 << ownPlayer);
}

void ExchangeFrameInputs(GameWindow& g) {
  OnlineState& o = g.online;
  if (!o.playing || !IsOnline(g)) return;
  if (o.frame == o.startFrame) {
    g.platform->MarkGameStart();
    o.delay = o.settings.inputDelay;
    o.plannedDelay = 0;
    o.lastTarget = 0;
    o.stepMs = 16;
    o.figures = NetFigures{};
    o.figures.startMicros = NetClockMicros();
    o.figures.startCpuMicros = ThreadCpuMicros();
    o.figures.startBytes = o.net->BytesSent();
  }
  NetFigures& f = o.figures;
  const int64_t cpuBefore = ThreadCpuMicros();
  NetPacket mine = OwnInput(g);
  // After the delay shrank, the frames up to the last one sent for already have this machine's input.
  if (mine.frame > o.lastTarget) {
    o.pendingToggles = 0;
    o.pendingPause = false;
    o.lastTarget = mine.frame;
    FrameInputs& slot = o.inputs[mine.frame];
    slot.have[o.self] = true;
    slot.system[o.self] = mine.system;
    std::copy(mine.playerBits, mine.playerBits + kSessionPlayers, slot.bits[o.self]);
    if (o.self == 0) slot.stepMs = mine.stepMs, slot.delay = mine.delay;
    SendToAll(g, mine);
  }
  // Time blocked waiting for inputs is idle, not work: it is left out.
  f.netCpuMicros += ThreadCpuMicros() - cpuBefore;
  int waited = 0;
  const int64_t waitFrom = AllThere(o, o.frame) ? 0 : NetClockMicros();
  int64_t nudged = waitFrom;
  while (IsOnline(g) && !AllThere(o, o.frame)) {
    PumpOnline(g, 1);
    // A long wait sends this machine's last input again: after a dead spell
    // on the line it gets answered at once, so the line counts as alive again
    // long before the network's own resending would try.
    if (o.lastTarget && NetClockMicros() - nudged > kNudgeEveryMicros) {
      nudged = NetClockMicros();
      auto own = o.inputs.find(o.lastTarget);
      if (own != o.inputs.end()) SendToAll(g, OwnInputAgain(o, own->first, own->second));
    }
    if (o.role == OnlineState::Joiner && o.hostGone && !AllThere(o, o.frame)) {
      CloseOnlineSession(g, "the host left the session");
      break;
    }
    if (++waited > kLongestWaitMs) {
      CloseOnlineSession(g, "no input came for ten seconds at frame " + std::to_string(o.frame - o.startFrame));
      break;
    }
  }
  const int64_t cpuAfterWait = ThreadCpuMicros();
  PumpOnline(g, 0);
  if (waitFrom) {
    const int64_t waitedMicros = NetClockMicros() - waitFrom;
    f.longestWaitMicros = std::max(f.longestWaitMicros, waitedMicros);
    if (waitedMicros > 250000) ++f.longWaits;
  }
  auto it = o.inputs.find(o.frame);
  // A frame without the host's input (none was sent for it) keeps the last step and delay.
  if (it != o.inputs.end() && it->second.have[0]) {
    if (it->second.stepMs > 0) o.stepMs = it->second.stepMs;
    if (it->second.delay > 0) o.delay = it->second.delay;
  }
  f.shortestDelay = std::min(f.shortestDelay, o.delay);
  f.longestDelay = std::max(f.longestDelay, o.delay);
  f.netCpuMicros += ThreadCpuMicros() - cpuAfterWait;
}

void ApplyFrameInputs(GameWindow& g) {
  OnlineState& o = g.online;
  const SessionSettings& s = o.settings;
  const FrameInputs& in = InputsOfFrame(o);
  TakeLeavers(g);
  // The pause starts after this frame, on every machine alike.
  if (PauseAsked(o, in)) g.shell.playerPaused = -1;
  for (int p = 0; p < kSessionPlayers; ++p) {
    const int m = s.owner[p];
    if (m < 0) continue;
    Player& pl = g.players.players[p];
    if (!Needed(o, m, o.frame)) continue;
    const uint8_t bits = in.bits[m][s.localIndex[p]];
    if (bits & kInputToggle) TogglePlayer(g, p);
    if (!pl.joined) continue;
    if (!pl.alive) {
      pl.thrusting = 0;
      continue;
    }
    if (bits & kInputFire1) RequestFire(g, p, 0);
    if (bits & kInputFire2) RequestFire(g, p, 1);
    if (bits & kInputWarp) RequestWarpJump(g, p);
    pl.turningRight = (bits & kInputRight) ? -1 : 0;
    pl.turningLeft = (bits & kInputLeft) ? -1 : 0;
    pl.thrusting = (bits & kInputThrust) ? -1 : 0;
  }
}

void AfterOnlineFrame(GameWindow& g) {
  OnlineState& o = g.online;
  if (!o.playing) return;
  const uint32_t played = o.frame - o.startFrame + 1;
  if (IsOnline(g) && played % kStateHashEvery == 0) {
    const int64_t cpuBefore = ThreadCpuMicros();
    const uint64_t h = GameStateHash(g);
    o.figures.netCpuMicros += ThreadCpuMicros() - cpuBefore;
    if (o.role == OnlineState::Joiner) {
      NetPacket p;
      p.kind = PacketKind::StateHash;
      p.machine = o.self;
      p.frame = o.frame;
      p.hash = h;
      SendToAll(g, p);
    } else {
      o.hashes[0][o.frame] = h;
    }
  }
  if (o.role == OnlineState::Host) {
    // Each joiner's hashes against the host's own, as they come.
    for (size_t m = 1; m < o.machines.size(); ++m)
      for (auto it = o.hashes[m].begin(); it != o.hashes[m].end();) {
        auto own = o.hashes[0].find(it->first);
        if (own == o.hashes[0].end()) break;
        if (own->second != it->second) {
          CloseOnlineSession(g, "the game went out of step with " + o.machines[m].name + " at frame " +
                                    std::to_string(it->first - o.startFrame + 1));
          return;
        }
        it = o.hashes[m].erase(it);
      }
  }
  ++o.frame;
  o.inputs.erase(o.inputs.begin(), o.inputs.lower_bound(o.frame));
  if (g.options.frames > 0 && played >= static_cast<uint64_t>(g.options.frames)) {
    ReportOnlineFigures(g, played);
    std::fprintf(stderr, "zarvo_V1: ended after %u game frames (--frames)\n", played);
    ShutDown(g);
  }
}
