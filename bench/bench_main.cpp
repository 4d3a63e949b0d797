// zarvo_bench: runs every registered benchmark (or those whose name contains an argument).
#include <cstdlib>

#include "bench/bench.h"

std::vector<BenchEntry>& BenchRegistry() {
  static std::vector<BenchEntry> entries;
  return entries;
}

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (const BenchEntry& e : BenchRegistry()) {
    bool wanted = argc < 2;
    for (int i = 1; i < argc; ++i) wanted = wanted || e.name.find(argv[i]) != std::string::npos;
    if (!wanted) continue;
    std::printf("== %s\n", e.name.c_str());
    std::fflush(stdout);
    e.run();
  }
  return 0;
}
