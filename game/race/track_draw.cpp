// Drawing the track: checkpoints and fences every frame, and each player's
// marker beside the checkpoint it has to pass next.
#include <cmath>

#include "common/rounding.h"
#include "game/race/race.h"

namespace {

// Offset of each race player's marker along the checkpoint's unit normal, two on each side, so the
// four markers stay apart.
constexpr float kMarkerShift[kRacePlayers] = {-6, -3, 3, 6};

void DrawMarkerLine(Canvas& c, const CheckpointMarker& m, uint32_t colour) {
  SetPenColour(c, colour);
  MoveTo(c, m.x1, m.y1);
  LineTo(c, m.x2, m.y2);
}

}  // namespace

void DrawTrack(GameWindow& g) {
  const RaceState& r = g.race;
  const GameStyle& st = g.settings.style;
  Canvas& c = g.platform->canvas;
  SetPenColour(c, static_cast<uint32_t>(st.checkpointColor));
  // Entry checkpointCount is the empty one: a dot in the corner.
  for (int i = 0; i <= r.checkpointCount && i < kCheckpointSlots; ++i) {
    const TrackLine& l = r.checkpoints[i];
    MoveTo(c, RoundHalfEven(l.x1), RoundHalfEven(l.y1));
    LineTo(c, RoundHalfEven(l.x2), RoundHalfEven(l.y2));
  }
  SetPenColour(c, static_cast<uint32_t>(st.fenceColor));
  for (int f = 0; f <= r.lastFence; ++f) {
    const Fence& fence = r.fences[f];
    if (fence.lastPoint < 0) continue;
    MoveTo(c, RoundHalfEven(fence.points[0].x), RoundHalfEven(fence.points[0].y));
    for (int k = 1; k <= fence.lastPoint; ++k)
      LineTo(c, RoundHalfEven(fence.points[k].x), RoundHalfEven(fence.points[k].y));
  }
}

void DrawCheckpointMarkers(GameWindow& g) {
  RaceState& r = g.race;
  Canvas& c = g.platform->canvas;
  for (int p = 0; p < kRacePlayers; ++p) {
    const Player& s = g.players.players[p];
    if (!s.alive) continue;
    CheckpointMarker& m = r.markers[p];
    if (m.checkpoint != s.nextCheckpoint) {
      // A negative checkpoint means no marker has been drawn yet; otherwise the old line is drawn
      // over in colour 0 before the marker moves.
      if (m.checkpoint >= 0) DrawMarkerLine(c, m, 0);
      const TrackLine& l = r.checkpoints[s.nextCheckpoint];
      // Normal is the checkpoint's direction turned a quarter turn: from (0,0) to (10,0) it gives
      // (0,-10), unit (0,-1), and player 0's shift of -6 puts the marker at y = 6.
      float nx = -(l.y1 - l.y2), ny = l.x1 - l.x2;
      const float length = std::sqrt(nx * nx + ny * ny);
      // A checkpoint of no length keeps the normal (0,0), so the marker lies on it and no division
      // by zero happens.
      if (length > 0) nx /= length, ny /= length;
      const float shift = kMarkerShift[p];
      m.checkpoint = s.nextCheckpoint;
      m.x1 = RoundHalfEven(l.x1 + nx * shift);
      m.y1 = RoundHalfEven(l.y1 + ny * shift);
      m.x2 = RoundHalfEven(l.x2 + nx * shift);
      m.y2 = RoundHalfEven(l.y2 + ny * shift);
    }
    // Redrawn every frame, whether or not it moved.
    DrawMarkerLine(c, m, static_cast<uint32_t>(s.colour));
  }
}
