// Online play's figures: four headless machines on loopback, each joiner behind
// the test relay with 2 % loss at four round trips, 16 ms frames. Prints each
// machine's input delay, longest wait, bytes sent per frame and the CPU its
// networking takes per frame, beside the full-load frame of "frame ratio".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench.h"

namespace {

// The lines a command prints, echoed as they come.
std::string RunAndEcho(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    std::fputs(line, stdout);
    std::fflush(stdout);
    out += line;
  }
  pclose(p);
  return out;
}

// The largest number that follows each occurrence of key.
double LargestAfter(const std::string& text, const std::string& key) {
  double most = 0;
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
    most = std::max(most, std::atof(text.c_str() + at + key.size()));
  return most;
}

void RunNet() {
  const std::string script = std::string(ZARVO_SOURCE_DATA) + "/../tests/game/online_fault_test.sh";
  const std::string sessions =
      RunAndEcho("'" + script + "' '" + ZARVO_GAME_EXE + "' '" + ZARVO_SOURCE_DATA + "' bench 2>&1");
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string frame = n > 0 ? RunAndEcho("'" + std::string(self, n) + "' 'frame ratio' 2>&1") : "";
  const double full = LargestAfter(frame, "1920x1080: median ");
  const double net = LargestAfter(sessions, "network cpu ");
  const double waiting = LargestAfter(sessions, "us/frame (and ");
  const double kb = LargestAfter(sessions, "bytes/frame (");
  std::printf("  most bytes sent by one machine: %.1f KB/s at 60 frames/s (target: under 8 KB/s)\n", kb);
  if (full > 0)
    std::printf("  most networking CPU of one machine: %.0f us per frame = %.1f %% of the full-load frame's %.0f us "
                "(target: under 5 %%)\n",
                net, 100 * net / full, full);
  std::printf("  and at most %.0f us per frame receiving while waiting for late inputs (left out above: a headless "
              "session runs as fast as the inputs come, so it waits far more than a game at 60 frames/s)\n",
              waiting);
}

BenchRegistrar reg("net", RunNet);

}  // namespace
