// Junk definitions: the two junk colours and the .Junk trees, read into the junk types.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "common/text_fields.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

// Index N leaves the last of the kJunkPoints slots free for the copy of vertex 0 that closes the
// outline.
constexpr int kMaxJunkVertexIndex = kJunkPoints - 2;  // N: vertices 0..N plus the closing copy

static int32_t ReadColourLine(FieldReader& r) {
  int32_t rgb[3];
  // Each component is clamped to 0..255 and packed with red in the low byte and blue in bits 16 to
  // 23. For example, 255, 128, 0 gives 0x0080FF.
  for (int32_t& c : rgb) c = std::clamp<int32_t>(ReadI16(r), 0, 255);
  return rgb[0] | rgb[1] << 8 | rgb[2] << 16;
}

static void ReadJunkColours(GameWindow& g) {
  // The first line of the colours file gives junkColour1 and the second gives junkColour2.
  FieldReader r = OpenFieldFile(ThemedPath(g, "Junk\\colors.txt", true));
  g.world.junkColour1 = ReadColourLine(r);
  g.world.junkColour2 = ReadColourLine(r);
}

std::string ReadJunkFile(GameWindow& g, const std::string& fileName, int index, int firstIndex) {
  const std::string path = ResolvePath(g.world.junkFolder, fileName);
  // A missing file throws instead of returning, which ends the whole load.
  if (!FileExists(path)) ThrowDataError(kErrorFileNotFound, path, 0, "the junk file is missing");
  FieldReader r = OpenFieldFile(path);
  JunkType& t = g.world.junkTypes[index];
  const int16_t n = ReadI16(r);
  if (n < 0 || n > kMaxJunkVertexIndex)
    ThrowDataError(kErrorOverflow, path, r.fieldNumber,
                   "the index of the last vertex must be 0 to " + std::to_string(kMaxJunkVertexIndex));
  // closeIndex names the closing copy, one past the last vertex read.
  t.closeIndex = static_cast<int16_t>(n + 1);
  for (int i = 0; i <= n; ++i) {
    t.vertices[i].x = ReadI32(r);
    t.vertices[i].y = ReadI32(r);
  }
  t.vertices[n + 1] = t.vertices[0];
  ReadStringField(r);  // a free description
  ReadF32(r);          // unused number
  t.spawnOffsetX = ReadF32(r);
  t.spawnOffsetY = ReadF32(r);
  t.colourFlag = ReadI16(r);
  t.scale = ReadF32(r);
  // The next file's name is returned to LoadJunkTree, where "-none-" ends the tree.
  const std::string next = ReadStringField(r);
  // A negative position is clamped to 0, the tree's root.
  int32_t position = std::max<int32_t>(ReadI16(r), 0);
  t.points = ReadI32(r);
  t.appearChance = ReadF32(r);
  t.hitPoints = ReadF32(r);
  // A position past the table names no record; keep it one that cannot match.
  t.parentType = static_cast<int16_t>(std::min<int32_t>(firstIndex + position, INT16_MAX));

  // The outline is scaled by the piece's own scale, and the spawn offsets use the same factor so
  // children still appear at the matching spot.
  t.radius = ScaleOutline(t.vertices, t.closeIndex, t.scale);
  t.spawnOffsetX *= t.scale;
  t.spawnOffsetY *= t.scale;
  return next;
}

static void ShowJunkMessage(GameWindow& g, const std::string& text) {
  ShowMessageBox(g, text, "zarvo", BoxButtons::Ok, BoxIcon::Information);
}

// Follows a tree's chain from its root file. A file naming itself ends the tree
// at once; longer loops end at the read limit.
void LoadJunkTree(GameWindow& g, const std::string& rootName) {
  World& w = g.world;
  // Every call adds one tree root, at the index the root file will take.
  const int first = static_cast<int>(w.junkTypes.size());
  w.lastJunkTree += 1;
  w.junkTreeRoots.push_back(static_cast<int16_t>(first));
  std::string name = rootName, previous;
  int reads = 0;
  while (name != "-none-") {
    // Only comparison with the file just read is possible here, so only a file that names itself
    // is caught.
    if (name == previous) {
      ShowJunkMessage(g, "Junk file references itself. The offender is:\r\r" + JoinPath(w.junkFolder, name) +
                             "\r\rUntil you fix this, this rock will be the end of its tree...\r"
                             "... and you will continue to see this annoying message.");
      break;
    }
    // The check comes before emplace_back, which keeps junkTypes at no more than kMaxJunkTypes.
    if (static_cast<int>(w.junkTypes.size()) >= kMaxJunkTypes)
      ThrowDataError(kErrorOverflow, JoinPath(w.junkFolder, name), 0,
                     "more than " + std::to_string(kMaxJunkTypes) + " junk pieces are defined");
    previous = name;
    w.junkTypes.emplace_back();
    const int index = static_cast<int>(w.junkTypes.size()) - 1;
    name = ReadJunkFile(g, name, index, first);
    // The count is taken after the read, so the piece just read stays in the tree.
    if (++reads > kMaxJunkTreeReads) {
      ShowJunkMessage(g, "Over 300 pieces of junk read in this tree (" + rootName +
                             ") so far!\rPlease check Junk file 'next file pointer' to be sure there's not a "
                             "feedback loop.");
      break;
    }
  }
  // The root records how many types its tree added, counting itself.
  w.junkTypes[first].treeSize = static_cast<int16_t>(w.junkTypes.size() - first);
}

void LoadJunk(GameWindow& g) {
  World& w = g.world;
  ReadJunkColours(g);
  // A theme without its own Junk folder uses the program's junk.
  w.junkFolder = ThemedFolder(g, "Junk");
  // Types, roots and both last indices are reset here, and LoadJunkTree raises lastJunkTree once
  // per root.
  w.junkTypes.clear();
  w.junkTreeRoots.clear();
  w.lastJunkType = -1;
  w.lastJunkTree = -1;
  // Trees load in sorted file order, so root indices follow the names.
  for (const std::string& root : ListDirectorySorted(w.junkFolder, "_*.Junk")) LoadJunkTree(g, root);
  if (w.junkTypes.empty()) {
    std::fprintf(stderr, "zarvo_V1: no junk trees (_*.Junk files) in %s\n", w.junkFolder.c_str());
    ShutDown(g);
  }
  // lastJunkType is the index of the last type, the upper bound SplitJunkPiece scans to.
  w.lastJunkType = static_cast<int16_t>(w.junkTypes.size() - 1);
}

// Vertices (halves away from zero), radius and spawn offsets become window pixels.
void ScaleJunkTypes(GameWindow& g) {
  const GameStyle& s = g.settings.style;
  // The factor is the global game scale times the window pixel scale times the junk scale.
  const float factor = s.globalGameScale * g.area.pixelScale * s.junkScale;
  for (JunkType& t : g.world.junkTypes) {
    // Every vertex slot is scaled, including those past closeIndex.
    for (CanvasPoint& v : t.vertices) {
      // For example, factor 1.5 turns 3 into 4.5 and then 5, and turns -3 into -5.
      v.x = RoundHalfAway(static_cast<double>(v.x) * factor);
      v.y = RoundHalfAway(static_cast<double>(v.y) * factor);
    }
    // The radius is scaled directly rather than measured again from the rounded vertices.
    t.radius *= factor;
    t.spawnOffsetX *= factor;
    t.spawnOffsetY *= factor;
  }
}
