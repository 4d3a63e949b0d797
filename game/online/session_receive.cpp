// What arrives from the network: joins, inputs, hashes, leaves and the end.
#include <cstdio>

#include "game/online/online.h"
#include "game/shell/recording_session.h"

namespace {

// StoreInputs skips any input frame past o.frame plus this, while StoreFrame stops reading the run
// there; for example, at o.frame 5000, frame 6001 is past it.
constexpr uint32_t kFramesAhead = 1000;  // an input further ahead than this is garbage

// The loop starts at 1 because entry 0 is never a remote peer: on the host it is this machine
// itself. Only present machines match, so a gone machine's peer gives -1.
int MachineOfPeer(const OnlineState& o, int peer) {
  for (size_t m = 1; m < o.machines.size(); ++m)
    if (o.machines[m].present && o.machines[m].peer == peer) return static_cast<int>(m);
  return -1;
}

// The index is only good until WatcherGone erases an earlier watcher and shifts the rest down.
int WatcherOfPeer(const OnlineState& o, int peer) {
  for (size_t i = 0; i < o.watchers.size(); ++i)
    if (o.watchers[i].peer == peer) return static_cast<int>(i);
  return -1;
}

// The packet is encoded into the shared sendBuffer, overwriting whatever SendToAll last put there.
void SendTo(GameWindow& g, int peer, const NetPacket& p) {
  EncodePacket(p, g.online.sendBuffer);
  g.online.net->Send(peer, g.online.sendBuffer);
}

// Every entry goes out in order, gone ones included, so a joiner rebuilding its list keeps the
// positions that Welcome and Leave packets use as machine numbers.
void SendLobby(GameWindow& g) {
  NetPacket lobby;
  lobby.kind = PacketKind::Lobby;
  for (const OnlineMachine& m : g.online.machines) lobby.machines.push_back({m.name, m.players});
  SendToAll(g, lobby);
}

// The Refuse packet is sent while the peer is still connected, and only then is the peer dropped.
void Refuse(GameWindow& g, int peer, const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "zarvo_V1: %s was refused: %s\n", name.c_str(), reason.c_str());
  NetPacket no;
  no.kind = PacketKind::Refuse;
  no.reason = reason;
  SendTo(g, peer, no);
  g.online.net->Drop(peer);
}

// Only present machines count, so players of a machine that left free their places.
int PlayersInSession(const OnlineState& o) {
  int n = 0;
  for (const OnlineMachine& m : o.machines)
    if (m.present) n += m.players;
  return n;
}

// The checks run in order and the first reason found is the one the joiner is told. Because
// o.machines keeps gone entries, a machine that left still counts against kMostMachines.
void TakeHello(GameWindow& g, int peer, const NetPacket& p) {
  OnlineState& o = g.online;
  if (MachineOfPeer(o, peer) >= 0 || WatcherOfPeer(o, peer) >= 0) return Refuse(g, peer, p.machineName, "it said hello twice");
  std::string why;
  if (p.build != ProgramIdentity())
    why = "the host runs another build of the game (" + ProgramIdentity() + ", the joiner " + p.build + ")";
  if (why.empty()) why = CompareDataFiles(SessionDataFiles(g.programFolder), p.dataFiles);
  if (why.empty() && o.playing) why = "a game is running; join when it has ended";
  if (why.empty() && p.players == 0 && o.watchers.size() >= kMostWatchers) why = "the session has no room for more watchers";
  if (why.empty() && PlayersInSession(o) + p.players > kSessionPlayers) why = "the session has no room for more players";
  if (why.empty() && p.players > 0 && o.machines.size() >= kMostMachines) why = "the session has no room for more machines";
  if (!why.empty()) return Refuse(g, peer, p.machineName, why);
  if (p.players == 0) {
    // A watcher: no machine number, no players; it gets the lobby, the starts and every Frame.
    o.watchers.push_back({p.machineName, peer, o.frame});
    NetPacket welcome;
    welcome.kind = PacketKind::Welcome;
    welcome.machine = kWatcherMachine;
    SendTo(g, peer, welcome);
    std::fprintf(stderr, "zarvo_V1: %s is watching\n", p.machineName.c_str());
    return SendLobby(g);
  }
  // Machine numbers are given in the order machines joined; a gone one's number stays free.
  OnlineMachine m;
  m.name = p.machineName;
  m.players = p.players;
  m.peer = peer;
  m.present = true;
  o.machines.push_back(m);
  NetPacket welcome;
  welcome.kind = PacketKind::Welcome;
  welcome.machine = static_cast<uint8_t>(o.machines.size() - 1);
  SendTo(g, peer, welcome);
  std::fprintf(stderr, "zarvo_V1: %s joined\n", m.name.c_str());
  // The lobby goes out after the Welcome, so the joiner has its machine number before the list
  // arrives.
  SendLobby(g);
}

// The host: a joiner's run of inputs. Runs overlap and may come twice or out
// of order; frames already played or sent out are left as they are.
void StoreInputs(GameWindow& g, int m, const NetPacket& p) {
  OnlineState& o = g.online;
  if (!o.playing) return;  // from a game that has ended
  OnlineMachine& machine = o.machines[m];
  for (size_t i = 0; i < p.runLength; ++i) {
    const uint32_t f = p.frame + static_cast<uint32_t>(i);
    // An input is skipped if it is empty, belongs to a frame already played or before this game,
    // lies too far ahead, or comes at or after the machine's leave frame.
    if (!p.run[i].have || f < o.frame || f < o.startFrame || f > o.frame + kFramesAhead || f >= machine.leaveFrame) continue;
    // Frames already sent out in a Frame packet are fixed for every machine, so a late input
    // cannot change them.
    if (o.sentFrame != kNoFrame && f <= o.sentFrame) continue;
    FrameInputs& slot = o.inputs[f];
    // The first input stored for a frame wins; a repeat of it is ignored.
    if (slot.have[m]) continue;
    StoreMachineInput(slot, m, p.run[i]);
    // lastInputFrame holds the highest frame stored, which MachineGone uses to choose the leave
    // frame.
    if (!machine.sentInput || f > machine.lastInputFrame) machine.lastInputFrame = f;
    machine.sentInput = true;
  }
  // It cannot lack less than what was sent; runs come out of order, so the newest word counts.
  const uint32_t sentTo = o.sentFrame == kNoFrame ? o.startFrame : o.sentFrame + 1;
  // For example, with sentFrame 99, sentTo is 100: a packet with need 120 raises need to at most
  // 100, and a stale one with need 90 cannot lower it.
  machine.need = std::max(machine.need, std::min(p.need, sentTo));
}

// A joiner or watcher: the host's Frame, every machine's input for a run of
// frames. Runs overlap and come out of order: a frame is taken once.
void StoreFrame(GameWindow& g, const NetPacket& p) {
  OnlineState& o = g.online;
  // A Start that has been received but not yet begun lets frames be buffered before
  // BeginOnlineGame runs.
  if (!o.playing && !o.startReceived) return;  // from a game that has ended
  for (uint32_t i = 0; i < p.frameCount; ++i) {
    const FrameEntry& e = p.frames[i];
    const uint32_t f = p.frame + i;
    // f below p.frame means p.frame + i wrapped past the top of uint32_t, and every later i wraps
    // too, hence the break. The ahead limit applies only while playing, since o.frame is not yet
    // this game's frame before that.
    if (f < p.frame || (o.playing && f > o.frame + kFramesAhead)) break;
    if (!e.sent || f < o.startFrame || (o.playing && f < o.frame)) continue;  // from an ended game, or played already
    FrameInputs& slot = o.inputs[f];
    if (slot.complete) continue;
    // The slot is reset first so that nothing stored earlier mixes with the host's complete
    // record.
    slot = FrameInputs{};
    slot.complete = true;
    for (int m = 0; m < p.machineCount; ++m)
      if (e.inputs[m].have) StoreMachineInput(slot, m, e.inputs[m]);
    slot.stepMs = e.stepMs, slot.delay = e.delay;
    if (o.newestFrame == kNoFrame || f > o.newestFrame) o.newestFrame = f;
  }
}

void MachineGone(GameWindow& g, int m) {
  OnlineState& o = g.online;
  OnlineMachine& gone = o.machines[m];
  gone.present = false;
  std::fprintf(stderr, "zarvo_V1: %s left the session\n", gone.name.c_str());
  // In the lobby no frames depend on the machine, so only the new list goes out.
  if (!o.playing) return SendLobby(g);
  // Its players leave at the first frame nobody has its input for.
  NetPacket leave;
  leave.kind = PacketKind::Leave;
  leave.machine = static_cast<uint8_t>(m);
  // For example, with startFrame 100 and inputDelay 3, a machine whose last input was frame 140
  // leaves at 141, and one that sent none leaves at 103.
  leave.frame = std::max(gone.sentInput ? gone.lastInputFrame + 1 : 0u, o.startFrame + o.settings.inputDelay);
  // Setting leaveFrame makes StoreInputs drop any input from this machine at or after that frame.
  gone.leaveFrame = leave.frame;
  SendToAll(g, leave);
}

void WatcherGone(GameWindow& g, int w, const char* why) {
  OnlineState& o = g.online;
  std::fprintf(stderr, "zarvo_V1: the watcher %s %s\n", o.watchers[w].name.c_str(), why);
  o.watchers.erase(o.watchers.begin() + w);
}

void HostTakes(GameWindow& g, const NetEvent& e) {
  OnlineState& o = g.online;
  const int m = MachineOfPeer(o, e.peer);
  // A peer is looked up as a watcher only when it is not a present machine.
  const int w = m < 0 ? WatcherOfPeer(o, e.peer) : -1;
  if (e.kind == NetEvent::Disconnected) {
    if (m >= 0) MachineGone(g, m);
    if (w >= 0) WatcherGone(g, w, "left");
    return;
  }
  if (e.kind != NetEvent::Received) return;
  NetPacket& p = o.received;
  std::string error;
  if (!DecodePacket(e.data.data(), e.data.size(), p, error)) {
    std::fprintf(stderr, "zarvo_V1: a machine sent garbage (%s) and was dropped\n", error.c_str());
    o.net->Drop(e.peer);
    if (m >= 0) MachineGone(g, m);
    if (w >= 0) WatcherGone(g, w, "was dropped");
    return;
  }
  if (p.kind == PacketKind::Hello) return TakeHello(g, e.peer, p);
  // A packet must name the sender's own machine number; one naming any other falls through to the
  // drop below.
  const bool fromIt = m >= 0 && p.machine == m;
  if (p.kind == PacketKind::Input && fromIt) return StoreInputs(g, m, p);
  if (p.kind == PacketKind::StateHash && fromIt) {
    // A later hash for the same frame replaces the earlier one.
    o.hashes[m][p.frame] = p.hash;
    return;
  }
  if (p.kind == PacketKind::Watching && w >= 0) {
    // max keeps a Watching packet that arrives out of order from moving the watcher's frame back.
    o.watchers[w].frame = std::max(o.watchers[w].frame, p.frame);
    return;
  }
  std::fprintf(stderr, "zarvo_V1: a machine sent a packet it may not send and was dropped\n");
  o.net->Drop(e.peer);
  if (m >= 0) MachineGone(g, m);
  if (w >= 0) WatcherGone(g, w, "was dropped");
}

void JoinerTakes(GameWindow& g, const NetEvent& e) {
  OnlineState& o = g.online;
  // Before any Lobby arrives, entry 0 is this machine, as OpenSession put it.
  if (e.kind == NetEvent::Connected) {
    NetPacket hello;
    hello.kind = PacketKind::Hello;
    hello.build = ProgramIdentity();
    hello.machineName = o.machines[0].name;
    hello.players = o.machines[0].players;
    hello.dataFiles = SessionDataFiles(g.programFolder);
    SendToAll(g, hello);
    return;
  }
  if (e.kind == NetEvent::Disconnected) {
    o.hostGone = true;
    // During a game the session is only marked as hostGone here and is not closed.
    if (!o.playing) CloseOnlineSession(g, o.welcomed ? "the host left the session" : "the host did not answer");
    if (!o.welcomed) o.exitCode = 2;
    return;
  }
  if (e.kind != NetEvent::Received) return;
  NetPacket& p = o.received;
  std::string error;
  if (!DecodePacket(e.data.data(), e.data.size(), p, error)) {
    o.exitCode = 2;
    return CloseOnlineSession(g, "the host sent garbage (" + error + ")");
  }
  switch (p.kind) {
    case PacketKind::Welcome:
      o.self = p.machine, o.welcomed = true;
      o.watching = p.machine == kWatcherMachine;
      // The host's choice of watcher or player must match what this machine asked for by sending
      // zero players or more.
      if (o.watching != (o.machines[0].players == 0)) {
        o.exitCode = 2;
        CloseOnlineSession(g, "the host sent a packet it may not send");
      }
      break;
    case PacketKind::Refuse:
      o.exitCode = 2;
      CloseOnlineSession(g, "the host refused this machine: " + p.reason);
      break;
    case PacketKind::Lobby: {
      // The host's list replaces this one whole, in the host's order, so indices match the host's
      // machine numbers.
      o.machines.clear();
      for (const LobbyMachine& lm : p.machines) {
        OnlineMachine m;
        m.name = lm.name, m.players = lm.players, m.present = true;
        o.machines.push_back(m);
      }
      break;
    }
    case PacketKind::Start:
      o.settings = p.settings;
      o.startFrame = p.frame;
      // Frames left from the previous game are dropped, and startReceived lets StoreFrame buffer
      // the new game's frames.
      o.inputs.clear();
      o.newestFrame = kNoFrame;
      o.startReceived = true;
      break;
    case PacketKind::Frame: StoreFrame(g, p); break;
    case PacketKind::Leave:
      // A machine number outside the list is ignored.
      if (p.machine < o.machines.size()) o.machines[p.machine].leaveFrame = p.frame;
      break;
    case PacketKind::Stop: CloseOnlineSession(g, p.reason); break;
    default: o.exitCode = 2; CloseOnlineSession(g, "the host sent a packet it may not send"); break;
  }
}

}  // namespace

void SendToAll(GameWindow& g, const NetPacket& p) {
  OnlineState& o = g.online;
  EncodePacket(p, o.sendBuffer);
  // A joiner's only peer is the host, peer 0.
  if (o.role == OnlineState::Joiner) return o.net->Send(0, o.sendBuffer);
  // Entry 0 is the host itself and absent machines have no link, so the loop starts at 1 and skips
  // them; every watcher gets the packet as well.
  for (size_t m = 1; m < o.machines.size(); ++m)
    if (o.machines[m].present) o.net->Send(o.machines[m].peer, o.sendBuffer);
  for (const OnlineWatcher& w : o.watchers) o.net->Send(w.peer, o.sendBuffer);
}

void PumpOnline(GameWindow& g, int waitMs, bool answer) {
  OnlineState& o = g.online;
  bool took = false;
  // At most 4096 events are taken per call. Only the first poll waits waitMs, and the rest drain
  // what is already queued. The loop stops if a handler closed the session.
  for (int i = 0; i < 4096 && o.net && o.role != OnlineState::Offline; ++i) {
    NetEvent e = o.net->Poll(i == 0 ? waitMs : 0);
    if (e.kind == NetEvent::None) break;
    took = true;
    if (o.role == OnlineState::Host)
      HostTakes(g, e);
    else
      JoinerTakes(g, e);
  }
  // Nothing is sent unless an event arrived, the caller asked for answers and the session is still
  // open.
  if (!took || !answer || !o.net || o.role == OnlineState::Offline) return;
  // What came may complete frames: the host sends them on at once; answers leave now.
  SendReadyFrames(g);
  o.net->Flush();
}
