// LAN discovery over plain UDP sockets.
#include "platform/net/lan_discovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Holds one IPv4 UDP socket. fd_ stays -1 until Listen or OpenForQueries binds it, and while it is
// -1 every send does nothing and Receive returns false.
class UdpDiscovery final : public LanDiscovery {
 public:
  ~UdpDiscovery() override {
    if (fd_ >= 0) close(fd_);
  }

  // OpenForQueries binds port 0, so the system picks a free port. A host learns that port from the
  // query's source and answers it there through Reply.
  bool Listen(int port, std::string& error) override { return Open(port, error); }
  bool OpenForQueries(std::string& error) override { return Open(0, error); }

  void Broadcast(const std::vector<uint8_t>& data, int port) override {
    if (fd_ < 0) return;
    // Each interface's own broadcast address, so that a machine with several
    // networks asks on all of them; 255.255.255.255 and loopback's as well.
    std::vector<in_addr> targets;
    in_addr all{};
    all.s_addr = htonl(INADDR_BROADCAST);
    targets.push_back(all);
    in_addr loop{};
    inet_pton(AF_INET, "127.255.255.255", &loop);
    targets.push_back(loop);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
      for (ifaddrs* a = list; a; a = a->ifa_next) {
        // Skips interfaces without an IPv4 broadcast address. It also stops adding once the list
        // holds 16 targets, the two fixed ones included, so at most 14 interface addresses are
        // used. An address that appears twice is sent to twice.
        if (!a->ifa_broadaddr || !(a->ifa_flags & IFF_BROADCAST) || a->ifa_addr == nullptr ||
            a->ifa_addr->sa_family != AF_INET || targets.size() >= 16)
          continue;
        targets.push_back(reinterpret_cast<sockaddr_in*>(a->ifa_broadaddr)->sin_addr);
      }
      freeifaddrs(list);
    }
    for (const in_addr& t : targets) {
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(static_cast<uint16_t>(port));
      to.sin_addr = t;
      // A failed send is ignored, and each target gets exactly one datagram.
      sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
  }

  bool Receive(Datagram& d, int waitMs) override {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    // A negative wait is treated as zero, so poll only checks and does not block. A timeout and a
    // poll error both return false.
    if (poll(&p, 1, waitMs < 0 ? 0 : waitMs) <= 0) return false;
    // The buffer is one byte larger than the limit, so a datagram longer than kMostDatagramBytes
    // arrives as kMostDatagramBytes + 1 bytes. It can then be told apart from one that fits
    // exactly; the rest of the datagram is cut off by recvfrom.
    uint8_t buffer[kMostDatagramBytes + 1];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0 || from.sin_family != AF_INET) return false;
    d.data.assign(buffer, buffer + n);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    d.fromAddress = text;
    d.fromPort = ntohs(from.sin_port);
    return true;
  }

  void Reply(const Datagram& to, const std::vector<uint8_t>& data) override {
    if (fd_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(to.fromPort));
    // An address that does not parse as dotted IPv4 sends nothing.
    if (inet_pton(AF_INET, to.fromAddress.c_str(), &a.sin_addr) != 1) return;
    sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }

 private:
  bool Open(int port, std::string& error) {
    // The socket is nonblocking, so recvfrom after a successful poll cannot stall. CLOEXEC keeps
    // the socket out of child processes.
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      error = std::string("no UDP socket: ") + std::strerror(errno);
      return false;
    }
    // Several hosts on one machine share the port: each gets every broadcast.
    const int on = 1;
    // Failures of these options are ignored, and only bind is checked. SO_BROADCAST is what lets
    // sendto reach a broadcast address at all.
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    // A failed bind closes the socket and resets fd_, so the object acts as if it had never been
    // opened.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      error = "UDP port " + std::to_string(port) + ": " + std::strerror(errno);
      close(fd_);
      fd_ = -1;
      return false;
    }
    return true;
  }

  int fd_ = -1;
};

}  // namespace

std::unique_ptr<LanDiscovery> CreateLanDiscovery() { return std::make_unique<UdpDiscovery>(); }
