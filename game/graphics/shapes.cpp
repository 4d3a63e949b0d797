// .2do point lists: the ship shapes and the scaling of loaded shapes.
#include <algorithm>
#include <cmath>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

// Reads .2do point lists and scales them to the window. A list starts with the index of its last
// point, then one x,y pair per point. A closed shape gets its first point copied after the last,
// so it draws as a loop, and the largest distance of any point from the origin is reported when
// asked. The ship, its bounding shape (with that radius) and the open thrust flame come from one
// themed folder; ScaleShipShapes later multiplies them by the pixel, game and ship scales.
void ReadShapePoints(FieldReader& reader, bool closed, Shape& shape, float* maxRadius) {
  int16_t n = ReadI16(reader);
  if (n < 0)
    ThrowDataError(kErrorOverflow, reader.path, reader.fieldNumber,
                   "the index of the last point must not be negative");
  if (closed && n == INT16_MAX)
    ThrowDataError(kErrorOverflow, reader.path, reader.fieldNumber, "too many points for a closed shape");
  // Room for the n + 1 read points plus the closing copy. For example, n = 3 closed gives 5 slots:
  // points 0 to 3 are read, slot 4 repeats point 0, and last becomes 4.
  shape.points.assign(static_cast<size_t>(n) + (closed ? 2 : 1), ShapePoint{});
  double radius = 0;
  for (int i = 0; i <= n; ++i) {
    ShapePoint& p = shape.points[i];
    p.x = ReadI32(reader);
    p.y = ReadI32(reader);
    // Squares are taken in double, so large int32 coordinates cannot overflow.
    radius = std::max(radius, std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y));
  }
  if (closed) shape.points[n + 1] = shape.points[0];
  shape.last = static_cast<int16_t>(closed ? n + 1 : n);
  if (maxRadius) *maxRadius = static_cast<float>(radius);
}

static void ReadShapeFile(const std::string& folder, const std::string& name, bool closed, Shape& shape,
                          float* maxRadius = nullptr) {
  FieldReader r = OpenFieldFile(ResolvePath(folder, name));
  ReadShapePoints(r, closed, shape, maxRadius);
}

void LoadShipShapes(GameWindow& g) {
  Graphics& x = g.gfx;
  x.objectsFolder = ThemedFolder(g, "Objects");  // all three files from one folder
  ReadShapeFile(x.objectsFolder, "PlayerShip1.2do", true, x.shipShape);
  ReadShapeFile(x.objectsFolder, "ShipBBox.2do", true, x.shipBBox, &x.shipRadius);
  ReadShapeFile(x.objectsFolder, "ShipThrust.2do", false, x.thrustShape);
}

void ScaleShapePoints(Shape& shape, int first, int last, float factor) {
  // Clamped to the points that exist, so a range past the end scales only what is there; halves
  // round away from zero.
  int end = std::min(last, static_cast<int>(shape.points.size()) - 1);
  for (int i = std::max(first, 0); i <= end; ++i) {
    ShapePoint& p = shape.points[i];
    p.x = RoundHalfAway(static_cast<double>(p.x) * factor);
    p.y = RoundHalfAway(static_cast<double>(p.y) * factor);
  }
}

// Only the collision triangle of the bounding shape is used after loading, so
// only its first three points are scaled.
void ScaleShipShapes(GameWindow& g) {
  const GameStyle& s = g.settings.style;
  float factor = g.area.pixelScale * s.globalGameScale * s.shipScale;
  Graphics& x = g.gfx;
  ScaleShapePoints(x.shipShape, 0, x.shipShape.last, factor);
  ScaleShapePoints(x.thrustShape, 0, x.thrustShape.last, factor);
  ScaleShapePoints(x.shipBBox, 0, 2, factor);
  x.shipRadius *= factor;
}
