// Opening and closing a session, and the data check a joiner passes.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "game/online/online.h"
#include "game/shell/recording_session.h"
#include "game/shell/shell.h"

bool IsOnline(const GameWindow& g) { return g.online.role != OnlineState::Offline; }

// Each machine keeps its own control sets and GameStyles: a Configs folder
// (the program's or a theme's) is not compared.
static bool InConfigs(const std::string& path) {
  return path.rfind("Configs/", 0) == 0 || path.find("/Configs/") != std::string::npos;
}

std::vector<std::pair<std::string, std::string>> SessionDataFiles(const std::string& programFolder) {
  std::string folderHash;
  std::vector<std::pair<std::string, std::string>> files = DataFileHashes(programFolder, folderHash);
  files.erase(std::remove_if(files.begin(), files.end(), [](const auto& f) { return InConfigs(f.first); }),
              files.end());
  return files;
}

std::string CompareDataFiles(const std::vector<std::pair<std::string, std::string>>& host,
                             const std::vector<std::pair<std::string, std::string>>& joiner) {
  std::map<std::string, std::string> theirs(joiner.begin(), joiner.end());
  std::string out;
  int told = 0;
  auto say = [&](const std::string& line) {
    if (++told <= 5) out += (out.empty() ? "" : "\n") + line;
  };
  for (const auto& [path, hash] : host) {
    if (InConfigs(path)) continue;
    auto it = theirs.find(path);
    if (it == theirs.end())
      say("the joiner lacks " + path);
    else if (it->second != hash)
      say("the host has " + path + " changed");
    if (it != theirs.end()) theirs.erase(it);
  }
  for (const auto& [path, hash] : theirs)
    if (!InConfigs(path)) say("the joiner has " + path + " and the host does not");
  if (told > 5) out += "\n(" + std::to_string(told - 5) + " more)";
  return out;
}

static std::string MachineName(const GameWindow& g) {
  if (!g.options.machineName.empty()) return g.options.machineName.substr(0, kMostNameBytes);
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "zarvo";
  return std::string(name).substr(0, kMostNameBytes);
}

void DescribeOnlineRun(const GameWindow& g, RecordingHeader& h) {
  const ProgramOptions& opt = g.options;
  h.online = opt.hostPort >= 0 || !opt.joinAddress.empty();
  if (!h.online) return;
  h.onlineHost = opt.hostPort >= 0;
  h.onlineAddress = h.onlineHost ? std::to_string(opt.hostPort) : opt.joinAddress;
  h.onlinePlayers = opt.watch ? 0 : opt.localPlayers;
  h.onlineWaitFor = opt.waitFor;
  h.onlineFrames = opt.frames;
  h.onlineName = MachineName(g);
}

void TakeRecordedOnlineRun(GameWindow& g, const RecordingHeader& h) {
  if (!h.online) return;
  ProgramOptions& opt = g.options;
  opt.hostPort = -1;
  opt.joinAddress.clear();
  if (h.onlineHost) {
    opt.hostPort = std::clamp(std::atoi(h.onlineAddress.c_str()), 0, 65535);
  } else {
    opt.joinAddress = h.onlineAddress.empty() ? "127.0.0.1" : h.onlineAddress;
  }
  opt.watch = !h.onlineHost && h.onlinePlayers == 0;
  opt.localPlayers = std::max(1, h.onlinePlayers);
  opt.waitFor = h.onlineWaitFor;
  opt.machineName = h.onlineName;
  // Online, --frames counts game frames; a replay given none ends where the run did.
  if (opt.frames == 0) opt.frames = h.onlineFrames;
}

bool OpenSession(GameWindow& g, int hostPort, const std::string& joinAddress, std::string& error, bool watch) {
  OnlineState& o = g.online;
  o = OnlineState{};
  // A recorded run records what the network brings; a replay serves it from the recording.
  o.net = g.platform->WrapNetwork(CreateNetTransport());
  OnlineMachine me;
  me.name = MachineName(g);
  me.players = watch && hostPort < 0 ? 0 : static_cast<uint8_t>(g.options.localPlayers);
  me.present = true;
  if (hostPort >= 0) {
    if (!o.net->Host(hostPort, error)) {
      o = OnlineState{};
      return false;
    }
    o.role = OnlineState::Host;
    o.machines.push_back(me);
    // Answers LAN queries while it waits; without it the game is joined by address only.
    o.beacon = CreateLanDiscovery();
    std::string why;
    if (!o.beacon->Listen(kDiscoveryPort, why)) o.beacon.reset();
    // Tests start hosts on port 0 and read the port the system gave from here.
    o.hostedPort = o.net->BoundPort();
    std::fprintf(stderr, "zarvo_V1: hosting on port %d\n", o.hostedPort);
    return true;
  }
  std::string host;
  int port = 0;
  if (!SplitHostPort(joinAddress, host, port)) {
    error = "\"" + joinAddress + "\" is no address to join (HOST or HOST:PORT)";
    o = OnlineState{};
    return false;
  }
  if (!o.net->Connect(host, port, error)) {
    o = OnlineState{};
    return false;
  }
  o.role = OnlineState::Joiner;
  o.joinedAddress = joinAddress;
  o.machines.push_back(me);  // replaced by the host's list once it answers
  return true;
}

bool OpenOnlineSession(GameWindow& g) {
  const ProgramOptions& opt = g.options;
  if (opt.hostPort < 0 && opt.joinAddress.empty()) return true;
  std::string error;
  if (OpenSession(g, opt.hostPort, opt.joinAddress, error, opt.watch)) return true;
  std::fprintf(stderr, "zarvo_V1: %s\n", error.c_str());
  return false;
}

void CloseOnlineSession(GameWindow& g, const std::string& message) {
  OnlineState& o = g.online;
  if (!IsOnline(g)) return;
  HandOverUnansweredFrames(g);
  if (o.role == OnlineState::Host && !message.empty()) {
    NetPacket stop;
    stop.kind = PacketKind::Stop;
    stop.reason = message;
    SendToAll(g, stop);
  }
  if (o.net) o.net->Close();
  if (!message.empty()) std::fprintf(stderr, "zarvo_V1: %s\n", message.c_str());
  o.role = OnlineState::Offline;
  o.message = message;
  g.rng.looksApart = false;
}

void LeaveOnlineSession(GameWindow& g) {
  CloseOnlineSession(g, g.online.role == OnlineState::Host ? "the host ended the session" : "");
  // The player who left needs no message box saying so.
  if (g.online.fromMenu) g.online.message.clear();
  if (g.shell.gameRunning) g.shell.abortGame = -1;
}
