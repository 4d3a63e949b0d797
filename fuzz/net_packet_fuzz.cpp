// Fuzz target: the online packet decoder. A packet that decodes is encoded
// again and must decode to the same bytes; so must a lone player input.
#include <algorithm>
#include <cstdlib>

#include "game/online/net_packets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  // The bytes as one player's input (mouse, stick, letters), alone.
  const uint8_t* at = data;
  size_t left = size;
  PlayerInput player;
  if (ReadPlayerInput(at, left, player, error)) {
    std::vector<uint8_t> bytes;
    AppendPlayerInput(bytes, player);
    if (bytes.size() != size - left || !std::equal(bytes.begin(), bytes.end(), data)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  error.clear();
  NetPacket p;
  if (!DecodePacket(data, size, p, error)) {
    if (error.empty()) std::abort();  // a refusal always says which field
    return 0;
  }
  const std::vector<uint8_t> again = EncodePacket(p);
  NetPacket q;
  if (!DecodePacket(again.data(), again.size(), q, error) || EncodePacket(q) != again) std::abort();
  return 0;
}
