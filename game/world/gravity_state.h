// The gravity map: one acceleration per window pixel, built with the assets.
// Replaced at every asset load while gravity is on; never changed during play.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Falloff kinds of a gravity source; any other value pulls by inverse distance.
constexpr int16_t kFalloffInverseSquare = 1;
constexpr int16_t kFalloffConstant = 2;

// One point source of a gravity definition, only while the map is built.
struct GravitySource {
  float x = 0, y = 0;   // pixels in the window (the file gives fractions of its size)
  float strength = 0;   // pull; negative pushes away
  int16_t falloff = 0;  // kFalloffInverseSquare, kFalloffConstant, else inverse distance
};

struct Gravity {
  int32_t width = 0;          // W: the table has columns x = 0..W (the window width at build time)
  int32_t height = 0;         // H: rows y = 0..H
  std::vector<float> gx, gy;  // px per game ms², column by column: cell (x, y) at x * (H + 1) + y
  int progressSliceMs = 50;   // platform ms between progress passes while the table is built
  int buildThreads = 0;       // threads for the build; 0 = one per core, 1 = the single-thread path
  // The definition's sources as last loaded (none while gravity is off), drawn
  // faintly so that players can see what pulls their ship.
  std::vector<GravitySource> sources;
};

// The progress text shown while the table is built or loaded.
struct GravityProgress {
  int16_t slot = -1;     // text object, -1 when no slot was free
  std::string prefix;    // "Setting Gravity " or "Loading Gravity File "
  int64_t lastPass = 0;  // platform ms of the last progress pass
};
