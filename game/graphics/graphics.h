// Procedures of the vector graphics and text subsystem, grouped by file.
#pragma once
#include <string>

#include "common/text_fields.h"
#include "game/shell/game_window.h"

// shapes.cpp
void LoadShipShapes(GameWindow& g);
// Reads the N + 1 points of a .2do point list; closed adds a copy of point 0.
// maxRadius (when given) receives the largest distance of a file point from the origin.
void ReadShapePoints(FieldReader& reader, bool closed, Shape& shape, float* maxRadius = nullptr);
void ScaleShipShapes(GameWindow& g);
void ScaleShapePoints(Shape& shape, int first, int last, float factor);  // halves away from zero

// shape_draw.cpp
// Rotates by angle (radians, clockwise on screen) and moves to (x, y): points 0..last.
void TransformShape(const ShapePoint* points, int last, float angle, float x, float y, CanvasPoint* out);
void TransformShape(const Shape& shape, float angle, float x, float y, CanvasPoint* out);
void DrawOutline(GameWindow& g, const CanvasPoint* points, int last, int32_t colour);
void EraseOutline(GameWindow& g, const CanvasPoint* points, int last);

// vectors.cpp
float NormaliseVector(float& x, float& y);  // returns the old length; (0, 0) stays and gives 0
float VectorLength(float x, float y);
float ScaleVectorTo(float& x, float& y, float length);  // returns the old length

// font.cpp
void LoadFont(GameWindow& g);
void ScaleFont(GameWindow& g);
// Lays out upper-case text (at most 32 characters) at size factor `size` relative
// to its top left: glyphs[0..len-1], the width including one pixel after the
// last character, and the line height.
void LayoutText(const GameWindow& g, const std::string& text, float size, TextGlyph* glyphs,
                int32_t& width, int32_t& height);

// text_objects.cpp
void InitTextSlotNumbers(GameWindow& g);
// slot -1 takes the first free dynamic slot (stays -1 and returns false when none
// is free). x or y -1 centres; otherwise absolute pixels or a fraction of the play area.
bool CreateTextObject(GameWindow& g, int16_t& slot, const std::string& text, bool xAbsolute, float x,
                      bool yAbsolute, float y, float size, int32_t lifetime, int32_t colour,
                      int16_t colourMode);
void SetTextObjectText(GameWindow& g, int16_t slot, const std::string& text);
void LayoutTextObject(GameWindow& g, int16_t slot, const std::string& text, bool reposition, bool xAbsolute,
                      float x, bool yAbsolute, float y, float size);
void RemoveTextObject(GameWindow& g, int16_t slot);  // dynamic: freed; reserved: hidden
void PlaceTextBelow(GameWindow& g, int16_t upper, int16_t lower);
void ClearAllTextObjects(GameWindow& g);  // removes slots 0..50 and clears in-use and on-screen flags
void EraseTextObject(GameWindow& g, TextObject& t);

// text_update.cpp
void UpdateTextObjects(GameWindow& g);
// A cycling text's colour: the palette colour, lifted towards white when it is
// too dark to read on black (at least the brightness of pure red).
uint32_t ReadableTextColour(uint32_t rgb);

// palette.cpp
void BuildRainbowPalette(GameWindow& g);

// stars.cpp
void ScatterStars(GameWindow& g);
void TwinkleStars(GameWindow& g);

// scaling.cpp
void ScaleShapesToScreen(GameWindow& g);  // exactly once after every asset load
void ScaleShipRules(GameWindow& g);       // thrust, ship speed limit and the junk speed cap
