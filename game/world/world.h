// Procedures of the world subsystem (junk, gravity, enemies, explosions), grouped by file.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/shell/game_window.h"

// geometry.cpp
bool SegmentsCrossTest(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy);
// The same test giving the crossing point (p stays unchanged when they do not cross).
bool SegmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, float& px,
                   float& py);
// Multiplies outline points 0..last by an object's own scale (halves to even) and
// returns its radius: the farthest point's distance from the centre plus 2.
float ScaleOutline(CanvasPoint* points, int last, float scale);

// What the collision tests need of an enemy ship slot.
struct CollisionBox {
  float left = 0, right = 0, top = 0, bottom = 0;
};
struct EnemyContact {
  bool active = false;
  float x = 0, y = 0;
  CollisionBox box;
  const CanvasPoint* outline = nullptr;  // outline as last drawn, points 0..closeIndex
  int closeIndex = -1;
};

// enemy_types.cpp
void LoadEnemyTypes(GameWindow& g);  // EnemyShipList.txt and every enemy file it names
void ReadEnemyFile(GameWindow& g, const std::string& fileName, int type);
void ScaleEnemyTypes(GameWindow& g);
int16_t LastEnemyType(const GameWindow& g);  // -1 when no enemy types are loaded
float EnemyTypeAppearChance(const GameWindow& g, int16_t type);  // 0 outside the loaded types
float EnemyTypeMinLevel(const GameWindow& g, int16_t type);

// enemy_ships.cpp
// A ship of this type in the first free slot; nothing when all four are in play
// or the type is not on the enemy list.
void SpawnEnemy(GameWindow& g, int16_t type);
void ClearEnemies(GameWindow& g);  // all out of play; the next one in 30 s
void SetAllEnemyShipTargetChances(GameWindow& g, float chance);
void SetEnemyBox(EnemyShip& e);  // x +/- radius, y +/- radius
EnemyContact EnemyContactOf(const GameWindow& g, int slot);
void EnemyLeaves(GameWindow& g, int slot);  // out of play with a small explosion, no points
// Takes damage; a destroyed ship explodes and scores for the attacker (-1 = nobody).
void HitEnemy(GameWindow& g, int slot, int attacker, float damage);
void DrawEnemies(GameWindow& g);

// enemy_motion.cpp
void UpdateEnemies(GameWindow& g);
void ChooseEnemyTarget(GameWindow& g, int slot);  // the nearest living player, or a random point
void SteerEnemy(GameWindow& g, int slot);
float IntoZeroToTwoPi(float a);  // a heading brought into 0..2pi; 0 for nan or infinity

// aiming.cpp
void EnemyFire(GameWindow& g, int slot);
// Heading at which a shot of this speed from (ex, ey) meets a target at (tx, ty)
// keeping the velocity (vx, vy); a random heading when the search finds none.
float LeadAim(GameWindow& g, float tx, float ty, float vx, float vy, float ex, float ey, float speed);

// gravity_build.cpp
void BuildGravityMap(GameWindow& g);  // the last asset step while gravity is on
// Fills every cell of the sized table with the sources' pull times scale. threads: 0 = the
// table's buildThreads, 1 = the calling thread only; betweenBlocks (on the calling thread)
// gets the share done.
void ComputeGravityField(const std::vector<GravitySource>& sources, float scale, Gravity& m, int threads,
                         const std::function<void(double)>& betweenBlocks);
double LargestGravityFactor(const std::vector<GravitySource>& sources, int32_t width, int32_t height);

// gravity_sources_draw.cpp
bool GravitySourcesShown(const GameWindow& g);  // gravity on and Preferences.txt's gravity.sources (on by default)
// Ring radius of source i in pixels: larger for a stronger source, by its share of the strongest.
float GravitySourceRadius(const std::vector<GravitySource>& sources, size_t i, float pixelScale);
void DrawGravitySources(GameWindow& g);  // every frame, before the ships

// gravity_field.cpp
void ComputeGravityColumns(const std::vector<GravitySource>& sources, float scale, int32_t firstColumn,
                           int32_t endColumn, Gravity& m);
void ScaleGravityTable(Gravity& m, float factor);

// gravity_literal.cpp
// The plain double-precision loop over pixels 0..width x 0..height into the sized
// table (zeroed first); returns the largest single-source factor.
double ComputeGravityFieldLiteral(const std::vector<GravitySource>& sources, float width, float height, Gravity& m);

// gravity_map_file.cpp
bool LoadGravityMapFile(GameWindow& g, const std::string& name);  // false: missing or another window size

// gravity_progress.cpp
GravityProgress StartGravityProgress(GameWindow& g, const std::string& prefix, float size);
bool GravityProgressDue(GameWindow& g, const GravityProgress& p);  // a time slice has passed
void ShowGravityProgress(GameWindow& g, GravityProgress& p, double done);
void EndGravityProgress(GameWindow& g, GravityProgress& p);

// gravity_table.cpp
void SizeGravityTable(Gravity& m, int32_t width, int32_t height);  // (width+1) x (height+1) cells
float GravityCapScale(const GameWindow& g, double maxFactor);  // 1 when no cap is needed
void CapGravityMap(GameWindow& g, double maxFactor);
// The cell under (x, y) rounded; (0, 0) outside the table.
void GravityAt(const GameWindow& g, float x, float y, float& gx, float& gy);

// junk_types.cpp
void LoadJunk(GameWindow& g);  // colours and every tree; ends the program when there is no junk
void LoadJunkTree(GameWindow& g, const std::string& rootName);
// Reads one .Junk file into junkTypes[index]; returns the name of the next file of the tree.
std::string ReadJunkFile(GameWindow& g, const std::string& fileName, int index, int firstIndex);
void ScaleJunkTypes(GameWindow& g);

// junk_field.cpp
void ResetJunkField(GameWindow& g);
void SpawnWave(GameWindow& g, int count);
void SplitJunkPiece(GameWindow& g, int slot);
void SpawnChildPiece(GameWindow& g, int type, int parent);
float RandomJunkSpin(GameWindow& g, float factor);  // random x 2pi x factor, random sign
void PlaceJunkOutline(JunkPiece& j);  // screenPoints from the model points, angle and centre
void SetJunkBox(JunkPiece& j);

// junk_motion.cpp
void MoveJunk(GameWindow& g);  // ends with the wave check when the field is empty
void DrawJunk(GameWindow& g);

// levels.cpp
void WaveCheck(GameWindow& g);
void EnemySchedule(GameWindow& g);
int CountActiveJunk(const GameWindow& g);
// Draws index floor(rnd x count) until a fresh draw is at most chance(index);
// -1 when count is 0 or 1001 draws accept nothing.
int16_t DrawAcceptedIndex(GameWindow& g, int count, const std::function<float(int16_t)>& chance);

// collision_helpers.cpp
void ComputeHull(GameWindow& g, int p);
void EnsureHull(GameWindow& g, int p);  // computes the hull unless this frame's is ready
bool SegmentCrossesHull(float ax, float ay, float bx, float by, const Player& s);
bool OutlineCrossesHull(const CanvasPoint* outline, int closeIndex, const Player& s);
bool HullsCross(const Player& p, const Player& q);
// Rejects a segment only when both ends lie beyond the same side of the box
// (an end inside the box, its top and bottom edges included, is beyond none).
// Inline and without branches: every shot meets every junk piece's box in
// every frame, all boxes in one loop.
inline bool SegmentMayTouchBox(float ax, float ay, float bx, float by, const CollisionBox& box) {
  const bool beyond = ((ax <= box.left) & (bx <= box.left)) | ((ax >= box.right) & (bx >= box.right)) |
                      ((ay < box.top) & (by < box.top)) | ((ay > box.bottom) & (by > box.bottom));
  return !beyond;
}

// collisions.cpp
void CollideShips(GameWindow& g);
void CollideEnemies(GameWindow& g);
void CollideShots(GameWindow& g);
// The hit test of one active shot, its outcome included (damage, pushes, shots ended): true on a hit.
bool ShotHitTest(GameWindow& g, int shot);

// explosion_shapes.cpp
void LoadExplosionShapes(GameWindow& g);
void ScaleExplosionShapes(GameWindow& g);
float ExplosionShapeFirstY(const GameWindow& g, int kind);  // y of point 0 of an explosion shape, pixels

// explosions.cpp
// Starts an explosion of shape kind at (x, y) with starting scale size, plus its
// copies across the edges when they wrap. owner: player credited with its blast, -1 = none.
void SpawnExplosion(GameWindow& g, int kind, float x, float y, float size, int owner);
void StartExplosion(GameWindow& g, int kind, float x, float y, float size, int owner);  // one, no copies
void UpdateExplosions(GameWindow& g);  // also sets the time scale for the next frame
void ClearExplosions(GameWindow& g);
void ExplosionBlast(GameWindow& g, int slot);
