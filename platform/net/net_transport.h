// The network as the game sees it: one host that machines connect to, numbered
// peers, reliable ordered packets and a poll for what arrived. The desktop
// backend uses ENet; the browser build has none yet.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kDefaultNetPort = 27960;  // UDP; the one to forward for games over the internet
constexpr int kMaxNetPeers = 3 + 8;     // three joiners (four machines at most) and eight watchers

struct NetEvent {
  enum Kind { None, Connected, Received, Disconnected } kind = None;
  int peer = -1;              // 0..kMaxNetPeers-1 on the host; 0 (the host) on a joiner
  std::vector<uint8_t> data;  // Received: the packet
};

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // Opens a host on port (0: any free one); false with a reason.
  virtual bool Host(int port, std::string& error) = 0;
  virtual int BoundPort() = 0;  // the port the host listens on
  // Starts connecting to a host; the Connected event says it worked.
  virtual bool Connect(const std::string& host, int port, std::string& error) = 0;
  // Queues a packet that arrives, in order with the others sent this way.
  virtual void Send(int peer, const std::vector<uint8_t>& packet) = 0;
  // Queues a packet that may be lost or overtaken: the sender repeats what it
  // carries until it is answered. No answer of the network's own is sent for it.
  virtual void SendUnreliable(int peer, const std::vector<uint8_t>& packet) { Send(peer, packet); }
  virtual void Flush() {}  // sends what is queued now, instead of at the next Poll
  // The next event, waiting up to waitMs for one. One look at the network
  // brings every event that has come; Poll hands them out one by one, and
  // after the last it says None once without looking again.
  virtual NetEvent Poll(int waitMs) = 0;
  virtual void Drop(int peer) = 0;  // disconnects a peer once what is queued for it has gone
  virtual int RoundTripMs(int peer) = 0;
  virtual int RoundTripSpreadMs(int /*peer*/) { return 0; }  // how much the round trip varies
  virtual uint64_t BytesSent() { return 0; }                 // every byte sent so far, headers too
  // Sends what is queued and says goodbye to every peer; no events afterwards.
  virtual void Close() = 0;
};

std::unique_ptr<NetTransport> CreateNetTransport();
// This machine's addresses as text, for the host's screen ("127.0.0.1" at least).
std::vector<std::string> LocalAddresses();
// Splits "HOST[:PORT]" ("[::1]:PORT" for a literal IPv6 address); false when the port is no port.
bool SplitHostPort(const std::string& text, std::string& host, int& port);
