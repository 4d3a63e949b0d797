// The scaling pass after every asset load: virtual units become window pixels.
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/world/world.h"

// Speeds of the ship rules scale like the ship; the junk speed cap follows from
// the scaled ship limit.
void ScaleShipRules(GameWindow& g) {
  GameStyle& s = g.settings.style;
  const float factor = g.area.pixelScale * s.globalGameScale;
  s.thrustStrength *= factor;
  s.maxShipSpeed *= factor;
  g.gfx.junkSpeedCap = s.maxShipSpeed * s.maxJunkSpeed;
}

// One line per loaded table, in this order. Each table's owner adds the
// procedure that scales its own lengths and speeds. Not idempotent: it runs
// exactly once after each load.
static void (*const kTableScalers[])(GameWindow&) = {
    ScaleFont,
    ScaleShipRules,
    ScaleShipShapes,
    ScaleJunkTypes,
    ScaleWeaponTypes,
    ScaleExplosionShapes,
    ScaleEnemyTypes,
};

void ScaleShapesToScreen(GameWindow& g) {
  for (auto scale : kTableScalers) scale(g);
}
