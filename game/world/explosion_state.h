// Explosion shapes (reloaded with the assets) and the 101 explosion slots (freed at every game start).
#pragma once
#include <cstdint>
#include <string>

#include "platform/canvas.h"

constexpr int kExplosionShapes = 51;   // shapes 0..50, Explode00.2do .. Explode50.2do
constexpr int kMaxExplosions = 101;    // slots 0..100
constexpr int kExplosionPoints = 101;  // point slots of a shape or an explosion

struct ExplosionPoint {
  float x = 0;
  float y = 0;
};

// One explosion shape as read from its file; lengths and growth in pixels after the scaling pass.
struct ExplosionShape {
  int16_t kind = 0;          // its own index
  int16_t slowMotion = 0;    // the game runs slowed while an explosion of this shape is in progress
  int16_t blast = 0;         // damages and pushes what is near
  int16_t randomDamage = 0;  // damage varies between half and one and a half times `damage`
  float damage = 0;          // blast damage (read only for blast shapes)
  int16_t shake = 0;         // shakes the game window
  int32_t shakeAmount = 0;   // largest window offset, pixels
  float maxScale = 0;        // scale at which a growing explosion ends
  float growthSpeed = 0;     // scale per game ms at the start; negative: shrinking
  float radius = 0;          // largest point distance from the centre
  ExplosionPoint points[kExplosionPoints];  // outline (the closing copy of point 0 included) or dots
  int32_t count = 0;         // points to draw: N + 1 dots, or N + 2 for a closed outline
  int16_t dots = 0;          // separate pixels instead of an outline
  int16_t red = 0, green = 0, blue = 0;  // 0..255
  int16_t randomColour = 0;  // a random palette colour each frame
  std::string soundFile;     // relative to the program folder, "" for none
  int16_t sound = -1;        // sound number the sound load assigns, -1 = none
};

// One explosion in progress: its shape's values plus the run-time state.
struct Explosion {
  int16_t active = 0;        // growing or shrinking now
  int16_t drawn = 0;         // on screen: erase before the slot is reused
  int16_t kind = 0;          // shape it came from
  int16_t owner = -1;        // player credited with what the blast destroys, -1 = none
  int16_t slowMotion = 0;
  int16_t blast = 0;
  float damage = 0;          // blast damage at full strength
  float frameDamage = 0;     // damage dealt by the blast this frame
  int16_t shake = 0;
  int32_t shakeAmount = 0;   // pixels
  float maxScale = 0;
  float growthSpeed = 0;     // the shape's growth speed times 0.8..1.2
  float growth = 0;          // current growth, scale per game ms
  float scale = 0;           // current scale of the points
  float radius = 0;          // pixels at scale 1
  float x = 0, y = 0;        // centre, window pixels
  ExplosionPoint points[kExplosionPoints];      // the shape's points turned by a random angle
  CanvasPoint screenPoints[kExplosionPoints];   // as last drawn
  int32_t count = 0;
  int16_t dots = 0;
  int16_t red = 0, green = 0, blue = 0;
  int16_t randomColour = 0;
};

struct Explosions {
  ExplosionShape explosionShapes[kExplosionShapes];
  Explosion explosions[kMaxExplosions];
  std::string explosionsFolder;  // folder the shapes were read from
};
