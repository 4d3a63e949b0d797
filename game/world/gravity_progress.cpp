// The progress text of the gravity build and load: drawn and presented once per
// time slice, so that a player sees it move without presenting every column.
#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

GravityProgress StartGravityProgress(GameWindow& g, const std::string& prefix, float size) {
  GravityProgress p;
  p.prefix = prefix;
  CreateTextObject(g, p.slot, prefix + "0%", false, -1, false, -1, size, 0, 0xFFFFFF, 0);
  ShowGravityProgress(g, p, 0);
  return p;
}

bool GravityProgressDue(GameWindow& g, const GravityProgress& p) {
  return g.platform->Milliseconds() - p.lastPass >= g.world.gravity.progressSliceMs;
}

// Sets the text to the share done (0..1) and draws it; the event pass that follows shows it.
void ShowGravityProgress(GameWindow& g, GravityProgress& p, double done) {
  if (p.slot >= 0) SetTextObjectText(g, p.slot, p.prefix + std::to_string(RoundHalfAway(done * 100)) + "%");
  UpdateTextObjects(g);
  DoEvents(g);
  p.lastPass = g.platform->Milliseconds();
}

void EndGravityProgress(GameWindow& g, GravityProgress& p) {
  if (p.slot >= 0) RemoveTextObject(g, p.slot);
  p.slot = -1;
}
