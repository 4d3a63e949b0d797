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
// A joiner's inputs go unsequenced and may be lost: each packet carries every
// input the host has not answered yet, and a joiner held up sends them again this often.
constexpr int64_t kRepeatInputsMicros = 30000;
// A watcher this many frames behind the host for this long is dropped: a
// moment's hold-up passes, a machine too slow to keep up falls ever further behind.
constexpr uint32_t kWatcherLagFrames = 600;
constexpr int64_t kWatcherLagMicros = 10000000;

bool KeyDown(const GameWindow& g, int code) {
  return code > 0 && code <= 255 && (g.players.keyState[code] & 0x80) != 0;
}

// Is machine m's input needed for frame f?
bool Needed(const OnlineState& o, int m, uint32_t f) {
  return m < static_cast<int>(o.machines.size()) && f < o.machines[m].leaveFrame;
}

bool AllThere(const OnlineState& o, uint32_t f) {
  auto it = o.inputs.find(f);
  // The host's Frames come in order: one for a later frame means this one had no input from anyone.
  if (o.watching) return (it != o.inputs.end() && it->second.complete) || (o.newestFrame != kNoFrame && o.newestFrame > f);
  // Every machine sends at the same frames for the same frames, so a frame
  // this machine sent nothing for (the first ones, or those skipped when the
  // delay grew) has no input from anyone.
  if (it == o.inputs.end() || !it->second.have[o.self]) return true;
  if (o.role == OnlineState::Joiner) return it->second.complete;
  for (size_t m = 0; m < o.machines.size(); ++m)
    if (Needed(o, static_cast<int>(m), f) && !it->second.have[m]) return false;
  return true;
}

// This machine's input for frame o.frame + o.delay, and (the host) the step and the delay.
struct OwnInput {
  uint32_t frame = 0;
  MachineInput input;
  uint16_t stepMs = 0;
  uint8_t delay = 0;
};

OwnInput ReadOwnInput(GameWindow& g) {
  OnlineState& o = g.online;
  OwnInput out;
  out.frame = o.frame + o.delay;
  ReadKeyboardState(g);
  const uint8_t bitOf[6] = {kInputLeft, kInputRight, kInputThrust, kInputFire1, kInputFire2, kInputWarp};
  MachineInput& in = out.input;
  in.have = true;
  in.players = static_cast<uint8_t>(std::min<int>(o.machines[o.self].players, kSessionPlayers));
  for (int own = 0; own < in.players; ++own) {
    uint8_t bits = 0;
    for (int k = 0; k < 6; ++k)
      if (KeyDown(g, o.localKeys[own][k])) bits |= bitOf[k];
    JoystickState st;
    if (o.localPads[own].on && g.platform->GetJoystickState(o.localPads[own].id, st))
      bits |= PadInputBits(o.localPads[own], st);
    if (o.pendingToggles & (1 << own)) bits |= kInputToggle;
    in.player[own].bits = bits;
  }
  if (o.pendingPause) in.system |= kSystemPause;
  if (o.role == OnlineState::Host) {
    // The host's frame length, measured, paces every machine's game.
    const int64_t now = g.platform->Milliseconds();
    out.stepMs = static_cast<uint16_t>(o.lastClock < 0 ? 16 : std::clamp<int64_t>(now - o.lastClock, 1, 1000));
    o.lastClock = now;
    out.delay = HostChoosesInputDelay(g);
  }
  return out;
}

MachineInput MachineInputOf(const OnlineState& o, const FrameInputs& slot, int m) {
  MachineInput in;
  if (!slot.have[m]) return in;
  in.have = true;
  in.system = slot.system[m];
  in.players = static_cast<uint8_t>(std::min<int>(o.machines[m].players, kSessionPlayers));
  for (int i = 0; i < in.players; ++i) in.player[i] = slot.player[m][i];
  return in;
}

// A joiner's inputs the host has not answered with a Frame yet, in one
// unsequenced packet: a lost one is carried again by the next.
void SendOwnInputs(GameWindow& g) {
  OnlineState& o = g.online;
  if (o.role != OnlineState::Joiner || o.watching || !o.lastTarget) return;
  uint32_t first = o.newestFrame == kNoFrame || o.newestFrame < o.startFrame ? o.startFrame : o.newestFrame + 1;
  auto it = o.inputs.lower_bound(first);
  while (it != o.inputs.end() && !it->second.have[o.self]) ++it;
  if (it == o.inputs.end() || it->first > o.lastTarget) return;
  NetPacket p;
  p.kind = PacketKind::Input;
  p.machine = o.self;
  p.frame = it->first;
  for (uint32_t f = p.frame; f <= o.lastTarget && p.runLength < kMostInputRun; ++f) {
    auto at = o.inputs.find(f);
    MachineInput& in = p.run[p.runLength++];
    if (at != o.inputs.end()) in = MachineInputOf(o, at->second, o.self);
  }
  EncodePacket(p, o.sendBuffer);
  o.net->SendUnreliable(0, o.sendBuffer);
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

// The host: a watcher far behind would hold ever more of the game in the
// network's queues; it is let go with a message instead.
void DropLaggingWatchers(GameWindow& g) {
  OnlineState& o = g.online;
  for (size_t i = 0; i < o.watchers.size();) {
    OnlineWatcher& w = o.watchers[i];
    const int64_t now = NetClockMicros();
    if (o.frame < w.frame + kWatcherLagFrames) w.behindSince = 0;
    else if (w.behindSince == 0) w.behindSince = now;
    if (w.behindSince == 0 || now - w.behindSince < kWatcherLagMicros) {
      ++i;
      continue;
    }
    std::fprintf(stderr, "zarvo_V1: the watcher %s fell too far behind and was dropped\n", w.name.c_str());
    NetPacket stop;
    stop.kind = PacketKind::Stop;
    stop.reason = "this machine fell too far behind the game to watch it";
    EncodePacket(stop, o.sendBuffer);
    o.net->Send(w.peer, o.sendBuffer);
    o.net->Drop(w.peer);
    o.watchers.erase(o.watchers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace

void StoreMachineInput(FrameInputs& slot, int m, const MachineInput& in) {
  slot.have[m] = true;
  slot.system[m] = in.system;
  for (int i = 0; i < kSessionPlayers; ++i) slot.player[m][i] = i < in.players ? in.player[i] : PlayerInput{};
}

void SendReadyFrames(GameWindow& g) {
  OnlineState& o = g.online;
  if (o.role != OnlineState::Host || !o.playing) return;
  auto it = o.sentFrame == kNoFrame ? o.inputs.begin() : o.inputs.upper_bound(o.sentFrame);
  for (; it != o.inputs.end(); ++it) {
    const uint32_t f = it->first;
    FrameInputs& slot = it->second;
    if (!slot.have[0]) {
      if (o.lastTarget && f < o.lastTarget) continue;  // a frame the host sent nothing for: nobody plays input there
      break;                                            // the host's own input for it is still to come
    }
    bool all = true;
    for (size_t m = 1; m < o.machines.size() && all; ++m)
      all = !Needed(o, static_cast<int>(m), f) || slot.have[m];
    if (!all) break;
    NetPacket p;
    p.kind = PacketKind::Frame;
    p.frame = f;
    p.stepMs = slot.stepMs;
    p.delay = slot.delay;
    p.machineCount = static_cast<uint8_t>(std::min<size_t>(o.machines.size(), kMostMachines));
    for (int m = 0; m < p.machineCount; ++m)
      if (Needed(o, m, f)) p.inputs[m] = MachineInputOf(o, slot, m);
    EncodePacket(p, o.sendBuffer);
    for (size_t m = 1; m < o.machines.size(); ++m)
      if (o.machines[m].present) o.net->Send(o.machines[m].peer, o.sendBuffer);
    for (const OnlineWatcher& w : o.watchers) o.net->Send(w.peer, o.sendBuffer);
    slot.complete = true;
    o.sentFrame = f;
  }
}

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
  if (g.online.watching || g.online.self >= g.online.machines.size()) return;  // a watcher has no players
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
    o.sentFrame = kNoFrame;
    o.stepMs = 16;
    o.figures = NetFigures{};
    o.figures.startMicros = NetClockMicros();
    o.figures.startCpuMicros = ThreadCpuMicros();
    o.figures.startBytes = o.net->BytesSent();
  }
  NetFigures& f = o.figures;
  const int64_t cpuBefore = ThreadCpuMicros();
  // The network is read once a frame, here (the event pass leaves it alone).
  PumpOnline(g, 0);
  o.pumpedThisFrame = true;
  if (!IsOnline(g)) return;
  if (!o.watching) {
    const OwnInput mine = ReadOwnInput(g);
    // After the delay shrank, the frames up to the last one sent for already have this machine's input.
    if (mine.frame > o.lastTarget) {
      o.pendingToggles = 0;
      o.pendingPause = false;
      o.lastTarget = mine.frame;
      FrameInputs& slot = o.inputs[mine.frame];
      StoreMachineInput(slot, o.self, mine.input);
      if (o.self == 0) slot.stepMs = mine.stepMs, slot.delay = mine.delay;
      if (o.role == OnlineState::Host)
        SendReadyFrames(g);
      else
        SendOwnInputs(g);
      o.net->Flush();
    }
  }
  // Time blocked waiting for inputs is idle, not work: it is left out.
  f.netCpuMicros += ThreadCpuMicros() - cpuBefore;
  int waited = 0;
  const int64_t waitFrom = AllThere(o, o.frame) ? 0 : NetClockMicros();
  int64_t repeated = waitFrom;
  while (IsOnline(g) && !AllThere(o, o.frame)) {
    PumpOnline(g, 1);
    // Held up: this joiner's unanswered inputs go again, in case they were lost.
    if (o.role == OnlineState::Joiner && NetClockMicros() - repeated > kRepeatInputsMicros) {
      repeated = NetClockMicros();
      SendOwnInputs(g);
      o.net->Flush();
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
    const uint8_t bits = in.player[m][s.localIndex[p]].bits;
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
  if (IsOnline(g) && played % kStateHashEvery == 0 && o.watching) {
    // A watcher tells the host how far it has come; nobody waits for it or checks its game.
    NetPacket p;
    p.kind = PacketKind::Watching;
    p.frame = o.frame;
    SendToAll(g, p);
  } else if (IsOnline(g) && played % kStateHashEvery == 0) {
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
  if (o.role == OnlineState::Host && IsOnline(g)) DropLaggingWatchers(g);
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
