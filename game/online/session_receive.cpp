// What arrives from the network: joins, inputs, hashes, leaves and the end.
#include <cstdio>

#include "game/online/online.h"
#include "game/shell/recording_session.h"

namespace {

constexpr uint32_t kFramesAhead = 1000;  // an input further ahead than this is garbage

int MachineOfPeer(const OnlineState& o, int peer) {
  for (size_t m = 1; m < o.machines.size(); ++m)
    if (o.machines[m].present && o.machines[m].peer == peer) return static_cast<int>(m);
  return -1;
}

void SendTo(GameWindow& g, int peer, const NetPacket& p) { g.online.net->Send(peer, EncodePacket(p)); }

void SendLobby(GameWindow& g) {
  NetPacket lobby;
  lobby.kind = PacketKind::Lobby;
  for (const OnlineMachine& m : g.online.machines) lobby.machines.push_back({m.name, m.players});
  SendToAll(g, lobby);
}

void Refuse(GameWindow& g, int peer, const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "zarvo_V1: %s was refused: %s\n", name.c_str(), reason.c_str());
  NetPacket no;
  no.kind = PacketKind::Refuse;
  no.reason = reason;
  SendTo(g, peer, no);
  g.online.net->Drop(peer);
}

int PlayersInSession(const OnlineState& o) {
  int n = 0;
  for (const OnlineMachine& m : o.machines)
    if (m.present) n += m.players;
  return n;
}

void TakeHello(GameWindow& g, int peer, const NetPacket& p) {
  OnlineState& o = g.online;
  if (MachineOfPeer(o, peer) >= 0) return Refuse(g, peer, p.machineName, "it said hello twice");
  std::string why;
  if (p.build != ProgramIdentity())
    why = "the host runs another build of the game (" + ProgramIdentity() + ", the joiner " + p.build + ")";
  if (why.empty()) why = CompareDataFiles(SessionDataFiles(g.programFolder), p.dataFiles);
  if (why.empty() && o.playing) why = "a game is running; join when it has ended";
  if (why.empty() && PlayersInSession(o) + p.players > kSessionPlayers) why = "the session has no room for more players";
  if (!why.empty()) return Refuse(g, peer, p.machineName, why);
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
  SendLobby(g);
}

void StoreInput(GameWindow& g, const NetPacket& p) {
  OnlineState& o = g.online;
  if (p.frame < o.startFrame || (!o.playing && !o.startReceived)) return;  // from a game that has ended
  FrameInputs& f = o.inputs[p.frame];
  f.have[p.machine] = true;
  f.system[p.machine] = p.system;
  for (int i = 0; i < kSessionPlayers; ++i) f.players[p.machine][i] = p.playerInputs[i];
  if (p.machine == 0) f.stepMs = p.stepMs, f.delay = p.delay;
}

void MachineGone(GameWindow& g, int m) {
  OnlineState& o = g.online;
  OnlineMachine& gone = o.machines[m];
  gone.present = false;
  std::fprintf(stderr, "zarvo_V1: %s left the session\n", gone.name.c_str());
  if (!o.playing) return SendLobby(g);
  // Its players leave at the first frame nobody has its input for.
  NetPacket leave;
  leave.kind = PacketKind::Leave;
  leave.machine = static_cast<uint8_t>(m);
  leave.frame = std::max(gone.sentInput ? gone.lastInputFrame + 1 : 0u, o.startFrame + o.settings.inputDelay);
  gone.leaveFrame = leave.frame;
  SendToAll(g, leave);
}

void HostTakes(GameWindow& g, const NetEvent& e) {
  OnlineState& o = g.online;
  const int m = MachineOfPeer(o, e.peer);
  if (e.kind == NetEvent::Disconnected) {
    if (m >= 0) MachineGone(g, m);
    return;
  }
  if (e.kind != NetEvent::Received) return;
  NetPacket p;
  std::string error;
  if (!DecodePacket(e.data.data(), e.data.size(), p, error)) {
    std::fprintf(stderr, "zarvo_V1: a machine sent garbage (%s) and was dropped\n", error.c_str());
    o.net->Drop(e.peer);
    if (m >= 0) MachineGone(g, m);
    return;
  }
  if (p.kind == PacketKind::Hello) return TakeHello(g, e.peer, p);
  const bool fromIt = m >= 0 && p.machine == m;
  if (p.kind == PacketKind::Input && fromIt && p.frame >= o.startFrame && p.frame <= o.frame + kFramesAhead) {
    StoreInput(g, p);
    o.machines[m].lastInputFrame = p.frame;
    o.machines[m].sentInput = true;
    for (size_t other = 1; other < o.machines.size(); ++other)
      if (static_cast<int>(other) != m && o.machines[other].present) o.net->Send(o.machines[other].peer, e.data);
    return;
  }
  if (p.kind == PacketKind::StateHash && fromIt) {
    o.hashes[m][p.frame] = p.hash;
    return;
  }
  if (p.kind == PacketKind::Input && fromIt) return;  // late, from a game that has ended
  std::fprintf(stderr, "zarvo_V1: a machine sent a packet it may not send and was dropped\n");
  o.net->Drop(e.peer);
  if (m >= 0) MachineGone(g, m);
}

void JoinerTakes(GameWindow& g, const NetEvent& e) {
  OnlineState& o = g.online;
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
    if (!o.playing) CloseOnlineSession(g, o.welcomed ? "the host left the session" : "the host did not answer");
    if (!o.welcomed) o.exitCode = 2;
    return;
  }
  if (e.kind != NetEvent::Received) return;
  NetPacket p;
  std::string error;
  if (!DecodePacket(e.data.data(), e.data.size(), p, error)) {
    o.exitCode = 2;
    return CloseOnlineSession(g, "the host sent garbage (" + error + ")");
  }
  switch (p.kind) {
    case PacketKind::Welcome: o.self = p.machine, o.welcomed = true; break;
    case PacketKind::Refuse:
      o.exitCode = 2;
      CloseOnlineSession(g, "the host refused this machine: " + p.reason);
      break;
    case PacketKind::Lobby: {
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
      o.inputs.clear();
      o.startReceived = true;
      break;
    case PacketKind::Input:
      if (p.frame <= o.frame + kFramesAhead) StoreInput(g, p);
      break;
    case PacketKind::Leave:
      if (p.machine < o.machines.size()) o.machines[p.machine].leaveFrame = p.frame;
      break;
    case PacketKind::Stop: CloseOnlineSession(g, p.reason); break;
    default: o.exitCode = 2; CloseOnlineSession(g, "the host sent a packet it may not send"); break;
  }
}

}  // namespace

void SendToAll(GameWindow& g, const NetPacket& p) {
  OnlineState& o = g.online;
  const std::vector<uint8_t> bytes = EncodePacket(p);
  if (o.role == OnlineState::Joiner) return o.net->Send(0, bytes);
  for (size_t m = 1; m < o.machines.size(); ++m)
    if (o.machines[m].present) o.net->Send(o.machines[m].peer, bytes);
}

void PumpOnline(GameWindow& g, int waitMs) {
  for (int i = 0; i < 256 && g.online.net && g.online.role != OnlineState::Offline; ++i) {
    NetEvent e = g.online.net->Poll(i == 0 ? waitMs : 0);
    if (e.kind == NetEvent::None) return;
    if (g.online.role == OnlineState::Host)
      HostTakes(g, e);
    else
      JoinerTakes(g, e);
  }
}
