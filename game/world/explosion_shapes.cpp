// The 51 explosion shape files: loading, scaling to the screen and the first point's y.
#include <cmath>
#include <cstdio>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/shell/settings.h"
#include "game/world/world.h"

namespace {

// Shapes whose point 0 sets the size of warp and arrival flashes: callers divide by its y.
bool SizedByFirstY(int kind) { return kind == 7 || kind == 8; }

void ReadExplosionShape(const std::string& path, int kind, ExplosionShape& s) {
  FieldReader r = OpenFieldFile(path);
  s = ExplosionShape{};
  s.kind = static_cast<int16_t>(kind);
  ReadStringField(r);  // name
  const int16_t n = ReadI16(r);
  const int nField = r.fieldNumber;
  if (n < 0) ThrowDataError(kErrorOverflow, r.path, nField, "the index of the last point must not be negative");
  if (n >= kExplosionPoints)
    ThrowDataError(kErrorOverflow, r.path, nField,
                   "an explosion shape holds at most " + std::to_string(kExplosionPoints) + " points");
  for (int j = 0; j <= n; ++j) {
    s.points[j].x = ReadF32(r);
    s.points[j].y = ReadF32(r);
  }
  ReadStringField(r);  // free text
  s.dots = IsTrueFlag(ReadStringField(r)) ? -1 : 0;
  if (!s.dots && n + 1 >= kExplosionPoints)
    ThrowDataError(kErrorOverflow, r.path, nField,
                   "an outline holds at most " + std::to_string(kExplosionPoints - 1) +
                       " points (one slot closes it)");
  if (s.dots) {
    s.count = n + 1;
  } else {
    s.points[n + 1] = s.points[0];
    s.count = n + 2;
  }
  s.blast = IsTrueFlag(ReadStringField(r)) ? -1 : 0;
  s.maxScale = ReadF32(r);
  if (!(s.maxScale > 0)) ThrowDataError(kErrorOverflow, r.path, r.fieldNumber, "maxScale must be above 0");
  s.growthSpeed = ReadF32(r);
  if (s.growthSpeed == 0)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber, "growthSpeed must not be 0 (the explosion would never end)");
  s.red = ReadI16(r);
  s.green = ReadI16(r);
  s.blue = ReadI16(r);
  s.randomColour = IsTrueFlag(ReadStringField(r)) ? -1 : 0;
  const float sizeFactor = ReadF32(r);
  s.slowMotion = IsTrueFlag(ReadStringField(r)) ? -1 : 0;
  s.shake = IsTrueFlag(ReadStringField(r)) ? -1 : 0;
  s.shakeAmount = ReadI32(r);
  s.soundFile = ReadStringField(r);
  if (s.blast) {
    s.damage = ReadF32(r);
    s.randomDamage = ReadBool16(r);
  }

  for (int j = 0; j < s.count; ++j) {
    s.points[j].x *= sizeFactor;
    s.points[j].y *= sizeFactor;
    s.radius = std::max(s.radius, std::hypot(s.points[j].x, s.points[j].y));
  }
  if (SizedByFirstY(kind) && s.points[0].y == 0)
    ThrowDataError(kErrorOverflow, r.path, 4, "point 0 needs a y other than 0: warp flash sizes are divided by it");
}

}  // namespace

void LoadExplosionShapes(GameWindow& g) {
  Explosions& e = g.world.explosions;
  e.explosionsFolder = ThemedFolder(g, "Explosions");
  for (int k = 0; k < kExplosionShapes; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "Explode%02d.2do", k);
    ReadExplosionShape(ResolvePath(e.explosionsFolder, name), k, e.explosionShapes[k]);
  }
}

// All 101 point slots and the radius scale like the rest of the world. The
// scale limit and the growth stay: an explosion's size is its points times its
// scale, so scaling both would count the screen and the game scale twice.
void ScaleExplosionShapes(GameWindow& g) {
  const float factor = g.area.pixelScale * g.settings.style.globalGameScale;
  for (ExplosionShape& s : g.world.explosions.explosionShapes) {
    for (ExplosionPoint& p : s.points) {
      p.x *= factor;
      p.y *= factor;
    }
    s.radius *= factor;
  }
}

float ExplosionShapeFirstY(const GameWindow& g, int kind) {
  if (kind < 0 || kind >= kExplosionShapes) return 0;
  return g.world.explosions.explosionShapes[kind].points[0].y;
}
