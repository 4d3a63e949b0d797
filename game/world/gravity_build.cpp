// BuildGravityMap: reads the gravity definition and builds the table from its
// sources on every core, with the progress text, or loads the map file it names.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "common/text_fields.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

namespace {

constexpr int32_t kBlockColumns = 16;  // columns a thread takes at a time
[[maybe_unused]] constexpr int kMaxBuildThreads = 16;  // unused in a single-threaded build

// Columns are handed out a block at a time; every thread writes only its own columns.
struct ColumnWork {
  const std::vector<GravitySource>& sources;
  float scale;
  Gravity& map;
  std::atomic<int32_t> next{0};
  std::atomic<int32_t> done{0};
  std::atomic<bool> stop{false};

  bool RunBlock() {
    if (stop.load(std::memory_order_relaxed)) return false;
    const int32_t first = next.fetch_add(kBlockColumns);
    if (first > map.width) return false;
    const int32_t end = std::min(first + kBlockColumns, map.width + 1);
    ComputeGravityColumns(sources, scale, first, end, map);
    done.fetch_add(end - first);
    return true;
  }
};

// Threads asked for (0: one per core), as many as this build can run.
int BuildThreadCount(int asked) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)asked;
  return 1;
#else
  const int n = asked > 0 ? asked : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(n, 1, kMaxBuildThreads);
#endif
}

// Stops and joins the helper threads however the build ends: an event pass may
// end the program with an exception.
struct HelperThreads {
  ColumnWork& work;
  std::vector<std::thread> threads;
  ~HelperThreads() {
    work.stop = true;
    for (std::thread& t : threads) t.join();
  }
};

std::vector<GravitySource> ReadGravitySources(FieldReader& r, int16_t last, float width, float height) {
  std::vector<GravitySource> sources;
  for (int i = 0; i <= last; ++i) {
    GravitySource s;
    s.x = ReadF32(r) * width;
    s.y = ReadF32(r) * height;
    s.strength = ReadF32(r);
    s.falloff = ReadI16(r);
    ReadStringField(r);  // the source's label
    sources.push_back(s);
  }
  return sources;
}

}  // namespace

void ComputeGravityField(const std::vector<GravitySource>& sources, float scale, Gravity& m, int threads,
                         const std::function<void(double)>& betweenBlocks) {
  ColumnWork work{sources, scale, m};
  const int count = BuildThreadCount(threads > 0 ? threads : m.buildThreads);
  const double columns = static_cast<double>(m.width) + 1;
  {
    HelperThreads helpers{work, {}};
    for (int i = 1; i < count; ++i)
      helpers.threads.emplace_back([&work] {
        while (work.RunBlock()) {
        }
      });
    while (work.RunBlock())
      if (betweenBlocks) betweenBlocks(work.done.load() / columns);
  }
}

// The largest factor strength / D of one source lies at the pixel nearest to it
// (or, on a pixel, at a neighbour), which is within two pixels of the table's
// pixel nearest to the source; it is computed there exactly as the per-pixel loop does.
double LargestGravityFactor(const std::vector<GravitySource>& sources, int32_t width, int32_t height) {
  double maxFactor = 0;
  for (const GravitySource& s : sources) {
    if (s.falloff == kFalloffConstant) {
      maxFactor = std::max<double>(maxFactor, s.strength);
      continue;
    }
    if (!(s.strength > 0)) continue;
    const int32_t cx = std::clamp(RoundHalfEven(s.x), 0, width), cy = std::clamp(RoundHalfEven(s.y), 0, height);
    for (int32_t px = std::max(cx - 2, 0); px <= std::min(cx + 2, width); ++px)
      for (int32_t py = std::max(cy - 2, 0); py <= std::min(cy + 2, height); ++py) {
        const double dx = s.x - static_cast<double>(px), dy = s.y - static_cast<double>(py);
        const double d = std::sqrt(dx * dx + dy * dy);
        const double D = s.falloff == kFalloffInverseSquare ? d * d : d;
        if (D > 0) maxFactor = std::max(maxFactor, s.strength / D);
      }
  }
  return maxFactor;
}

void BuildGravityMap(GameWindow& g) {
  g.world.gravity.sources.clear();
  const std::string path = ResolvePath(g.programFolder, "Gravity\\" + g.settings.style.gravityFile);
  FieldReader r = OpenFieldFile(path);
  const std::string first = ReadStringField(r);
  double number = 0;
  int16_t last = 0;
  if (ParseNumberText(first, number)) {
    int32_t value = 0;
    if (!RoundHalfEvenChecked(number, INT16_MIN, INT16_MAX, value))
      ThrowDataError(kErrorOverflow, path, r.fieldNumber, "the index of the last source must be -32768 to 32767");
    last = static_cast<int16_t>(value);
  } else {
    if (LoadGravityMapFile(g, first)) {
      // The map holds the field; the sources after its name are read only to be drawn.
      try {
        const Canvas& c = g.platform->canvas;
        g.world.gravity.sources = ReadGravitySources(r, ReadI16(r), static_cast<float>(c.width),
                                                     static_cast<float>(c.height));
      } catch (const DataError&) {
        g.world.gravity.sources.clear();
      }
      return;
    }
    ShowMessageBox(g,
                   "The grav file specified is either not there or it's the wrong resolution\r"
                   "A grav map will be generated now.",
                   "zarvo", BoxButtons::Ok, BoxIcon::None);
    last = ReadI16(r);
  }
  const Canvas& c = g.platform->canvas;
  const std::vector<GravitySource> sources =
      ReadGravitySources(r, last, static_cast<float>(c.width), static_cast<float>(c.height));

  Gravity& m = g.world.gravity;
  SizeGravityTable(m, c.width, c.height);
  GravityProgress progress = StartGravityProgress(g, "Setting Gravity ", 1.5f);
  // The cap is folded into the strengths, which scales every cell as capping the finished table would.
  const float scale = GravityCapScale(g, LargestGravityFactor(sources, m.width, m.height));
  ComputeGravityField(sources, scale, m, 0, [&](double done) {
    if (GravityProgressDue(g, progress)) ShowGravityProgress(g, progress, done);
  });
  EndGravityProgress(g, progress);
  m.sources = sources;
}
