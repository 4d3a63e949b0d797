// The Player record: one of four ships with its flight state, bindings and race progress.
#pragma once
#include <cstdint>
#include <vector>

#include "common/control_set_format.h"
#include "platform/canvas.h"
#include "platform/platform.h"

constexpr int kMaxPlayers = 4;

struct HullPoint {
  float x = 0, y = 0;  // window pixels
};

// Control types of a player.
// kControlKeyboard, kControlJoystick and kControlMouse come with the control-set reader.
constexpr int16_t kControlRacer = -2;

struct Player {
  float x = 0, y = 0;          // ship centre, window pixels
  float vx = 0, vy = 0;        // pixels per game ms
  float prevX = 0, prevY = 0;  // centre before this frame's move
  float aimX = 0, aimY = 0;    // aim dot, 15 ship radii ahead
  int16_t wrapped = 0;         // jumped this frame (wrap or race warp)
  float heading = 0;           // radians, 0 up, clockwise
  float prevHeading = 0;
  float thrust = 0;              // pixels per game ms squared while thrusting
  int16_t weaponSlot[3] = {-1, -1, -1};  // fire 1, fire 2, item: weapon instance or -1
  float health = 100;            // 0..100
  int16_t lives = -2;            // below 0: out; -2 once taken out
  int32_t score = 0;
  int32_t pointsToBonus = 0;
  int32_t junkKills = 0;         // since the last respawn
  int16_t team = 0;
  int16_t joined = 0;
  int16_t alive = 0;
  int16_t invulnerable = 0;
  int16_t ghost = 0;
  int16_t piercing = 0;
  int16_t damageBoost = 0;
  int32_t warpTimer = 0;         // out: ms to return; in play: 500 down to -500
  float respawnDelay = 0;        // game ms before a respawn is tried
  int32_t colour = 0;            // RGB
  int32_t healthBarX = 0;
  std::vector<CanvasPoint> shipPoints;   // outline as last drawn
  std::vector<CanvasPoint> flamePoints;  // flame as last drawn
  HullPoint hullPoints[3] = {};          // collision triangle this frame
  int16_t hullReady = 0;
  float shipRadius = 0;
  float boxLeft = 0, boxRight = 0, boxBottom = 0, boxTop = 0;
  float thrustSoundTime = 0;     // real ms since the thrust-on sound
  int16_t thrustSounding = 0;
  int16_t shipDrawn = 0;
  int32_t aimDotX = -1, aimDotY = -1;  // aim dot pixel as last set (erased in black)
  // Controls, from the control set.
  int16_t controlType = kControlKeyboard;
  int32_t joystickId = 0;
  int16_t gamepadMode = 0;
  int32_t deadZone = 0;
  int16_t thrustButtons = 0;
  int32_t joyCentreX = 0, joyCentreY = 0, joyCentreZ = 0;
  JoystickCaps joyCaps;
  // The joined player's joystick was pulled out: the ship stands, held out of
  // play; nothing hits it (junk, ships, enemies, shots, blasts) until it comes back.
  int16_t padDisconnected = 0;
  uint32_t padButtonsSeen = 0;  // its buttons at the last look for Start and Back
  int16_t keyLeft = 0, keyRight = 0, keyThrust = 0;
  int16_t warpButtons = 0;
  int16_t keyWarp = 0, keyFire1 = 0, keyFire2 = 0;
  int16_t thrusting = 0, turningLeft = 0, turningRight = 0;  // this frame's input
  // Online: this frame's input set the heading (a mouse, or a stick the ship
  // faces), which then keeps the heading it had before for the turn's effects.
  int16_t headingFromInput = 0;
  // Race progress.
  int16_t lapsDone = 0;
  int16_t nextCheckpoint = 0;
  int16_t finishPlace = -1;
  float finishTime = 0;
  float bestLapTime = 1000000;
  float lapTime = 0;
};
