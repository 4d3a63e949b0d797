// LoadGravityMapFile: a ready gravity table from a binary map file of the Gravity folder.
#include <bit>
#include <cstring>
#include <fstream>

#include "common/data_error.h"
#include "common/paths.h"
#include "game/world/world.h"

// The header and cells are copied as raw bytes into floats, so only a little-endian machine reads
// them correctly.
static_assert(std::endian::native == std::endian::little, "map files are read as little-endian floats");

bool LoadGravityMapFile(GameWindow& g, const std::string& name) {
  const std::string folder = ResolvePath(g.programFolder, "Gravity");
  // Only a file of the folder listed exactly as named, letter case included.
  if (name.empty() || name.find_first_of("/\\*?") != std::string::npos) return false;
  const std::string path = JoinPath(folder, name);
  if (!FileExists(path)) return false;
  // The file is opened at its end so that tellg gives its size in bytes.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) ThrowDataError(kErrorPathAccess, path, 0, "the gravity map file cannot be read");
  const uint64_t size = static_cast<uint64_t>(f.tellg());
  f.seekg(0);
  float header[2] = {};
  if (size < sizeof header || !f.read(reinterpret_cast<char*>(header), sizeof header))
    ThrowDataError(kErrorPastEndOfFile, path, 0, "the gravity map file ends inside its header (window width and height)");
  const Canvas& c = g.platform->canvas;
  // A map made for another window size is not an error: it returns false, the same as a missing
  // file.
  if (header[0] != static_cast<float>(c.width) || header[1] != static_cast<float>(c.height)) return false;

  // There are (W + 1) x (H + 1) cells of 8 bytes each (gx then gy). For example, 640 x 480 gives
  // 641 x 481 = 308321 cells, which is 2466568 bytes after the 8-byte header.
  const uint64_t rows = static_cast<uint64_t>(c.height) + 1, cells = (static_cast<uint64_t>(c.width) + 1) * rows;
  if (size < sizeof header + 8 * cells) {
    // Whole cells present: size is at least 8 here because of the header check. Column-major order
    // turns the count into column whole / rows and row whole % rows.
    const uint64_t whole = (size - sizeof header) / 8;
    ThrowDataError(kErrorPastEndOfFile, path, 0,
                   "the gravity map file ends at cell (" + std::to_string(whole / rows) + ", " +
                       std::to_string(whole % rows) + "); a map for " + std::to_string(c.width) + " x " +
                       std::to_string(c.height) + " holds " + std::to_string(cells) + " cells");
  }
  GravityProgress progress = StartGravityProgress(g, "Loading Gravity File ", 5.0f);
  Gravity& m = g.world.gravity;
  // Sizing to the canvas makes m.width equal c.width, so the loop covers columns 0..W.
  SizeGravityTable(m, c.width, c.height);
  // One column buffer holds gx and gy interleaved for each row.
  std::vector<float> column(2 * rows);
  for (int32_t x = 0; x <= m.width; ++x) {
    if (!f.read(reinterpret_cast<char*>(column.data()), static_cast<std::streamsize>(8 * rows)))
      ThrowDataError(kErrorPastEndOfFile, path, 0,
                     "the gravity map file could not be read at column " + std::to_string(x));
    const size_t at = static_cast<size_t>(x) * rows;
    for (uint64_t y = 0; y < rows; ++y) {
      m.gx[at + y] = column[2 * y];
      m.gy[at + y] = column[2 * y + 1];
    }
    // The clock is checked only every tenth column. The share done is x / width, which reaches 1.0
    // at the last column.
    if (x % 10 == 0 && GravityProgressDue(g, progress))
      ShowGravityProgress(g, progress, static_cast<double>(x) / c.width);
  }
  EndGravityProgress(g, progress);
  return true;
}
