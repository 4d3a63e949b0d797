// The lockstep frame: this machine's input goes out a few frames ahead, and a
// frame is played once every machine's input for it has come.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/online/online.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/shell.h"

namespace {

constexpr int64_t kLongestWaitMicros = 10000000;
// A wait for inputs sleeps at most this long between looks at the network's own
// timers (its resends and pings) and the host's overdue Frames.
constexpr int64_t kLongestSleepMicros = 5000;
constexpr float kTwoPi = 6.2831855f;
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

bool MouseButtonDown(int buttons, int number) { return number >= 0 && number <= 3 && (buttons >> number & 1) != 0; }

// A mouse player: its buttons (and the keys its set names) as bits, its motion
// scaled as the game steers by it. Away from the window nothing moves or presses.
PlayerInput MouseInput(GameWindow& g, int own) {
  const OnlineState& o = g.online;
  const int16_t* keys = o.localKeys[own];  // left, right, thrust, fire 1, fire 2, warp: mouse buttons 0..2
  PlayerInput in;
  in.extra = InputExtra::Mouse;
  if (!g.platform->IsForeground()) return in;
  int dx = 0, dy = 0, buttons = 0;
  g.platform->ReadMouse(dx, dy, buttons);
  if (MouseButtonDown(buttons, keys[3]) || (keys[3] > 0 && KeyDown(g, keys[3]))) in.bits |= kInputFire1;
  if (MouseButtonDown(buttons, keys[4]) || (keys[4] > 0 && KeyDown(g, keys[4]))) in.bits |= kInputFire2;
  if (MouseButtonDown(buttons, keys[2])) in.bits |= kInputThrust;
  if ((keys[5] < 4 && MouseButtonDown(buttons, keys[5])) || (keys[5] > 0 && KeyDown(g, keys[5]))) in.bits |= kInputWarp;
  in.x = static_cast<float>(dx) * o.mouseRadius;
  in.y = static_cast<float>(dy) * o.mouseRadius;
  // A packet carries up to a million each way: a wilder flick keeps its direction.
  const float most = std::max(std::fabs(in.x), std::fabs(in.y));
  if (most > 1e6f) in.x = in.x / most * 1e6f, in.y = in.y / most * 1e6f;
  return in;
}

}  // namespace

PlayerInput LocalPlayerInput(GameWindow& g, int own) {
  OnlineState& o = g.online;
  if (o.names.on) return o.names.own[own];  // the letters typed so far
  if (o.localMouse[own]) return MouseInput(g, own);
  PlayerInput in;
  const uint8_t bitOf[6] = {kInputLeft, kInputRight, kInputThrust, kInputFire1, kInputFire2, kInputWarp};
  for (int k = 0; k < 6; ++k)
    if (KeyDown(g, o.localKeys[own][k])) in.bits |= bitOf[k];
  JoystickState st;
  if (o.localPads[own].on && g.platform->GetJoystickState(o.localPads[own].id, st)) {
    const PlayerInput pad = PadInput(o.localPads[own], st);
    in.bits |= pad.bits;
    in.extra = pad.extra, in.x = pad.x, in.y = pad.y;
  }
  return in;
}

namespace {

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
  MachineInput& in = out.input;
  in.have = true;
  in.players = static_cast<uint8_t>(std::min<int>(o.machines[o.self].players, kSessionPlayers));
  for (int own = 0; own < in.players; ++own) {
    in.player[own] = LocalPlayerInput(g, own);
    if (o.pendingToggles & (1 << own)) in.player[own].bits |= kInputToggle;
  }
  if (o.pendingPause) in.system |= kSystemPause;
  if (o.pendingEndGame && o.role == OnlineState::Host) in.system |= kSystemEndGame;
  if (o.names.on) in.system |= kSystemNames | o.names.entersHere * kSystemEntersTable;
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

// A joiner: the first frame whose Frame has not come. A frame this machine
// sent no input for has none (every machine sends for the same frames), and
// none can come past its own newest input.
uint32_t FirstFrameLacking(OnlineState& o) {
  uint32_t f = std::max({o.needFrame, o.frame, o.startFrame});
  for (; f <= o.lastTarget; ++f) {  // at most the input delay's frames
    auto it = o.inputs.find(f);
    if (it != o.inputs.end() && it->second.have[o.self] && !it->second.complete) break;
  }
  return o.needFrame = f;
}

// A joiner's inputs the host has not answered with a Frame yet, in one
// unsequenced packet: a lost one is carried again by the next. It also says
// which Frame it lacks first, so the host stops repeating those before.
void SendOwnInputs(GameWindow& g) {
  OnlineState& o = g.online;
  if (o.role != OnlineState::Joiner || o.watching || !o.lastTarget) return;
  uint32_t first = o.newestFrame == kNoFrame || o.newestFrame < o.startFrame ? o.startFrame : o.newestFrame + 1;
  auto it = o.inputs.lower_bound(first);
  while (it != o.inputs.end() && !it->second.have[o.self]) ++it;
  if (it == o.inputs.end() || it->first > o.lastTarget) return;
  NetPacket& p = o.framePacket;  // a large struct: reused, not built anew each frame
  p.kind = PacketKind::Input;
  p.machine = o.self;
  p.frame = it->first;
  p.need = FirstFrameLacking(o);
  p.runLength = 0;
  for (uint32_t f = p.frame; f <= o.lastTarget && p.runLength < kMostInputRun; ++f) {
    auto at = o.inputs.find(f);
    MachineInput& in = p.run[p.runLength++];
    in = at != o.inputs.end() ? MachineInputOf(o, at->second, o.self) : MachineInput{};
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

// The host's menu ended the game at this frame.
bool EndGameAsked(const OnlineState& o, const FrameInputs& in) {
  return Needed(o, 0, o.frame) && in.have[0] && (in.system[0] & kSystemEndGame);
}

// As the menu's "Game Over" ends a game on one machine: the scores are saved
// and the names typed once the countdown runs out.
void EndTheGame(GameWindow& g) {
  ShellState& s = g.shell;
  if (!s.gameRunning || s.gameOverCountdown >= 0) return;
  s.gameOverCountdown = 100;  // game ms until the game ends
  PlaySound(g, 8, g.area.playCentreX);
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

// The host's Frames go to each joiner unsequenced, so that a lost one holds
// up nothing behind it: each packet carries the frames new since the last
// and those of the two packets before (a lost packet is made good a frame
// later), and once a joiner's answer is overdue, every frame from the first it lacks.

// The first kept Frame at or after frame, searching from `from` on.
std::deque<SentFrame>::iterator SentFrameFrom(std::deque<SentFrame>& sent, std::deque<SentFrame>::iterator from,
                                              uint32_t frame) {
  return std::lower_bound(from, sent.end(), frame, [](const SentFrame& s, uint32_t f) { return s.frame < f; });
}

// fresh: the frames from newFrom on just went out for the first time. False when nothing went.
bool SendFramesTo(GameWindow& g, OnlineMachine& m, bool fresh, uint32_t newFrom, int64_t now) {
  OnlineState& o = g.online;
  if (o.sentFrames.empty() || o.sentFrame == kNoFrame) return false;
  const uint32_t lacking = std::max(m.need, o.sentFrames.front().frame);
  if (lacking > o.sentFrame) return false;  // it has them all
  auto at = SentFrameFrom(o.sentFrames, o.sentFrames.begin(), lacking);
  const bool overdue = now - std::max(at->sentAt, m.repairedAt) > o.resendMicros;
  if (!fresh && !overdue) return false;
  uint32_t first = lacking;
  if (overdue)
    m.repairedAt = now;
  else
    first = std::max(first, std::min({newFrom, m.recentFrom[0], m.recentFrom[1]}));
  if (fresh) m.recentFrom[1] = m.recentFrom[0], m.recentFrom[0] = newFrom;
  NetPacket& p = o.framePacket;
  p.kind = PacketKind::Frame;
  p.machineCount = static_cast<uint8_t>(std::min<size_t>(o.machines.size(), kMostMachines));
  at = SentFrameFrom(o.sentFrames, at, first);
  // More frames than a packet holds (many completed at once) go in several;
  // the kept frames bound how many.
  for (uint32_t f = first; f <= o.sentFrame && at != o.sentFrames.end();) {
    p.frame = f;
    p.frameCount = 0;
    for (; f <= o.sentFrame && p.frameCount < kMostFrameRun; ++f) {
      FrameEntry& e = p.frames[p.frameCount++];
      if (at != o.sentFrames.end() && at->frame == f)
        e = (at++)->entry;
      else
        e.sent = false;
    }
    EncodePacket(p, o.sendBuffer);
    o.net->SendUnreliable(m.peer, o.sendBuffer);
  }
  return true;
}

// Every joiner's overdue Frames go again; false when none went.
bool RepairFrames(GameWindow& g) {
  OnlineState& o = g.online;
  if (o.role != OnlineState::Host || !o.playing) return false;
  const int64_t now = NetClockMicros();
  bool sent = false;
  for (size_t m = 1; m < o.machines.size(); ++m)
    if (o.machines[m].present && SendFramesTo(g, o.machines[m], false, 0, now)) sent = true;
  return sent;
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
  const int64_t now = NetClockMicros();
  bool fresh = false;
  uint32_t newFrom = 0;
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
    SentFrame& sent = o.sentFrames.emplace_back();
    sent.frame = f;
    sent.sentAt = now;
    FrameEntry& e = sent.entry;
    e.sent = true;
    e.stepMs = slot.stepMs;
    e.delay = slot.delay;
    const int machines = static_cast<int>(std::min<size_t>(o.machines.size(), kMostMachines));
    for (int m = 0; m < machines; ++m)
      if (Needed(o, m, f)) e.inputs[m] = MachineInputOf(o, slot, m);
    // Watchers hold nobody up: theirs go reliably, in order, a frame a packet.
    if (!o.watchers.empty()) {
      NetPacket& p = o.framePacket;
      p.kind = PacketKind::Frame;
      p.frame = f;
      p.machineCount = static_cast<uint8_t>(machines);
      p.frameCount = 1;
      p.frames[0] = e;
      EncodePacket(p, o.sendBuffer);
      for (const OnlineWatcher& w : o.watchers) o.net->Send(w.peer, o.sendBuffer);
    }
    slot.complete = true;
    o.sentFrame = f;
    if (!fresh) newFrom = f;
    fresh = true;
  }
  uint32_t kept = o.sentFrame == kNoFrame ? 0 : o.sentFrame + 1;  // the oldest frame a joiner still lacks
  for (size_t m = 1; m < o.machines.size(); ++m) {
    OnlineMachine& machine = o.machines[m];
    if (!machine.present) continue;
    if (fresh) SendFramesTo(g, machine, true, newFrom, now);
    kept = std::min(kept, machine.need);
  }
  if (!fresh) RepairFrames(g);
  // A joiner needs at most the delay's frames back (it sends its input that
  // far ahead); the bound only guards against a stuck one.
  while (!o.sentFrames.empty() && (o.sentFrames.front().frame < kept || o.sentFrames.size() > 4 * kMostFrameRun))
    o.sentFrames.pop_front();
}

void HandOverUnansweredFrames(GameWindow& g) {
  OnlineState& o = g.online;
  if (o.role != OnlineState::Host || o.sentFrames.empty() || !o.net) return;
  NetPacket& p = o.framePacket;
  p.kind = PacketKind::Frame;
  p.machineCount = static_cast<uint8_t>(std::min<size_t>(o.machines.size(), kMostMachines));
  for (size_t m = 1; m < o.machines.size(); ++m) {
    const OnlineMachine& machine = o.machines[m];
    if (!machine.present) continue;
    auto at = SentFrameFrom(o.sentFrames, o.sentFrames.begin(), machine.need);
    for (; at != o.sentFrames.end(); ++at) {  // a packet a frame: few are left, and nothing is repeated
      p.frame = at->frame;
      p.frameCount = 1;
      p.frames[0] = at->entry;
      EncodePacket(p, o.sendBuffer);
      o.net->Send(machine.peer, o.sendBuffer);
    }
  }
  o.sentFrames.clear();
  o.net->Flush();
}

void NotePauseKey(GameWindow& g) { g.online.pendingPause = true; }

void NoteEndGame(GameWindow& g) {
  if (g.online.role == OnlineState::Host && g.online.playing) g.online.pendingEndGame = true;
}

const FrameInputs& FrameInputsNow(const GameWindow& g) { return InputsOfFrame(g.online); }

bool MachineInFrame(const OnlineState& o, int m) { return Needed(o, m, o.frame); }

void ApplyPausedFrameInputs(GameWindow& g) {
  OnlineState& o = g.online;
  TakeLeavers(g);
  const FrameInputs& in = InputsOfFrame(o);
  if (PauseAsked(o, in)) g.shell.playerPaused = 0;
  // Ending the game ends the pause too, on every machine alike.
  if (EndGameAsked(o, in) && g.shell.gameOverCountdown < 0) {
    g.shell.playerPaused = 0;
    EndTheGame(g);
  }
}

uint8_t PadInputBits(const LocalPad& pad, const JoystickState& st) { return PadInput(pad, st).bits; }

PlayerInput PadInput(const LocalPad& pad, const JoystickState& st) {
  // A mask of no buttons is no binding (it would read as always down).
  const auto down = [&](int32_t mask) { return mask > 0 && (static_cast<int32_t>(st.buttons) & mask) == mask; };
  PlayerInput in;
  if (down(pad.fire1)) in.bits |= kInputFire1;
  if (down(pad.fire2)) in.bits |= kInputFire2;
  if (down(pad.warp)) in.bits |= kInputWarp;
  if (!pad.gamepadMode) {
    // The ship faces the stick, also inside the dead zone; a stick without
    // thrust buttons thrusts by how far it is pushed.
    const float dx = static_cast<float>(st.axis[0]) - static_cast<float>(pad.centreX);
    const float dy = static_cast<float>(st.axis[1]) - static_cast<float>(pad.centreY);
    in.x = HeadingOf(dx, dy);
    if (pad.thrust > 0) {
      in.extra = InputExtra::Stick;
      if (down(pad.thrust)) in.bits |= kInputThrust;
    } else {
      in.extra = InputExtra::StickThrust;
      const float d = std::min(std::sqrt(dx * dx + dy * dy), pad.usableDeflection);
      if (d > static_cast<float>(pad.deadZone)) in.bits |= kInputThrust;
      in.y = std::clamp(d / pad.usableDeflection, 0.0f, 1.0f);
    }
    return in;
  }
  // Sideways past the dead zone turns, one way at a time; thrust by button.
  const int64_t x = st.axis[0];
  if (x > int64_t{pad.centreX} + pad.deadZone)
    in.bits |= kInputRight;
  else if (x < int64_t{pad.centreX} - pad.deadZone)
    in.bits |= kInputLeft;
  if (down(pad.thrust)) in.bits |= kInputThrust;
  return in;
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
    o.sentFrames.clear();
    for (OnlineMachine& m : o.machines) m.need = o.startFrame, m.repairedAt = 0, m.recentFrom[0] = m.recentFrom[1] = kNoFrame;
    o.stepMs = 16;
    o.figures = NetFigures{};
    o.figures.timed = g.options.frames > 0;
    o.figures.startMicros = NetClockMicros();
    if (o.figures.timed) {
      o.figures.readingNanos = ThreadCpuReadingNanos();
      o.figures.startCpuNanos = ThreadCpuNanos();
    }
    o.figures.startBytes = o.net->BytesSent();
  }
  NetFigures& f = o.figures;
  const auto cpuNow = [&f] { return f.timed ? ThreadCpuNanos() : 0; };
  const int64_t cpuBefore = cpuNow();
  // The network is read once a frame, here (the event pass leaves it alone).
  // What it brought is answered below, with this machine's own input: one
  // datagram a frame to each peer.
  PumpOnline(g, 0, o.watching);
  o.pumpedThisFrame = true;
  if (!IsOnline(g)) return;
  if (!o.watching) {
    const OwnInput mine = ReadOwnInput(g);
    // After the delay shrank, the frames up to the last one sent for already have this machine's input.
    if (mine.frame > o.lastTarget) {
      o.pendingToggles = 0;
      o.pendingPause = false;
      o.pendingEndGame = false;
      o.lastTarget = mine.frame;
      FrameInputs& slot = o.inputs[mine.frame];
      StoreMachineInput(slot, o.self, mine.input);
      if (o.self == 0) slot.stepMs = mine.stepMs, slot.delay = mine.delay;
      SendOwnInputs(g);
    }
    SendReadyFrames(g);
    o.net->Flush();
  }
  // A wait for late inputs is counted apart (the CPU clock is read again only
  // when there is one: each reading is a system call).
  int64_t cpuFrom = cpuBefore;
  const int64_t waitFrom = AllThere(o, o.frame) ? 0 : NetClockMicros();
  if (waitFrom) {
    cpuFrom = cpuNow();
    f.netCpuNanos += cpuFrom - cpuBefore;
    ++f.netSpans;
  }
  int64_t repeated = waitFrom;
  while (IsOnline(g) && !AllThere(o, o.frame)) {
    // Asleep until a packet comes or something falls due: the next repeat of
    // this joiner's inputs, or (the host) a look at overdue Frames.
    const int64_t now = NetClockMicros();
    int64_t sleep = kLongestSleepMicros;
    if (o.role == OnlineState::Joiner) sleep = std::min(sleep, repeated + kRepeatInputsMicros - now);
    PumpOnline(g, static_cast<int>(std::clamp<int64_t>((sleep + 999) / 1000, 1, kLongestSleepMicros / 1000)));
    // Held up: this joiner's unanswered inputs go again, in case they were lost;
    // the host's Frames a joiner has not answered for too long go again.
    if (o.role == OnlineState::Joiner && NetClockMicros() - repeated >= kRepeatInputsMicros) {
      repeated = NetClockMicros();
      SendOwnInputs(g);
      o.net->Flush();
    }
    if (RepairFrames(g)) o.net->Flush();
    if (o.role == OnlineState::Joiner && o.hostGone && !AllThere(o, o.frame)) {
      CloseOnlineSession(g, "the host left the session");
      break;
    }
    if (NetClockMicros() - waitFrom > kLongestWaitMicros) {
      CloseOnlineSession(g, "no input came for ten seconds at frame " + std::to_string(o.frame - o.startFrame));
      break;
    }
  }
  if (waitFrom) {
    const int64_t cpuAfterWait = cpuNow();
    f.waitCpuNanos += cpuAfterWait - cpuFrom;
    ++f.waitSpans;
    cpuFrom = cpuAfterWait;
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
  f.netCpuNanos += cpuNow() - cpuFrom;
  ++f.netSpans;
}

void ApplyFrameInputs(GameWindow& g) {
  OnlineState& o = g.online;
  const SessionSettings& s = o.settings;
  const FrameInputs& in = InputsOfFrame(o);
  TakeLeavers(g);
  // The pause starts after this frame, on every machine alike.
  if (PauseAsked(o, in)) g.shell.playerPaused = -1;
  if (EndGameAsked(o, in)) EndTheGame(g);
  for (int p = 0; p < kSessionPlayers; ++p) {
    const int m = s.owner[p];
    if (m < 0) continue;
    Player& pl = g.players.players[p];
    if (!Needed(o, m, o.frame)) continue;
    const PlayerInput& input = in.player[m][s.localIndex[p]];
    const uint8_t bits = input.bits;
    if (bits & kInputToggle) TogglePlayer(g, p);
    if (!pl.joined) continue;
    pl.headingFromInput = 0;
    if (!pl.alive) {
      pl.thrusting = 0;
      continue;
    }
    const bool mouse = input.extra == InputExtra::Mouse;
    const bool stick = input.extra == InputExtra::Stick || input.extra == InputExtra::StickThrust;
    if (stick) {
      // The ship faces the stick before it fires, as a stick played here does.
      pl.prevHeading = pl.heading;
      pl.heading = input.x;
      pl.headingFromInput = -1;
    }
    if (bits & kInputFire1) RequestFire(g, p, 0);
    if (bits & kInputFire2) RequestFire(g, p, 1);
    if (bits & kInputWarp) RequestWarpJump(g, p);
    pl.turningRight = (bits & kInputRight) ? -1 : 0;
    pl.turningLeft = (bits & kInputLeft) ? -1 : 0;
    pl.thrusting = (bits & kInputThrust) ? -1 : 0;
    if (input.extra == InputExtra::StickThrust && pl.thrusting) {
      // The push sets the thrust, against the thrust this player had at its first push.
      float& full = o.stickFullThrust[p];
      if (full == 0) full = pl.thrust;
      pl.thrust = input.y * full * ThrustItemFactor(g, p);
    }
    if (mouse) {
      // Steer towards the aim dot moved by the mouse: no motion keeps the heading.
      pl.prevHeading = pl.heading;
      const float h = HeadingOf((pl.aimX - pl.x) + input.x, (pl.aimY - pl.y) + input.y);
      pl.heading = h < 0 ? h + kTwoPi : h;
      pl.headingFromInput = -1;
    }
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
    NetFigures& f = o.figures;
    const int64_t cpuBefore = f.timed ? ThreadCpuNanos() : 0;
    const uint64_t h = GameStateHash(g);
    if (f.timed) f.netCpuNanos += ThreadCpuNanos() - cpuBefore, ++f.netSpans;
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
