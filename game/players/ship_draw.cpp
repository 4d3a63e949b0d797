// Drawing the ships each frame: health bars, outlines, aim dots and flickering flames.
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"

static int32_t Nearest(float v) { return RoundHalfEven(v); }

int32_t ScaleColour(int32_t colour, float factor) {
  auto part = [&](int shift) {
    // Each byte is scaled, rounded half to even and clamped: factor 0.6 turns 255 into 153 and 128
    // into 77; factor 1.5 turns 200 into 300, clamped to 255.
    int32_t c = Nearest(static_cast<float>((colour >> shift) & 255) * factor);
    return c < 0 ? 0 : c > 255 ? 255 : c;
  };
  return part(0) | part(8) << 8 | part(16) << 16;
}

// Rotates and moves a shape's points into screen points, as the ship convention has it.
static void PlaceShape(const Shape& shape, float h, float x, float y, std::vector<CanvasPoint>& out,
                       float tipStretch = 1) {
  const int n = shape.last + 1;
  // The buffer is reallocated only when the shape's point count changes; a negative count leaves
  // it empty.
  if (static_cast<int>(out.size()) != n) out.assign(n > 0 ? n : 0, CanvasPoint{});
  const float c = std::cos(h), s = std::sin(h);
  for (int i = 0; i < n; ++i) {
    float px = static_cast<float>(shape.points[i].x);
    float py = static_cast<float>(shape.points[i].y);
    // Only point 1's y is stretched; DrawFlame passes 1 + Rnd so that point flickers in length.
    if (i == 1 && tipStretch != 1) py *= tipStretch;
    // Rotation by the heading, then translation: at h = 0 points keep their offsets, so a negative
    // y lies above the centre.
    out[i] = {Nearest(c * px - s * py + x), Nearest(c * py + s * px + y)};
  }
}

static void DrawPoints(Canvas& canvas, const std::vector<CanvasPoint>& pts, uint32_t colour) {
  SetPenColour(canvas, colour);
  Polyline(canvas, pts.data(), static_cast<int>(pts.size()));
}

static void DrawFlame(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  Canvas& canvas = g.platform->canvas;
  const float centreX = g.area.playCentreX;
  if (s.thrusting) {
    if (s.thrustSounding) {
      // Counts real ms by dividing out timeScale, treating a non-positive one as 1; after 430 real
      // ms the thrust loop is switched on, and again on every later frame.
      s.thrustSoundTime += g.area.frameScale / (g.area.timeScale > 0 ? g.area.timeScale : 1);
      if (s.thrustSoundTime > 430) SetThrustLoop(g, true);
    } else {
      PlaySound(g, 11, centreX);
      s.thrustSoundTime = 0;
    }
    s.thrustSounding = -1;
    DrawPoints(canvas, s.flamePoints, 0);
    // The old flame is erased in black first; the new one gets a random red from 128 and green
    // from 64, with no blue.
    PlaceShape(g.gfx.thrustShape, s.heading, s.x, s.y, s.flamePoints, 1 + Rnd(g));
    int32_t r = Nearest(Rnd(g) * 128 + 128), gr = Nearest(Rnd(g) * 64 + 64);
    DrawPoints(canvas, s.flamePoints, static_cast<uint32_t>(r | gr << 8));
  } else if (s.thrustSounding) {
    SetThrustLoop(g, false);
    PlaySound(g, 13, centreX);
    DrawPoints(canvas, s.flamePoints, 0);
    s.thrustSounding = 0;
  }
}

void DrawShips(GameWindow& g) {
  Canvas& canvas = g.platform->canvas;
  const int32_t statusY = g.hud.statusLineY;
  // The status line is blacked out across the canvas before the bars are redrawn, so a shrinking
  // bar shows.
  SetPenColour(canvas, 0);
  MoveTo(canvas, 0, statusY);
  LineTo(canvas, canvas.width, statusY);
  int16_t& cycle = g.players.cycleInvulnerable;
  // Advances by round(2 × frameScale), 33 at a frameScale of 16.67, wrapping within 0..255 to
  // index rainbowRgb.
  cycle = static_cast<int16_t>((cycle + Nearest(2 * g.area.frameScale)) % 256);
  for (int p = 0; p < kMaxPlayers; ++p) {
    Player& s = g.players.players[p];
    if (!s.joined) continue;
    SetPenColour(canvas, static_cast<uint32_t>(s.colour));
    MoveTo(canvas, s.healthBarX, statusY);
    LineTo(canvas, Nearest(g.hud.healthBarScale * s.health + static_cast<float>(s.healthBarX)), statusY);
    if (s.alive) {
      s.shipDrawn = -1;
      DrawPoints(canvas, s.shipPoints, 0);
      SetCanvasPixel(canvas, s.aimDotX, s.aimDotY, 0);
      // 15 ship radii along the heading: 0 is up and clockwise, so x adds sin and y subtracts cos.
      s.aimX = s.x + std::sin(s.heading) * 15 * s.shipRadius;
      s.aimY = s.y - std::cos(s.heading) * 15 * s.shipRadius;
      s.aimDotX = Nearest(s.aimX);
      s.aimDotY = Nearest(s.aimY);
      SetCanvasPixel(canvas, s.aimDotX, s.aimDotY, static_cast<uint32_t>(s.colour));
      PlaceShape(g.gfx.shipShape, s.heading, s.x, s.y, s.shipPoints);
      int32_t colour = s.colour;
      if (s.invulnerable)
        colour = g.gfx.rainbowRgb[cycle];
      else if (s.ghost)
        colour = ScaleColour(s.colour, 0.6f);
      DrawPoints(canvas, s.shipPoints, static_cast<uint32_t>(colour));
    } else if (s.shipDrawn) {
      DrawPoints(canvas, s.shipPoints, 0);
      // The aim dot goes with the ship, so no lone dot stays while it is away.
      SetCanvasPixel(canvas, s.aimDotX, s.aimDotY, 0);
      s.shipDrawn = 0;
    }
    // Runs for dead ships too, so a flame left from thrusting is erased and its stop sound played.
    DrawFlame(g, p);
  }
}
