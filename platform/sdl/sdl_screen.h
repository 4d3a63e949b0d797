// The game window on the screen: its size, full screen or window, the pace of
// event passes, and showing the canvas.
#pragma once
#include <SDL.h>

#include <chrono>
#include <string>

#include "platform/beam_look.h"
#include "platform/canvas_scale.h"
#include "platform/platform.h"

struct SdlScreen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // only while the canvas is scaled
  SDL_Texture* texture = nullptr;
  int texW = 0, texH = 0;
  bool windowed = false;
  bool shown = false;        // a window opens hidden until it has its size and a first picture
  bool redrawAll = true;     // the whole picture must be shown again (resize, shake, new path)
  bool onSurface = false;    // drawn straight into the window surface, no renderer
  CanvasScaler scaler;
  BeamLook look = BeamLook::kThin;  // the look last shown; a new one redraws everything
  BeamPicture beam;                 // the picture in a look other than Thin
  std::vector<uint32_t> staging;    // the look at the canvas's size, for the texture paths
  bool noSurface = false;    // the window offered no surface: always the renderer
  bool uploadAll = false;    // ZARVO_FULL_PRESENT=1: upload and present the whole canvas every pass
  int offsetX = 0, offsetY = 0;  // screen shake, in canvas pixels
  std::chrono::steady_clock::duration framePeriod{};
  std::chrono::steady_clock::time_point nextFrame{};
};

// sdl_screen.cpp
bool OpenScreen(SdlScreen& s, bool windowed, const DisplayMode& desktop, int refreshRate, std::string& error);
void CloseScreen(SdlScreen& s);
// In a window: the canvas's size when the desktop has room for it, otherwise
// the largest size of the same shape that fits.
void FitWindowToCanvas(SdlScreen& s, const Canvas& c);
void ToggleFullScreen(SdlScreen& s, const Canvas& c);
void SetScreenOffset(SdlScreen& s, int x, int y);
// Waits for the next frame of the display's refresh rate, so that a loop that
// has nothing new to show does not spin.
void PaceFrame(SdlScreen& s);
// Shows what changed on the canvas since the last call; nothing when nothing did.
void PresentCanvas(SdlScreen& s, Canvas& c, BeamLook look);
// The size of the picture in the window (the canvas's size before the first present).
void ShownSize(const SdlScreen& s, const Canvas& c, int& width, int& height);
