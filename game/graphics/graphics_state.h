// Shapes, font, text objects, palette and stars; shapes and font reloaded with the assets, text slots cleared on reload.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

constexpr int kFontGlyphs = 128;      // character codes 0..127; higher codes draw glyph 127
constexpr int kGlyphPoints = 17;      // points per glyph (last point index at most 16)
constexpr int kLineHeightGlyph = 76;  // the capital L sets the line height of all text
constexpr int kMaxTextObjects = 51;   // slots 0..50
constexpr int kFirstDynamicSlot = 35; // 0..34 reserved, 35..50 handed out on demand
constexpr int kMaxTextLength = 32;    // characters per text object
constexpr int kHudLines = 5;
constexpr int kHudPlayers = 4;
constexpr int kHighScoreLines = 10;
constexpr int kPaletteSize = 256;

// A point of a shape in object units (virtual units before the scaling pass,
// pixels after it), relative to the object's centre of rotation.
struct ShapePoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A point list read from a .2do file. A closed shape repeats point 0 after the
// file's points, so one polyline of last + 1 points draws the whole outline.
struct Shape {
  std::vector<ShapePoint> points;  // indexes 0..last
  int16_t last = -1;               // index of the last stored point, -1 = empty
};

// One character of the vector font, one open polyline.
struct Glyph {
  int16_t lastPoint = 0;               // N: points 0..N are used
  ShapePoint points[kGlyphPoints] = {};  // origin at the top left of the cell, y down
  int32_t advance = 0;                 // largest x + 2; 0 for a missing glyph
  int32_t cellHeight = 0;              // largest y + 2
};

// One laid-out character: window pixels once its text object has placed it.
struct TextGlyph {
  int16_t lastPoint = 0;
  CanvasPoint points[kGlyphPoints] = {};
  int32_t advance = 0;  // pixels
};

struct TextObject {
  int16_t inUse = 0;      // the slot holds a text
  int16_t visible = 0;    // the text should be on screen
  float lifeLeft = 0;     // game ms left
  float lifetime = 0;     // game ms given at creation; 0 or less = no lifetime
  int16_t drawn = 0;      // on screen now: erase before moving or hiding
  int32_t colour = 0;     // RGB, colour mode 0
  int16_t colourMode = 0; // 0 fixed colour, 1 fast rainbow, 2 slow rainbow
  int32_t x = 0, y = 0;   // top left, window pixels
  int32_t width = 0, height = 0;  // pixels, from the layout
  float size = 0;         // layout size factor
  float redrawTimer = 0;  // game ms since the last redraw
  TextGlyph glyphs[kMaxTextLength];
  int16_t lastGlyph = -1; // characters - 1
  std::string text;       // upper case, at most 32 characters
};

struct Star {
  int32_t x = 0, y = 0;  // window pixels
  int32_t colour = 0;    // RGB before the twinkle factor
};

struct Graphics {
  // Ship shapes as loaded (player copies are sized from these).
  Shape shipShape;     // PlayerShip1.2do, closed
  Shape shipBBox;      // ShipBBox.2do, closed; points 0..2 are the collision triangle
  Shape thrustShape;   // ShipThrust.2do, open
  std::string objectsFolder;  // folder the three ship files came from
  float shipRadius = 0;       // largest distance of a ShipBBox.2do point from the origin
  // Junk speed limit, pixels per game ms, set by the scaling pass; belongs with
  // the junk tables once they exist.
  float junkSpeedCap = 0;

  Glyph fontGlyphs[kFontGlyphs];

  TextObject textObjects[kMaxTextObjects];
  // Reserved slot numbers, set by InitTextSlotNumbers.
  int16_t slotHud[kHudLines][kHudPlayers] = {};  // [line][player]: head-up display
  int16_t slotClock = 20;     // game clock; "press space to begin" on the title
  int16_t slotLogo = 21;
  int16_t slotMotd = 22;
  int16_t slotGameOver = 23;
  int16_t slotCredit = 24;
  int16_t highScoreSlots[kHighScoreLines] = {};  // 25..34 at start, 40..49 after the settings load
  int16_t cycleFast = 0;  // 0..255, palette index of colour mode 1
  int16_t cycleSlow = 0;  // 0..255, palette index of colour mode 2

  int32_t rainbowRgb[kPaletteSize] = {};
  int16_t rainbowParts[kPaletteSize][3] = {};  // red, green, blue of each entry

  std::vector<Star> stars;  // starCount + 1 stars
  float starTimer = 0;      // game ms since the last twinkle
};
