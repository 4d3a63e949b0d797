// The vector font: one glyph file per character code, and the layout of a string in it.
#include <algorithm>
#include <cstdio>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/shell/settings.h"

static std::string GlyphFileName(int code) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.char.2do", code);
  return name;
}

static std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Glyphs are drawn on a grid of a few dozen units; far larger numbers are a
// broken file, and would overflow the glyph's cell and the layout's pen.
constexpr int32_t kGlyphCoordinateLimit = 1000;

static int32_t ReadGlyphCoordinate(FieldReader& r) {
  const int32_t v = ReadI32(r);
  if (v < -kGlyphCoordinateLimit || v > kGlyphCoordinateLimit)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   "a glyph coordinate lies within -" + std::to_string(kGlyphCoordinateLimit) + " to " +
                       std::to_string(kGlyphCoordinateLimit) + ", not " + std::to_string(v));
  return v;
}

static void ReadGlyph(const std::string& path, Glyph& glyph) {
  FieldReader r = OpenFieldFile(path);
  int16_t n = ReadI16(r);
  if (n < 0 || n >= kGlyphPoints)
    ThrowDataError(kErrorOverflow, path, r.fieldNumber,
                   "a glyph holds 1 to " + std::to_string(kGlyphPoints) + " points (last point index 0 to " +
                       std::to_string(kGlyphPoints - 1) + "), not " + std::to_string(n + 1));
  int32_t maxX = 0, maxY = 0;
  for (int i = 0; i <= n; ++i) {
    glyph.points[i].x = ReadGlyphCoordinate(r);
    glyph.points[i].y = ReadGlyphCoordinate(r);
    maxX = std::max(maxX, glyph.points[i].x);
    maxY = std::max(maxY, glyph.points[i].y);
  }
  glyph.lastPoint = n;
  glyph.advance = maxX + 2;
  glyph.cellHeight = maxY + 2;
}

// Every entry starts empty, so a reload with fewer glyph files (another theme)
// does not keep glyphs of the previous load that the scaling pass would scale twice.
void LoadFont(GameWindow& g) {
  // A theme may lack the folder (its glyphs then come from the program's), the program may not.
  const std::string programFont = ResolvePath(g.programFolder, "Font");
  if (!DirectoryExists(programFont)) ThrowDataError(kErrorPathAccess, programFont, 0, "the Font folder is missing");
  for (int code = 0; code < kFontGlyphs; ++code) {
    Glyph& glyph = g.gfx.fontGlyphs[code];
    glyph = Glyph{};
    const std::string name = GlyphFileName(code);
    const std::string path = ThemedPath(g, "\\Font\\" + name, true);
    // The lookup ignores letter case; the glyph is loaded only under its exact name.
    if (!FileExists(path) || BaseName(path) != name) continue;
    ReadGlyph(path, glyph);
  }
}

void ScaleFont(GameWindow& g) {
  const double p = g.area.pixelScale;
  for (Glyph& glyph : g.gfx.fontGlyphs) {
    for (ShapePoint& pt : glyph.points) {
      pt.x = RoundHalfAway(pt.x * p);
      pt.y = RoundHalfAway(pt.y * p);
    }
    glyph.advance = RoundHalfAway(glyph.advance * p);
    glyph.cellHeight = RoundHalfAway(glyph.cellHeight * p);
  }
}

void LayoutText(const GameWindow& g, const std::string& text, float size, TextGlyph* glyphs, int32_t& width,
                int32_t& height) {
  const double s = size < 0.1f ? 0.1f : size;
  const int count = std::min(static_cast<int>(text.size()), kMaxTextLength);
  int32_t pen = 0;
  for (int i = 0; i < count; ++i) {
    const Glyph& glyph = g.gfx.fontGlyphs[std::min(static_cast<unsigned char>(text[i]), uint8_t{127})];
    TextGlyph& out = glyphs[i];
    out.lastPoint = glyph.lastPoint;
    for (int k = 0; k <= glyph.lastPoint; ++k) {
      out.points[k].x = RoundHalfEven(pen + s * glyph.points[k].x);
      out.points[k].y = RoundHalfEven(s * glyph.points[k].y);
    }
    out.advance = RoundHalfEven(s * glyph.advance);
    pen += out.advance + 1;
  }
  width = pen;
  height = RoundHalfEven(s * g.gfx.fontGlyphs[kLineHeightGlyph].cellHeight);
}
