// Fuzz target: race tracks (Rally/*.Track), loaded, prepared for the racers and drawn.
#include "fuzz/fuzz_harness.h"
#include "game/race/race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Rally/1 Sunday Oval.Track", data, size);
  RunReader([](GameWindow& g) {
    g.race.tracks.clear();
    g.race.tracks.emplace_back();
    ReadTrack(g, "1 Sunday Oval.Track", 0);
    LoadTrack(g, 0);
    DrawTrack(g);
  });
  return 0;
}
