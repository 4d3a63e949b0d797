// Online play from the title: the menu's HOST GAME and JOIN GAME, and the
// lines the title shows while a session waits for its game (who is in, where
// to join, how to start). None of it is drawn while a game runs.
#include <algorithm>
#include <cstdio>

#include "common/preferences.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/online/lan_games.h"
#include "game/online/online.h"
#include "game/shell/shell.h"

namespace {

constexpr const char* kHostPortPreference = "host.port";
constexpr const char* kJoinAddressPreference = "join.address";
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kGreen = 255 << 8;
constexpr size_t kMostAddressLines = 3;
constexpr size_t kLineLength = 32;  // the font lays out at most this many characters
constexpr int kQueryWaitMs = 300;    // how long a joiner listens for answers to its query
constexpr int kMostDatagramsPerPass = 16;
constexpr const char* kWatchWord = "WATCH";  // the join line's first word that watches instead

std::string Fitted(const std::string& text) { return text.substr(0, kLineLength); }

int HostPort(const GameWindow& g) {
  return PreferenceInt(g.settings.prefs, kHostPortPreference, 0, 65535, kDefaultNetPort);
}

std::string MachineLine(GameWindow& g, size_t m) {
  const OnlineState& o = g.online;
  const OnlineMachine& machine = o.machines[m];
  std::string line = machine.name.substr(0, 14) + "  " + std::to_string(machine.players) +
                     (machine.players == 1 ? " PLAYER" : " PLAYERS");
  // The host knows each joiner's round trip; a joiner only its own to the host.
  if (o.role == OnlineState::Host && m > 0 && machine.peer >= 0)
    line += "  " + std::to_string(o.net->RoundTripMs(machine.peer)) + " MS";
  return line;
}

std::vector<std::string> LobbyLines(GameWindow& g) {
  const OnlineState& o = g.online;
  std::vector<std::string> lines;
  if (o.role == OnlineState::Host) {
    lines.push_back("HOSTING ON PORT " + std::to_string(o.net->BoundPort()));
    std::vector<std::string> addresses = LocalAddresses();
    // The addresses other machines can reach first; loopback only helps this one.
    std::stable_partition(addresses.begin(), addresses.end(),
                          [](const std::string& a) { return a.rfind("127.", 0) != 0; });
    if (addresses.size() > kMostAddressLines) addresses.resize(kMostAddressLines);
    for (const std::string& a : addresses) lines.push_back("ADDRESS " + a);
  } else if (!o.welcomed) {
    lines.push_back("CONNECTING ...");
    lines.push_back(o.joinedAddress);
    lines.push_back("ESCAPE CANCELS");
    return lines;
  } else {
    lines.push_back((o.watching ? "WATCHING " : "JOINED ") + o.joinedAddress);
    const int trip = SessionRoundTripMs(g);
    if (trip >= 0) lines.push_back("ROUND TRIP " + std::to_string(trip) + " MS");
  }
  lines.push_back("");
  for (size_t m = 0; m < o.machines.size(); ++m)
    if (o.machines[m].present) lines.push_back(MachineLine(g, m));
  if (!o.watchers.empty()) lines.push_back(std::to_string(o.watchers.size()) + " WATCHING");
  lines.push_back("");
  if (o.role == OnlineState::Host) {
    lines.push_back("SPACE STARTS");
    lines.push_back("ESCAPE CLOSES THE HOST");
  } else {
    lines.push_back("THE HOST STARTS THE GAME");
    lines.push_back("ESCAPE LEAVES");
  }
  return lines;
}

// The title's own lines that the lobby stands in place of.
void ShowTitleLines(GameWindow& g, bool show) {
  for (int16_t slot : {g.gfx.slotMotd, g.gfx.slotClock, g.front.keysHintSlot})
    if (slot >= 0 && slot < kMaxTextObjects && g.gfx.textObjects[slot].inUse) {
      TextObject& t = g.gfx.textObjects[slot];
      if (!show && t.drawn) EraseTextObject(g, t);
      t.visible = show ? -1 : 0;
    }
}

// A host that waits for players answers each LAN query with its port, name,
// GameStyle and free places; once its game runs it answers no more.
void AnswerLanQueries(GameWindow& g) {
  OnlineState& o = g.online;
  if (!o.beacon) return;
  Datagram d;
  for (int i = 0; i < kMostDatagramsPerPass && o.beacon->Receive(d, 0); ++i) {
    if (!IsLanQuery(d.data.data(), d.data.size())) continue;  // not ours: no answer
    LanGame game;
    // The port read at the session's start: a query comes from outside the
    // recording, so answering it must ask the network nothing a replay would miss.
    game.port = static_cast<uint16_t>(o.hostedPort);
    game.hostName = o.machines.empty() ? "" : o.machines[0].name;
    const Settings& st = g.settings;
    if (st.styleIndex >= 0 && st.styleIndex < static_cast<int>(st.styleFiles.size()))
      game.styleName = st.styleFiles[st.styleIndex];
    int players = 0;
    for (const OnlineMachine& m : o.machines) players += m.present ? m.players : 0;
    game.players = static_cast<uint8_t>(std::min(players, kSessionPlayers));
    game.freePlaces = static_cast<uint8_t>(kSessionPlayers - game.players);
    o.beacon->Reply(d, EncodeLanAnswer(game));
  }
}

// The games that answer a query within a moment, each once, at most kMostLanGames.
std::vector<LanGame> FindLanGames(GameWindow& g) {
  std::vector<LanGame> games;
  std::unique_ptr<LanDiscovery> socket = CreateLanDiscovery();
  std::string error;
  if (!socket->OpenForQueries(error)) return games;
  socket->Broadcast(EncodeLanQuery(), kDiscoveryPort);
  const int64_t until = g.platform->Milliseconds() + kQueryWaitMs;
  Datagram d;
  for (int i = 0; i < 256 && games.size() < kMostLanGames; ++i) {
    const int64_t left = until - g.platform->Milliseconds();
    if (left <= 0 || !socket->Receive(d, static_cast<int>(left))) break;
    LanGame game;
    game.address = d.fromAddress;
    if (!DecodeLanAnswer(d.data.data(), d.data.size(), game, error)) continue;  // garbage is left out
    AddLanGame(games, game);
  }
  return games;
}

}  // namespace

int SessionRoundTripMs(const GameWindow& g) {
  const OnlineState& o = g.online;
  if (!IsOnline(g) || !o.net) return -1;
  if (o.role == OnlineState::Joiner) return o.welcomed ? o.net->RoundTripMs(0) : -1;
  int longest = -1;
  for (size_t m = 1; m < o.machines.size(); ++m)
    if (o.machines[m].present && o.machines[m].peer >= 0)
      longest = std::max(longest, o.net->RoundTripMs(o.machines[m].peer));
  return longest;
}

std::string RoundTripText(const GameWindow& g) {
  const int trip = SessionRoundTripMs(g);
  const int delay = g.online.playing ? g.online.settings.inputDelay : kInputDelayFrames;
  // The help line holds 32 characters: "round trip 999ms, delay 4 frames".
  return "round trip " + (trip < 0 ? std::string("--") : std::to_string(std::min(trip, 999)) + "ms") + ", delay " +
         std::to_string(delay) + " frames";
}

void HostFromMenu(GameWindow& g) {
  const int port = HostPort(g);
  std::string error;
  if (!OpenSession(g, port, "", error)) {
    ShowMessageBox(g, "No game could be hosted on port " + std::to_string(port) + ": " + error, "zarvo",
                   BoxButtons::Ok, BoxIcon::Exclamation);
    return;
  }
  g.online.fromMenu = true;
}

void JoinFromMenu(GameWindow& g) {
  TypedLine how;
  how.prompt = "JOIN ";
  how.heading = "HOST[:PORT] OR WATCH HOST[:PORT]";
  how.recalled = PreferenceText(g.settings.prefs, kJoinAddressPreference, "");
  how.address = true;
  how.firstWord = kWatchWord;
  const std::vector<LanGame> games = FindLanGames(g);
  for (const LanGame& game : games) {
    how.listed.push_back(Fitted(LanGameLine(game)));
    how.choices.push_back(game.address + ":" + std::to_string(game.port));
  }
  // Down offers each game to join, then each to watch.
  for (const LanGame& game : games) how.choices.push_back(std::string(kWatchWord) + " " + game.address + ":" + std::to_string(game.port));
  if (!games.empty()) how.heading = "DOWN PICKS A GAME, ENTER JOINS";
  std::string address = ReadTypedLine(g, how);
  // "WATCH HOST" joins with no players, only to watch.
  const std::string watchPrefix = std::string(kWatchWord) + " ";
  const bool watch = address.rfind(watchPrefix, 0) == 0;
  if (watch) address.erase(0, watchPrefix.size());
  if (address.empty()) return;
  std::string host;
  int port = 0;
  if (!SplitHostPort(address, host, port)) {
    ShowMessageBox(g, "\"" + address + "\" is no address to join: type HOST or HOST:PORT", "zarvo", BoxButtons::Ok,
                   BoxIcon::Exclamation);
    return;
  }
  SetPreference(g.settings.prefs, kJoinAddressPreference, address);
  SavePreferencesFile(g);
  std::string error;
  if (!OpenSession(g, -1, address, error, watch)) {
    ShowMessageBox(g, "Could not join " + address + ": " + error, "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
    return;
  }
  g.online.fromMenu = true;
}

void RemoveLobbyScreen(GameWindow& g) {
  OnlineState& o = g.online;
  if (o.screenSlots.empty()) return;
  for (int16_t& slot : o.screenSlots) RemoveTextObject(g, slot);
  o.screenSlots.clear();
  o.screenLines.clear();
  ShowTitleLines(g, true);
}

void ShowLobbyScreen(GameWindow& g) {
  OnlineState& o = g.online;
  if (!IsOnline(g)) o.beacon.reset();
  if (!IsOnline(g) || o.playing || g.shell.gameRunning) return RemoveLobbyScreen(g);
  if (o.role == OnlineState::Host) AnswerLanQueries(g);
  const std::vector<std::string> lines = LobbyLines(g);
  if (lines.size() != o.screenLines.size()) {
    for (int16_t& slot : o.screenSlots) RemoveTextObject(g, slot);
    o.screenSlots.assign(lines.size(), -1);
    o.screenLines.assign(lines.size(), std::string());
    ShowTitleLines(g, false);
    int16_t above = g.gfx.slotLogo;
    for (size_t i = 0; i < lines.size(); ++i) {
      const bool action = lines[i] == "SPACE STARTS";
      CreateTextObject(g, o.screenSlots[i], Fitted(lines[i]), false, -1, false, 0.45f, action ? 2.0f : 1.25f, 0,
                       action ? kGreen : kWhite, action ? 1 : 0);
      if (o.screenSlots[i] < 0) continue;  // no slot free: the line is left out
      if (above >= 0) PlaceTextBelow(g, above, o.screenSlots[i]);
      above = o.screenSlots[i];
      o.screenLines[i] = lines[i];
    }
    return;
  }
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] != o.screenLines[i] && o.screenSlots[i] >= 0) {
      const TextObject& t = g.gfx.textObjects[o.screenSlots[i]];
      LayoutTextObject(g, o.screenSlots[i], Fitted(lines[i]), true, false, -1, true, static_cast<float>(t.y), -1);
      o.screenLines[i] = lines[i];
    }
}
