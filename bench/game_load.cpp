// The loaded game window the frame benches share.
#include "bench/game_load.h"

#include <algorithm>
#include <vector>

#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

void LoadBenchGame(GameWindow& g, Platform& platform, const std::string& folder, int width, int height, bool gravity) {
  platform.SetMode({width, height, 32});
  g.platform = &platform;
  g.programFolder = folder;
  // The fixed seed means every fresh load draws the same pieces, shots and pickups, so separate
  // timed runs see the same frames.
  g.rng.fixedSeed = true;
  SeedRandom(g.rng, 77);
  g.shell.skipStartupTest = -1;
  InitTextSlotNumbers(g);
  LoadSettings(g);
  g.settings.style.raceMode = 0;
  // With maxJunk at kMaxJunk, KeepLoad may fill every junk slot (full load asks for kMaxJunk
  // pieces).
  g.settings.style.maxJunk = kMaxJunk;
  g.settings.style.gravityOn = gravity ? -1 : 0;
  ComputePlayArea(g);
  BuildRainbowPalette(g);
  int16_t result = 0;
  LoadAssets(g, 0, result);
  ScaleShapesToScreen(g);
  g.shell.gameRunning = -1;
  LayoutHud(g, true);
  const PlayArea& a = g.area;
  for (int p = 0; p < kMaxPlayers; ++p) {
    JoinPlayer(g, p);
    Player& s = g.players.players[p];
    s.alive = -1;
    s.warpTimer = -500;
    // Ships are spread across the play width: player 0 at 0.2 of it, player 3 at 0.8.
    s.x = a.playLeft + a.playWidth * (0.2f + 0.2f * p);
    s.y = a.playCentreY;
    s.thrusting = -1;
    (p % 2 ? s.turningLeft : s.turningRight) = -1;
  }
}

namespace {

// A random wave piece in slot i, anywhere on the field.
void AddPiece(GameWindow& g, int i) {
  World& w = g.world;
  // The modulo keeps the index in range should the product reach lastJunkTree + 1, folding it back
  // to tree 0.
  const int tree = static_cast<int>(Rnd(g) * (w.lastJunkTree + 1)) % (w.lastJunkTree + 1);
  const int root = w.junkTreeRoots[tree];
  const JunkType& t = w.junkTypes[root];
  JunkPiece& j = w.junk[i];
  j.active = -1;
  j.type = static_cast<int16_t>(root);
  j.closeIndex = t.closeIndex;
  // closeIndex + 1 points are copied, so the point at closeIndex is included.
  std::copy(t.vertices, t.vertices + t.closeIndex + 1, j.modelPoints);
  j.radius = t.radius;
  j.hitPoints = t.hitPoints;
  j.colour = w.junkColour1;
  j.x = g.area.playLeft + Rnd(g) * g.area.playWidth;
  j.y = g.area.playTop + Rnd(g) * g.area.playHeight;
  const float cap = g.gfx.junkSpeedCap;
  // For Rnd in 0..1, each velocity component falls between -cap/2 and cap/2.
  j.vx = (Rnd(g) - 0.5f) * cap;
  j.vy = (Rnd(g) - 0.5f) * cap;
  j.spin = RandomJunkSpin(g, 0.0005f);
  SetJunkBox(j);
  PlaceJunkOutline(j);
}

// Keeps every explosion slot busy with grown-up explosions, dot clouds in the even slots.
void KeepExplosions(GameWindow& g) {
  std::vector<int> dotKinds, outlineKinds;
  for (int k = 0; k < kExplosionShapes; ++k) {
    const ExplosionShape& s = g.world.explosions.explosionShapes[k];
    if (s.growthSpeed > 0) (s.dots ? dotKinds : outlineKinds).push_back(k);
  }
  // Without at least one kind of each, the modulo below would divide by a zero size.
  if (dotKinds.empty() || outlineKinds.empty()) return;
  Explosion* slots = g.world.explosions.explosions;
  for (int i = 0; i < kMaxExplosions; ++i) {
    // A slot is reused only once it is neither active nor still drawn, so running explosions are
    // never cut short.
    if (slots[i].active || slots[i].drawn) continue;
    const std::vector<int>& kinds = i % 2 == 0 ? dotKinds : outlineKinds;
    const int kind = kinds[static_cast<size_t>(Rnd(g) * kinds.size()) % kinds.size()];
    StartExplosion(g, kind, g.area.playLeft + Rnd(g) * g.area.playWidth, g.area.playTop + Rnd(g) * g.area.playHeight,
                   0, -1);
  }
}

}  // namespace

void KeepLoad(GameWindow& g, int pieces, int shots, bool explosions) {
  if (explosions) KeepExplosions(g);
  int active = CountActiveJunk(g);
  // Only free slots are filled, and only up to `pieces`; extra active pieces are never removed.
  for (int i = 0; i < kMaxJunk && active < pieces; ++i)
    if (!g.world.junk[i].active && !g.world.junk[i].drawn) AddPiece(g, i), ++active;
  Weapons& ws = g.players.weapons;
  int flying = 0;
  for (const Shot& s : ws.shots) flying += s.active ? 1 : 0;
  for (int i = 0; i < kMaxShots && flying < shots; ++i) {
    if (ws.shots[i].active || ws.shots[i].drawn) continue;
    const Player& s = g.players.players[i % kMaxPlayers];
    // The owner cycles through the four players by slot index; the angle is uniform over a full
    // turn (2π).
    CreateShot(g, s.weaponSlot[kSlotFire1], g.settings.style.startWeapon, Rnd(g) * 6.2831855f, s.x, s.y, s.vx,
               s.vy);
    ++flying;
  }
  for (int w = 0; w < kMaxWeapons; ++w)
    if (!ws.weapons[w].inUse) CreateWeapon(g, ChooseRandomWeapon(g), -1, 0, 0, 0);
  // The ships are kept alive, invulnerable and at full health, so every frame keeps all four in
  // play.
  for (Player& s : g.players.players) {
    s.alive = -1;
    s.invulnerable = -1;
    s.health = 100;
  }
}

