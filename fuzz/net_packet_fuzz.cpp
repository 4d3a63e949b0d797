// Fuzz target: the online packet decoder. A packet that decodes is encoded
// again and must decode to the same bytes.
#include <cstdlib>

#include "game/online/net_packets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NetPacket p;
  std::string error;
  if (!DecodePacket(data, size, p, error)) {
    if (error.empty()) std::abort();  // a refusal always says which field
    return 0;
  }
  const std::vector<uint8_t> again = EncodePacket(p);
  NetPacket q;
  if (!DecodePacket(again.data(), again.size(), q, error) || EncodePacket(q) != again) std::abort();
  return 0;
}
