// The beam look: how the canvas's one-pixel lines appear on the screen.
// Thin shows the canvas as it is; Bright draws every lit pixel as a square
// of ceil(h / 1000) screen pixels (h: the picture's height on the screen);
// Glow adds a soft halo around the bright lines, brighter where lines cross.
// The look is applied only where the canvas becomes the picture: the game,
// its canvas and what it records never see it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_scale.h"

enum class BeamLook : uint8_t { kThin, kBright, kGlow };
constexpr int kBeamLooks = 3;
constexpr BeamLook kDefaultBeamLook = BeamLook::kBright;
constexpr const char* kBeamPreference = "beam";  // its key in the preferences file

const char* BeamLookName(BeamLook look);  // "Thin", "Bright", "Glow"
// The look a name stands for (ASCII case ignored), or fallback.
BeamLook BeamLookFromName(std::string_view name, BeamLook fallback);

// Line width on a picture pictureHeight pixels high: ceil(h / 1000), at least 1.
int BeamWidth(int pictureHeight);
// Side of the cells the halo is built on, in screen pixels, for a line width.
int GlowBlock(int beamWidth);
// How far the halo reaches from a lit pixel, in screen pixels.
int GlowReach(int beamWidth);
// How far one lit pixel's light reaches in the look, in screen pixels.
int BeamReach(BeamLook look, int beamWidth);

// The screen picture of a canvas in a look other than Thin, kept up to date by
// regions: `plain` holds the canvas scaled to the picture's size without the
// look, and the look of any pixel depends only on plain within the reach, so
// redrawing the changed parts widened by the reach leaves no seams and no trails.
struct BeamPicture {
  BeamLook look = BeamLook::kThin;
  int width = 0, height = 0;  // the picture on the screen
  int srcW = 0, srcH = 0;     // the canvas it shows
  int beam = 1, reach = 0;
  std::vector<uint32_t> plain;  // width * height, red in the low byte (unused when shown 1:1)
  const uint32_t* source = nullptr;  // the canvas's pixels when it is shown 1:1, else plain
  CanvasScaler scaler;
  std::vector<uint32_t> bright, column;        // scratch
  std::vector<uint64_t> cells, across, sums;   // scratch for the halo: a row of cells, the blur's rows
  std::vector<uint16_t> up;                    // two halo rows and their mix, 16-bit channels
  std::vector<uint8_t> acrossLit, haloLit;
  std::vector<uint8_t> rowLit;  // which 16-pixel chunks of plain's rows are lit, for Glow's Bright
  std::vector<std::pair<int, int>> runs;
};

// Sets the picture up for a look, a canvas and a size on the screen. Returns
// true when it was set up anew: the caller then updates it with the whole canvas.
bool PrepareBeamPicture(BeamPicture& b, BeamLook look, const Canvas& c, int width, int height);
// Brings plain up to date for the changed canvas rectangles and returns the
// picture areas whose look changed (the changed areas widened by the reach;
// they may overlap), in picture coordinates.
std::vector<CanvasRect> UpdateBeamPicture(BeamPicture& b, const Canvas& c, const std::vector<CanvasRect>& changed);
// Writes the look of `area` (picture coordinates, inside the picture) to out:
// its pixel (x, y) goes to out[(outY + y) * pitch + outX + x]; with
// swapRedBlue red goes to bits 16..23.
void DrawBeamArea(BeamPicture& b, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY,
                  bool swapRedBlue);
// The whole picture the screen shows for a canvas at width x height in a look
// (scaled with the same filter as the screen; Thin at the canvas's size is the canvas).
std::vector<uint32_t> ShownPicture(const Canvas& c, BeamLook look, int width, int height);
