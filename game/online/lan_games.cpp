// LAN discovery datagrams: encoding, and reading them as untrusted input.
#include "game/online/lan_games.h"

#include <algorithm>

namespace {

// Every datagram opens with these three bytes, then its kind and kLanVersion: a five-byte header.
constexpr uint8_t kMagic[3] = {'Z', 'V', 'L'};
constexpr uint8_t kQuery = 1, kAnswer = 2;
// An answer whose players and free places add up to more than this is refused.
constexpr uint8_t kMostPlaces = 4;

std::vector<uint8_t> Header(uint8_t kind) { return {kMagic[0], kMagic[1], kMagic[2], kind, kLanVersion}; }

bool HasHeader(const uint8_t* data, size_t size, uint8_t kind) {
  return size >= 5 && data[0] == kMagic[0] && data[1] == kMagic[1] && data[2] == kMagic[2] && data[3] == kind &&
         data[4] == kLanVersion;
}

// The text is cut to most bytes, then sent as a one-byte length followed by the bytes.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t most) {
  const std::string cut = text.substr(0, most);
  out.push_back(static_cast<uint8_t>(cut.size()));
  out.insert(out.end(), cut.begin(), cut.end());
}

// A name shown on screen: printable ASCII only.
bool TakeText(const uint8_t* data, size_t size, size_t& at, size_t most, std::string& text) {
  if (at >= size) return false;
  const size_t n = data[at++];
  // Comparing n with size - at cannot overflow, and a length byte that points past the end fails.
  if (n > most || n > size - at) return false;
  for (size_t i = 0; i < n; ++i)
    if (data[at + i] < 32 || data[at + i] > 126) return false;
  text.assign(reinterpret_cast<const char*>(data + at), n);
  at += n;
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeLanQuery() { return Header(kQuery); }

// A query is the bare header, so any byte after it means the datagram is not a query.
bool IsLanQuery(const uint8_t* data, size_t size) { return size == 5 && HasHeader(data, size, kQuery); }

std::vector<uint8_t> EncodeLanAnswer(const LanGame& game) {
  std::vector<uint8_t> out = Header(kAnswer);
  // The port goes high byte first: 2600 (0x0A28) is sent as 0x0A, then 0x28.
  out.push_back(static_cast<uint8_t>(game.port >> 8));
  out.push_back(static_cast<uint8_t>(game.port & 0xFF));
  out.push_back(game.players);
  out.push_back(game.freePlaces);
  PutText(out, game.hostName, kMostLanNameBytes);
  PutText(out, game.styleName, kMostLanStyleBytes);
  return out;
}

bool DecodeLanAnswer(const uint8_t* data, size_t size, LanGame& game, std::string& error) {
  // The version is checked apart from the rest of the header, so a host from another version gets
  // its own error.
  if (size < 5 || data[0] != kMagic[0] || data[1] != kMagic[1] || data[2] != kMagic[2] || data[3] != kAnswer) {
    error = "not an answer: header";
    return false;
  }
  if (data[4] != kLanVersion) {
    error = "version " + std::to_string(data[4]) + ", not " + std::to_string(kLanVersion);
    return false;
  }
  if (size < 9) {
    error = "too short for the port and places";
    return false;
  }
  // The answer is read into a copy, so game changes only when every check passes.
  LanGame g;
  g.port = static_cast<uint16_t>(data[5] << 8 | data[6]);
  g.players = data[7];
  g.freePlaces = data[8];
  if (g.port == 0) return error = "port 0", false;
  // For example, 3 players and 2 free places make 5, so the answer is refused.
  if (g.players > kMostPlaces || g.freePlaces > kMostPlaces || g.players + g.freePlaces > kMostPlaces)
    return error = "players " + std::to_string(g.players) + " and free places " + std::to_string(g.freePlaces),
           false;
  size_t at = 9;
  if (!TakeText(data, size, at, kMostLanNameBytes, g.hostName)) return error = "host name", false;
  if (!TakeText(data, size, at, kMostLanStyleBytes, g.styleName)) return error = "GameStyle name", false;
  if (at != size) return error = "bytes after the GameStyle name", false;
  // The sender's address is not in the datagram, so it is taken from what the caller put in game.
  g.address = game.address;
  game = g;
  return true;
}

std::string LanGameLine(const LanGame& game) {
  std::string style = game.styleName;
  // Only the part after the last dot goes: "a.b.c" shows as "a.b".
  if (const size_t dot = style.rfind('.'); dot != std::string::npos) style.resize(dot);
  return game.hostName.substr(0, 12) + "  " + style.substr(0, 10) + "  " + std::to_string(game.freePlaces) + " FREE";
}

void AddLanGame(std::vector<LanGame>& games, const LanGame& game) {
  // The address is left out of the match, so answers from each of a host's addresses count as one
  // game.
  auto same = std::find_if(games.begin(), games.end(), [&](const LanGame& k) {
    return k.hostName == game.hostName && k.port == game.port && k.styleName == game.styleName;
  });
  if (same == games.end()) {
    // Once the list is full, new games are dropped.
    if (games.size() < kMostLanGames) games.push_back(game);
  } else if (same->address.rfind("127.", 0) == 0) {
    same->address = game.address;
  }
}
