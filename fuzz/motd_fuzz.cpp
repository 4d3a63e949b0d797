// Fuzz target: the message of the day (MOTD.txt).
#include "fuzz/fuzz_harness.h"
#include "game/frontend/frontend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("MOTD.txt", data, size);
  RunReader([](GameWindow& g) {
    ShowMessageOfTheDay(g);
  });
  return 0;
}
