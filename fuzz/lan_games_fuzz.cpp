// Fuzz target: the LAN discovery answer decoder. An answer that decodes is
// encoded again and must come out as the same bytes.
#include <cstdlib>

#include "game/online/lan_games.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LanGame game;
  std::string error;
  IsLanQuery(data, size);
  if (!DecodeLanAnswer(data, size, game, error)) {
    if (error.empty()) std::abort();  // a refusal always says which field
    return 0;
  }
  if (EncodeLanAnswer(game) != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
