// Fuzz target: HighScores.txt.
#include "fuzz/fuzz_harness.h"
#include "game/frontend/frontend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("HighScores.txt", data, size);
  // Only DataError or ProgramExit from ReadHighScores is a normal outcome; any other exception is
  // a finding.
  RunReader([](GameWindow& g) {
    ReadHighScores(g);
  });
  return 0;
}
