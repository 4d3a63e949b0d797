// The browser build has no network backend yet: hosting and joining say so.
#include "platform/net/lan_discovery.h"
#include "platform/net/net_transport.h"

namespace {

// Every call either refuses with a message or does nothing: hosting and connecting fail, and
// polling yields only a default event.
class NoNetTransport final : public NetTransport {
 public:
  bool Host(int, std::string& error) override { return Refuse(error); }
  int BoundPort() override { return 0; }
  bool Connect(const std::string&, int, std::string& error) override { return Refuse(error); }
  void Send(int, const std::vector<uint8_t>&) override {}
  NetEvent Poll(int) override { return {}; }
  void Drop(int) override {}
  int RoundTripMs(int) override { return 0; }
  void Close() override {}

 private:
  // Filling error and returning false lets each override refuse in a single return statement.
  static bool Refuse(std::string& error) {
    error = "online play is not there yet in the browser";
    return false;
  }
};

// Listening and opening for queries fail with the same message; Receive never yields a datagram.
class NoLanDiscovery final : public LanDiscovery {
 public:
  bool Listen(int, std::string& error) override { return Refuse(error); }
  bool OpenForQueries(std::string& error) override { return Refuse(error); }
  void Broadcast(const std::vector<uint8_t>&, int) override {}
  bool Receive(Datagram&, int) override { return false; }
  void Reply(const Datagram&, const std::vector<uint8_t>&) override {}

 private:
  static bool Refuse(std::string& error) {
    error = "online play is not there yet in the browser";
    return false;
  }
};

}  // namespace

std::unique_ptr<LanDiscovery> CreateLanDiscovery() { return std::make_unique<NoLanDiscovery>(); }

std::unique_ptr<NetTransport> CreateNetTransport() { return std::make_unique<NoNetTransport>(); }
// No local addresses are reported, so the list is always empty.
std::vector<std::string> LocalAddresses() { return {}; }
