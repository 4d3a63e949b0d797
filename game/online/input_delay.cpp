// How far ahead inputs are sent. The host picks it from the round trips it
// measures and puts it in its own input for a frame; every machine takes the
// new delay from the frame after that one on, so all change at the same frame.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "game/online/online.h"

namespace {

constexpr int kChooseEvery = 30;      // frames between the host's looks at the round trips
constexpr int kShorterAfter = 8;      // looks in a row that all allow a shorter delay before it shrinks
constexpr int kShortestDelay = 2;
constexpr int kLongestDelay = 60;     // what an input packet may carry

}  // namespace

uint8_t InputDelayFor(int roundTripMs, int spreadMs, int stepMs) {
  // A joiner's input reaches another joiner through the host: a whole round
  // trip, plus its spread, plus a frame for the machines' own work.
  const int step = std::max(1, stepMs);
  const int need = std::max(0, roundTripMs) + 2 * std::max(0, spreadMs) + step;
  return static_cast<uint8_t>(std::clamp((need + step - 1) / step + 1, kShortestDelay, kLongestDelay));
}

int HostRoundTripMs(GameWindow& g, int* spread) {
  OnlineState& o = g.online;
  int rtt = 0, var = 0;
  for (size_t m = 1; m < o.machines.size(); ++m) {
    if (!o.machines[m].present) continue;
    rtt = std::max(rtt, o.net->RoundTripMs(o.machines[m].peer));
    var = std::max(var, o.net->RoundTripSpreadMs(o.machines[m].peer));
  }
  if (spread) *spread = var;
  return rtt;
}

uint8_t HostChoosesInputDelay(GameWindow& g) {
  OnlineState& o = g.online;
  if (o.plannedDelay == 0) o.plannedDelay = o.delay;
  if ((o.frame - o.startFrame) % kChooseEvery != 0) return o.plannedDelay;
  int spread = 0;
  const int rtt = HostRoundTripMs(g, &spread);
  const uint8_t wanted = InputDelayFor(rtt, spread, o.stepMs);
  // A joiner answers a Frame with its next input: a round trip, its spread and
  // a frame or two after it went. Later than that, the Frames it lacks go again.
  o.resendMicros = (int64_t{rtt} + 2 * int64_t{spread} + 2 * std::max<int64_t>(o.stepMs, 16)) * 1000;
  // Longer at once (a machine waiting costs every machine); shorter only
  // once the line has been better for a while, so the delay does not swing.
  if (wanted > o.plannedDelay) {
    o.plannedDelay = wanted;
    o.shorterLooks = 0;
  } else if (wanted + 1 < o.plannedDelay && ++o.shorterLooks >= kShorterAfter) {
    o.plannedDelay = wanted;
    o.shorterLooks = 0;
  } else if (wanted + 1 >= o.plannedDelay) {
    o.shorterLooks = 0;
  }
  return o.plannedDelay;
}

int64_t NetClockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t ThreadCpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t ThreadCpuReadingNanos() {
  std::array<int64_t, 15> tries{};
  for (int64_t& t : tries) {
    const int64_t a = ThreadCpuNanos();
    t = ThreadCpuNanos() - a;
  }
  std::nth_element(tries.begin(), tries.begin() + tries.size() / 2, tries.end());
  return tries[tries.size() / 2];
}

void ReportOnlineFigures(GameWindow& g, uint32_t played) {
  OnlineState& o = g.online;
  if (!o.net) return;
  const NetFigures& f = o.figures;
  const double frameCpu = played ? static_cast<double>(ThreadCpuNanos() - f.startCpuNanos) / 1000.0 / played : 0;
  const auto perFrame = [&](int64_t nanos, uint32_t spans) {
    return played ? static_cast<double>(std::max<int64_t>(0, nanos - spans * f.readingNanos)) / 1000.0 / played : 0.0;
  };
  const double bytesPerFrame = played ? static_cast<double>(o.net->BytesSent() - f.startBytes) / played : 0;
  // Headless runs go as fast as the inputs come, so bytes count per frame and
  // per second of a game at 60 frames a second.
  std::fprintf(stderr,
               "zarvo_V1: online figures: frames %u, input delay %u..%u, longest wait %.0f ms, waits over 250 ms %u, "
               "sent %.0f bytes/frame (%.1f KB/s at 60 frames/s), network cpu %.1f us/frame (and %.1f us/frame "
               "while waiting for inputs) of %.1f us/frame, %.1f us per pair of cpu clock readings left out\n",
               played, f.shortestDelay, f.longestDelay, f.longestWaitMicros / 1000.0, f.longWaits, bytesPerFrame,
               bytesPerFrame * 60 / 1000, perFrame(f.netCpuNanos, f.netSpans), perFrame(f.waitCpuNanos, f.waitSpans),
               frameCpu, f.readingNanos / 1000.0);
}
