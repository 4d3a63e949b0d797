// A bad network for tests: a joiner's datagrams to and from the host pass a
// relay on this machine that delays, jitters, loses, duplicates, reorders or
// cuts them, from a seed, under ENet, so its resending and ordering work as
// they would on a real bad line. Switched on by ZARVO_NET_FAULTS, which only
// tests and the network benchmark set.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/net_transport.h"

struct NetFaults {
  uint32_t seed = 1;
  int delayMs = 0;       // each way
  int jitterMs = 0;      // each datagram's delay varies this much (spread around delayMs)
  double loss = 0;       // fraction of datagrams lost, each way
  double duplicate = 0;  // fraction sent twice
  double reorder = 0;    // fraction held back so later ones overtake them
  int cutAtMs = -1;      // the line is dead from this long after connecting...
  int cutForMs = 0;      // ...for this long: every datagram is dropped
};

// Reads "seed=7,delay=50,jitter=20,loss=5,dup=1,reorder=1,cut=4000+2000"
// (percentages for loss, dup and reorder); false with what is wrong.
bool ParseNetFaults(const std::string& text, NetFaults& out, std::string& error);
// inner, with its connections to a host made through a faulty relay.
std::unique_ptr<NetTransport> WithNetFaults(std::unique_ptr<NetTransport> inner, const NetFaults& faults);
