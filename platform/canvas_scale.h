// Drawing the canvas scaled into a 32-bit picture with bilinear filtering,
// one region at a time: every output pixel depends only on where it lies in
// the whole scaled picture, so redrawing just the changed regions leaves no seams.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/canvas.h"

struct CanvasScaler {
  int srcW = 0, srcH = 0, dstW = 0, dstH = 0;
  std::vector<int32_t> col, row;  // first source column / row of each output column / row
  std::vector<uint16_t> colFrac, rowFrac;  // weight of the next one, 0..256
  std::vector<uint16_t> colWeight;  // colFrac of each output column four times, one per byte of a pixel
  // Scratch of ScaleCanvasArea: two source rows mixed across (over the area's
  // columns), which source row each holds, and which 16-pixel chunks of each are lit.
  std::vector<uint32_t> across[2];
  std::vector<uint8_t> acrossLit[2];
  int acrossRow[2] = {-1, -1};
};

// Red and blue exchanged (bytes 0 and 2 of each pixel), for a pixel or a
// vector of pixels: the X window wants red high.
template <typename Pixels>
inline Pixels SwapRedBlue(Pixels p) {
  return (p & 0xFF00) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
}

// canvas_scale.cpp
// Sets the scaler up for a canvas of srcW x srcH shown at dstW x dstH.
void PrepareScaler(CanvasScaler& s, int srcW, int srcH, int dstW, int dstH);
// The output rectangle (in the scaled picture's own coordinates) that a
// changed canvas rectangle affects, with one source pixel of slack for the filter.
CanvasRect ScaledArea(const CanvasScaler& s, const CanvasRect& changed);
// Writes `area` of the scaled picture into out: its pixel (x, y) goes to
// out[(outY + y) * pitch + outX + x]. The caller keeps the area inside out.
// With swapRedBlue the output has red in bits 16..23 instead of 0..7.
// Each output pixel is the mix down of two source rows each mixed across, with
// the 8-bit weights truncated at every step; a picture shown 1:1 is copied.
void ScaleCanvasArea(CanvasScaler& s, const Canvas& c, const CanvasRect& area, uint32_t* out, int pitch,
                     int outX, int outY, bool swapRedBlue);
// The same for a picture shown 1:1: area (inside the canvas) copied, red moved
// high with swapRedBlue. A plain loop: a general format conversion per changed
// part costs more in setting up than in copying.
void CopyCanvasArea(const Canvas& c, const CanvasRect& area, uint32_t* out, int pitch, int outX, int outY,
                    bool swapRedBlue);
