// The datagrams of LAN discovery: a joiner's query and a waiting host's answer.
// Both start with "ZVL", their kind and the format's version; an answer that
// does not read exactly is dropped, as everything from the network is untrusted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kLanVersion = 1;
constexpr size_t kMostLanGames = 8;       // a joiner lists at most this many
constexpr size_t kMostLanNameBytes = 64;  // the host's machine name
constexpr size_t kMostLanStyleBytes = 64; // the GameStyle's name

struct LanGame {
  std::string address;  // where the answer came from; not in the datagram
  uint16_t port = 0;    // the game's port on that machine
  std::string hostName;
  std::string styleName;
  uint8_t players = 0;
  uint8_t freePlaces = 0;
};

std::vector<uint8_t> EncodeLanQuery();
bool IsLanQuery(const uint8_t* data, size_t size);
std::vector<uint8_t> EncodeLanAnswer(const LanGame& game);
// false with the field that is wrong.
bool DecodeLanAnswer(const uint8_t* data, size_t size, LanGame& game, std::string& error);
// Adds an answer to the join list. A host on several networks hears a query on
// each and answers from each address: one entry, at an address other than loopback.
void AddLanGame(std::vector<LanGame>& games, const LanGame& game);
// One line of the join list: "HOSTPC  CLASSIC  2 IN 2 FREE".
std::string LanGameLine(const LanGame& game);
