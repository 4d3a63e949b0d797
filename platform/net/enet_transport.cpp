// The ENet backend of the network: one channel; packets reliable and in order,
// or unsequenced for inputs that the sender repeats until they are answered.
#include <enet/enet.h>
#include <enet/time.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/net/fault_transport.h"
#include "platform/net/net_transport.h"

namespace {

constexpr int kSilentMs = 2500;         // a peer silent this long is gone (under 3 s, with the time to notice)
constexpr int kConnectMs = 10000;       // a host still starting up may take this long to answer
constexpr size_t kLargestPacket = 1 << 20;
// A round-trip sample this often, riding in the datagram a frame's packets
// leave in; a peer that gets none of those (no game running) is pinged on its own.
constexpr enet_uint32 kPingMs = 100;
constexpr enet_uint32 kLonePingMs = 2 * kPingMs;

class EnetTransport final : public NetTransport {
 public:
  ~EnetTransport() override { Close(); }

  bool Host(int port, std::string& error) override {
    if (!Init(error)) return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(port);
    host_ = enet_host_create(&address, kMaxNetPeers, 1, 0, 0);
    if (!host_) {
      error = "cannot open port " + std::to_string(port) + " for the game (is it in use?)";
      return false;
    }
    host_->maximumPacketSize = kLargestPacket;
    return true;
  }

  int BoundPort() override {
    if (!host_) return 0;
    // ENet keeps the port it was asked for; a port of 0 is read back from the socket.
    ENetAddress a{};
    if (enet_socket_get_address(host_->socket, &a) == 0) return a.port;
    return host_->address.port;
  }

  bool Connect(const std::string& name, int port, std::string& error) override {
    if (!Init(error)) return false;
    host_ = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host_) {
      error = "cannot open a network socket";
      return false;
    }
    host_->maximumPacketSize = kLargestPacket;
    ENetAddress address{};
    if (enet_address_set_host(&address, name.c_str()) != 0) {
      error = "cannot find the address " + name;
      return false;
    }
    address.port = static_cast<enet_uint16>(port);
    ENetPeer* peer = enet_host_connect(host_, &address, 1, 0);
    if (!peer) {
      error = "cannot connect to " + name;
      return false;
    }
    Watch(peer, kConnectMs);
    return true;
  }

  // Sends wait for Flush or the next look at the network, so that what one
  // frame sends to a peer leaves in one datagram.
  void Send(int peer, const std::vector<uint8_t>& packet) override { Queue(peer, packet, ENET_PACKET_FLAG_RELIABLE); }
  void SendUnreliable(int peer, const std::vector<uint8_t>& packet) override {
    Queue(peer, packet, ENET_PACKET_FLAG_UNSEQUENCED);
  }
  void Flush() override {
    if (!host_) return;
    Ping(kPingMs);
    enet_host_flush(host_);
  }

  NetEvent Poll(int waitMs) override {
    NetEvent out;
    if (!host_) return out;
    if (events_.empty() && handedAll_) {
      handedAll_ = false;  // the last look's events are all out: the next Poll looks again
      return out;
    }
    if (events_.empty()) Look(waitMs);
    if (events_.empty()) return out;
    out = std::move(events_.front());
    events_.pop_front();
    handedAll_ = events_.empty();
    return out;
  }

  void Drop(int peer) override {
    if (ENetPeer* p = PeerOf(peer)) enet_peer_disconnect_later(p, 0);
  }

  int RoundTripMs(int peer) override {
    ENetPeer* p = PeerOf(peer);
    return p ? static_cast<int>(p->roundTripTime) : 0;
  }

  int RoundTripSpreadMs(int peer) override {
    ENetPeer* p = PeerOf(peer);
    return p ? static_cast<int>(p->roundTripTimeVariance) : 0;
  }

  uint64_t BytesSent() override { return host_ ? host_->totalSentData : 0; }

  void Close() override {
    if (!host_) return;
    // Goodbyes go after what is queued; a short wait lets them leave.
    for (size_t i = 0; i < host_->peerCount; ++i)
      if (host_->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_later(&host_->peers[i], 0);
    enet_host_flush(host_);
    ENetEvent e;
    for (int i = 0; i < 20 && enet_host_service(host_, &e, 10) >= 0; ++i)
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    enet_host_destroy(host_);
    host_ = nullptr;
    events_.clear();
  }

 private:
  void Queue(int peer, const std::vector<uint8_t>& packet, enet_uint32 flags) {
    ENetPeer* p = PeerOf(peer);
    if (!p) return;
    ENetPacket* packetOut = enet_packet_create(packet.data(), packet.size(), flags);
    if (enet_peer_send(p, 0, packetOut) != 0) enet_packet_destroy(packetOut);
  }

  // One look at the network: sends what is queued, reads every datagram that
  // has come (waiting up to waitMs for the first), and keeps the events.
  void Look(int waitMs) {
    Ping(kLonePingMs);
    KeepResendingSoon();
    ENetEvent e;
    int got = enet_host_service(host_, &e, static_cast<enet_uint32>(waitMs < 0 ? 0 : waitMs));
    for (int i = 0; got > 0 && i < 4096; ++i) {
      Keep(e);
      got = enet_host_check_events(host_, &e);
    }
  }

  void Keep(const ENetEvent& e) {
    NetEvent out;
    out.peer = e.peer ? static_cast<int>(e.peer - host_->peers) : -1;
    if (e.type == ENET_EVENT_TYPE_CONNECT) {
      Watch(e.peer);
      out.kind = NetEvent::Connected;
    } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
      out.kind = NetEvent::Received;
      out.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
      enet_packet_destroy(e.packet);
    } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
      out.kind = NetEvent::Disconnected;
    } else {
      return;
    }
    events_.push_back(std::move(out));
  }

  static bool Init(std::string& error) {
    static const bool ok = enet_initialize() == 0;
    if (!ok) error = "the network library did not start";
    return ok;
  }
  // Lockstep input is small and steady: the throttle that shrinks the send
  // window as round trips vary would only stall every machine, so it stays open.
  static void Watch(ENetPeer* p, int silentMs = kSilentMs) {
    enet_peer_timeout(p, 0, static_cast<enet_uint32>(silentMs), static_cast<enet_uint32>(silentMs));
    // (Told to the other side: only once connected, or the handshake breaks.)
    if (p->state == ENET_PEER_STATE_CONNECTED)
      enet_peer_throttle_configure(p, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
  }
  // ENet waits twice as long before each further resend of a lost packet.
  // Every machine of a lockstep game waits for that packet, so a packet lost
  // twice would hold the game for many round trips: each resend comes one
  // resend time after the last instead. A peer still goes after kSilentMs
  // without an answer.
  //
  // Round trips are measured on the answers to reliable packets, and ENet
  // pings only a peer it has heard nothing from: a game's packets going
  // unsequenced both ways would leave the round trip (so the input delay) as
  // first measured, and a peer that vanished unnoticed. A ping goes out when
  // nothing reliable has for a while.
  void Ping(enet_uint32 everyMs) {
    const enet_uint32 now = enet_time_get();
    pingedAt_.resize(host_->peerCount, 0);
    for (size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer& p = host_->peers[i];
      if (p.state == ENET_PEER_STATE_CONNECTED && enet_list_empty(&p.sentReliableCommands) &&
          ENET_TIME_DIFFERENCE(now, pingedAt_[i]) >= everyMs) {
        enet_peer_ping(&p);
        pingedAt_[i] = now;
      }
    }
  }
  void KeepResendingSoon() {
    for (size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer& p = host_->peers[i];
      if (p.state != ENET_PEER_STATE_CONNECTED) continue;
      const enet_uint32 soon = std::max<enet_uint32>(p.roundTripTime + 4 * p.roundTripTimeVariance, 10);
      for (ENetListIterator it = enet_list_begin(&p.sentReliableCommands); it != enet_list_end(&p.sentReliableCommands);
           it = enet_list_next(it)) {
        auto* c = reinterpret_cast<ENetOutgoingCommand*>(it);
        if (c->roundTripTimeout > soon) c->roundTripTimeout = soon;
      }
      // ENet looks for lost packets only once the oldest one's time has come,
      // a time set when it went out: it moves up to the shortened resend time.
      if (!enet_list_empty(&p.sentReliableCommands)) {
        auto* first = reinterpret_cast<ENetOutgoingCommand*>(enet_list_front(&p.sentReliableCommands));
        const enet_uint32 due = first->sentTime + first->roundTripTimeout;
        if (ENET_TIME_LESS(due, p.nextTimeout)) p.nextTimeout = due;
      }
    }
  }
  ENetPeer* PeerOf(int peer) {
    if (!host_ || peer < 0 || static_cast<size_t>(peer) >= host_->peerCount) return nullptr;
    return &host_->peers[peer];
  }
  ENetHost* host_ = nullptr;
  std::deque<NetEvent> events_;  // what the last look brought, not yet handed out
  std::vector<enet_uint32> pingedAt_;  // by peer: when it was last pinged
  bool handedAll_ = false;
};

}  // namespace

std::unique_ptr<NetTransport> CreateNetTransport() {
  std::unique_ptr<NetTransport> enet = std::make_unique<EnetTransport>();
  // Tests put a bad network between a joiner and its host.
  const char* faults = std::getenv("ZARVO_NET_FAULTS");
  if (!faults || !*faults) return enet;
  NetFaults f;
  std::string error;
  if (!ParseNetFaults(faults, f, error)) {
    std::fprintf(stderr, "zarvo_V1: %s\n", error.c_str());
    return enet;
  }
  return WithNetFaults(std::move(enet), f);
}

std::vector<std::string> LocalAddresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* a = list; a; a = a->ifa_next) {
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
      out.push_back(text);
    }
    freeifaddrs(list);
  }
  if (out.empty()) out.push_back("127.0.0.1");
  return out;
}
