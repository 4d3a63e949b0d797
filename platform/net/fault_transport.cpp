// The test relay for a bad network: ENet talks to a local port, a thread
// passes each datagram on to the host (and the host's back) after a seeded
// delay, or loses, doubles or holds it back.
#include "platform/net/fault_transport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <queue>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Big enough for any UDP datagram, so a recv into this buffer never cuts one short.
constexpr size_t kLargestDatagram = 65536;
// Take checks this before queuing each copy, so a duplicate's second copy can be lost on its own.
constexpr size_t kMostHeld = 100000;  // datagrams in flight; more are lost, as a full line would

// One datagram the relay has taken in and not yet passed on, with the side it goes to.
struct Held {
  Clock::time_point due;
  uint64_t order = 0;  // datagrams due at the same moment keep their order
  bool toHost = false;
  std::vector<uint8_t> bytes;
  // With std::greater, the priority queue's top is the earliest due datagram; a tie goes to the
  // lower order, the one taken first.
  bool operator>(const Held& o) const { return due != o.due ? due > o.due : order > o.order; }
};

class FaultTransport final : public NetTransport {
 public:
  FaultTransport(std::unique_ptr<NetTransport> inner, const NetFaults& f) : inner_(std::move(inner)), f_(f) {}
  ~FaultTransport() override { Close(); }

  bool Host(int port, std::string& error) override { return inner_->Host(port, error); }
  int BoundPort() override { return inner_->BoundPort(); }

  // up_ is connected to the real host. down_ is bound to a loopback port the system picks, because
  // sin_port is 0. The inner transport then connects to that port. The relay thread starts before
  // the inner Connect, so ENet's first connect datagram finds it running. On failure, Close closes
  // whichever sockets were opened.
  bool Connect(const std::string& host, int port, std::string& error) override {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
      error = "cannot find the address " + host;
      return false;
    }
    up_ = socket(AF_INET, SOCK_DGRAM, 0);
    const bool upOk = up_ >= 0 && connect(up_, found->ai_addr, found->ai_addrlen) == 0;
    freeaddrinfo(found);
    down_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof local;
    if (!upOk || down_ < 0 || bind(down_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(down_, reinterpret_cast<sockaddr*>(&local), &len) != 0) {
      error = "cannot open the test relay's sockets";
      return false;
    }
    // The zero point for the cut window's times.
    start_ = Clock::now();
    running_ = true;
    relay_ = std::thread([this] { Relay(); });
    return inner_->Connect("127.0.0.1", ntohs(local.sin_port), error);
  }

  void Send(int peer, const std::vector<uint8_t>& packet) override { inner_->Send(peer, packet); }
  void SendUnreliable(int peer, const std::vector<uint8_t>& packet) override { inner_->SendUnreliable(peer, packet); }
  void Flush() override { inner_->Flush(); }
  NetEvent Poll(int waitMs) override { return inner_->Poll(waitMs); }
  void Drop(int peer) override { inner_->Drop(peer); }
  int RoundTripMs(int peer) override { return inner_->RoundTripMs(peer); }
  int RoundTripSpreadMs(int peer) override { return inner_->RoundTripSpreadMs(peer); }
  uint64_t BytesSent() override { return inner_->BytesSent(); }

  // running_ is cleared only after the inner Close returns, then the thread is joined before its
  // sockets close under it.
  void Close() override {
    inner_->Close();  // its goodbyes pass the relay while it still runs
    running_ = false;
    if (relay_.joinable()) relay_.join();
    if (up_ >= 0) close(up_);
    if (down_ >= 0) close(down_);
    up_ = down_ = -1;
  }

 private:
  // A fraction of 0 draws no number, so turning one fault on shifts the random draws seen by the
  // others.
  bool Chance(double fraction) { return fraction > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < fraction; }

  // Each copy gets its own delay, so two copies may arrive in either order. For example,
  // delay=50,jitter=20 gives 40 to 60 ms; reorder adds another 5 to 40 ms. A negative total is
  // clamped to 0.
  void Take(bool toHost, const uint8_t* data, size_t size) {
    const auto now = Clock::now();
    const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
    // For example, cut=1000+500 loses every datagram that arrives from 1000 ms to 1500 ms after
    // Connect, in both directions.
    if (f_.cutAtMs >= 0 && sinceStart >= f_.cutAtMs && sinceStart < f_.cutAtMs + f_.cutForMs) return;
    if (Chance(f_.loss)) return;
    const int copies = Chance(f_.duplicate) ? 2 : 1;
    for (int c = 0; c < copies && held_.size() < kMostHeld; ++c) {
      double ms = f_.delayMs;
      if (f_.jitterMs > 0) ms += std::uniform_real_distribution<double>(-0.5, 0.5)(rng_) * f_.jitterMs;
      if (Chance(f_.reorder)) ms += std::uniform_real_distribution<double>(5, 40)(rng_);
      Held h;
      h.due = now + std::chrono::microseconds(static_cast<int64_t>(std::max(0.0, ms) * 1000));
      h.order = order_++;
      h.toHost = toHost;
      h.bytes.assign(data, data + size);
      held_.push(std::move(h));
    }
  }

  // Runs on relay_. Take is called only from here, so held_, rng_, order_ and client_ are touched
  // by this thread alone.
  void Relay() {
    std::vector<uint8_t> buffer(kLargestDatagram);
    while (running_) {
      // The relay looks at its sockets on a timer of its own instead of
      // sleeping on them: a thread asleep on a socket is woken inside the
      // sender's system call, which would charge the game's thread for a
      // wake-up that sending to a real network does not cost.
      if (held_.empty() || held_.top().due > Clock::now()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // From ENet (remembering where it sends from) towards the host, and back.
      for (int i = 0; i < 64; ++i) {
        // Datagrams coming back from the host go to the address ENet last sent from.
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(down_, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
        // No datagram waiting (the call would block) ends the batch. Each side is drained up to 64
        // datagrams per pass.
        if (n < 0) break;
        client_ = from;
        haveClient_ = true;
        Take(true, buffer.data(), static_cast<size_t>(n));
      }
      for (int i = 0; i < 64; ++i) {
        const ssize_t n = recv(up_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n < 0) break;
        Take(false, buffer.data(), static_cast<size_t>(n));
      }
      const auto now = Clock::now();
      // Every datagram that is due goes out in this pass. A failed send is not retried, so the
      // datagram is lost. Anything for ENet that comes before ENet has sent once is also dropped,
      // since haveClient_ is still false.
      while (!held_.empty() && held_.top().due <= now) {
        const Held& h = held_.top();
        if (h.toHost)
          send(up_, h.bytes.data(), h.bytes.size(), MSG_DONTWAIT);
        else if (haveClient_)
          sendto(down_, h.bytes.data(), h.bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&client_),
                 sizeof client_);
        held_.pop();
      }
    }
  }

  std::unique_ptr<NetTransport> inner_;
  NetFaults f_;
  // Declared after f_, so f_ is set before the seed is read from it.
  std::mt19937 rng_{f_.seed};
  int up_ = -1, down_ = -1;
  sockaddr_in client_{};
  bool haveClient_ = false;
  Clock::time_point start_;
  uint64_t order_ = 0;
  std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held_;
  // Atomic because Close clears it on the caller's thread while Relay reads it.
  std::atomic<bool> running_{false};
  std::thread relay_;
};

// strtod must use up the whole text. Written as !(>= && <=), the test also rejects NaN. The error
// message shows the bounds as integers.
bool ReadNumber(const std::string& text, const std::string& field, double lowest, double highest, double& out,
                std::string& error) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(out >= lowest && out <= highest)) {
    error = "ZARVO_NET_FAULTS: " + field + " \"" + text + "\" is not a number from " + std::to_string(int(lowest)) +
            " to " + std::to_string(int(highest));
    return false;
  }
  return true;
}

}  // namespace

// Reads comma-separated key=value items. Empty items are skipped, and a key given twice keeps its
// last value. out is reset first, so any key left out keeps its NetFaults default. For example,
// "delay=50,loss=2.5" gives delayMs 50 and loss 0.025.
bool ParseNetFaults(const std::string& text, NetFaults& out, std::string& error) {
  out = NetFaults{};
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    double n = 0;
    // The format is AT+FOR, both in milliseconds and each from 0 to an hour.
    if (key == "cut") {
      const size_t plus = value.find('+');
      double at = 0, length = 0;
      if (plus == std::string::npos) {
        error = "ZARVO_NET_FAULTS: cut \"" + value + "\" is not AT+FOR in milliseconds";
        return false;
      }
      if (!ReadNumber(value.substr(0, plus), "cut", 0, 3600000, at, error) ||
          !ReadNumber(value.substr(plus + 1), "cut", 0, 3600000, length, error))
        return false;
      // Fractional milliseconds are truncated.
      out.cutAtMs = static_cast<int>(at), out.cutForMs = static_cast<int>(length);
    } else if (key == "seed") {
      if (!ReadNumber(value, key, 0, 4294967295.0, n, error)) return false;
      out.seed = static_cast<uint32_t>(n);
    } else if (key == "delay" || key == "jitter") {
      if (!ReadNumber(value, key, 0, 10000, n, error)) return false;
      (key == "delay" ? out.delayMs : out.jitterMs) = static_cast<int>(n);
    } else if (key == "loss" || key == "dup" || key == "reorder") {
      // Given as a percentage and kept as a fraction from 0 to 1, which Chance compares against.
      if (!ReadNumber(value, key, 0, 100, n, error)) return false;
      (key == "loss" ? out.loss : key == "dup" ? out.duplicate : out.reorder) = n / 100;
    } else {
      error = "ZARVO_NET_FAULTS: \"" + key + "\" is none of seed, delay, jitter, loss, dup, reorder, cut";
      return false;
    }
  }
  return true;
}

// The wrapper owns inner from here on and hands every call but Connect straight to it.
std::unique_ptr<NetTransport> WithNetFaults(std::unique_ptr<NetTransport> inner, const NetFaults& faults) {
  return std::make_unique<FaultTransport>(std::move(inner), faults);
}
