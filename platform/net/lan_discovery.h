// Finding games on the local network: a joiner broadcasts a small query, and
// hosts that wait for players answer it. This layer only moves datagrams; the
// game says what they hold and reads them as untrusted input.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kDiscoveryPort = 27961;   // UDP, next to the game's own port
constexpr size_t kMostDatagramBytes = 512;  // anything longer is not ours

struct Datagram {
  std::vector<uint8_t> data;
  std::string fromAddress;  // dotted IPv4
  int fromPort = 0;
};

class LanDiscovery {
 public:
  virtual ~LanDiscovery() = default;
  // A host: listens on port, which other hosts of this machine may share; false with a reason.
  virtual bool Listen(int port, std::string& error) = 0;
  // A joiner: a socket of its own that may broadcast; false with a reason.
  virtual bool OpenForQueries(std::string& error) = 0;
  // To every machine of the local networks (and this one's loopback) on port.
  virtual void Broadcast(const std::vector<uint8_t>& data, int port) = 0;
  // The next datagram that came, waiting up to waitMs; false when none.
  virtual bool Receive(Datagram& d, int waitMs) = 0;
  virtual void Reply(const Datagram& to, const std::vector<uint8_t>& data) = 0;
};

std::unique_ptr<LanDiscovery> CreateLanDiscovery();
