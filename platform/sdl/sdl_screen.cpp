// Showing the canvas. The changed rectangles are drawn straight into the
// window surface, copied when the picture is shown 1:1 and scaled with
// bilinear filtering otherwise, and only they are sent to the display; when
// they are many or large the whole picture goes in one piece, which then costs
// less. A pass with nothing new presents nothing. Where the window has no surface of its
// own the canvas goes through a texture (linear filtering when scaled).
#include "platform/sdl/sdl_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

bool CreateRenderer(SdlScreen& s) {
  // Passes are paced by PaceFrame on both paths, so that they can be compared
  // pass for pass; the renderer does not wait for the display's refresh.
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  return s.renderer != nullptr;
}

void DropRenderer(SdlScreen& s) {
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  s.texture = nullptr, s.renderer = nullptr;
  s.texW = s.texH = 0;
}

// Where the canvas lands in the output: as large as fits with its shape kept, centred.
SDL_Rect FitRect(const SdlScreen& s, const Canvas& c, int outW, int outH) {
  const double scale = std::min(static_cast<double>(outW) / c.width, static_cast<double>(outH) / c.height);
  SDL_Rect dst;
  dst.w = static_cast<int>(c.width * scale);
  dst.h = static_cast<int>(c.height * scale);
  dst.x = (outW - dst.w) / 2 + static_cast<int>(s.offsetX * scale);
  dst.y = (outH - dst.h) / 2 + static_cast<int>(s.offsetY * scale);
  return dst;
}

bool EnsureTexture(SdlScreen& s, const Canvas& c) {
  if (s.texture && s.texW == c.width && s.texH == c.height) return false;
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, c.width,
                                c.height);
  s.texW = c.width, s.texH = c.height;
  return true;
}

// The whole canvas through the renderer every pass, unfiltered.
void PresentWhole(SdlScreen& s, Canvas& c) {
  if (!s.renderer && !CreateRenderer(s)) return;
  EnsureTexture(s, c);
  TakeDirtyRects(c);
  int ow, oh;
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  const SDL_Rect dst = FitRect(s, c, ow, oh);
  if (s.look == BeamLook::kThin) {
    SDL_UpdateTexture(s.texture, nullptr, c.pixels.data(), c.width * 4);
  } else {
    // The look at the canvas's size, with the line width of the picture on the screen.
    PrepareBeamPicture(s.beam, s.look, c, c.width, c.height);
    s.beam.beam = BeamWidth(dst.h) * c.height / std::max(1, dst.h);
    s.beam.beam = std::max(1, s.beam.beam);
    s.beam.reach = BeamReach(s.look, s.beam.beam);
    // Drawn straight into the texture, so that the picture is written once.
    void* pixels = nullptr;
    int pitch = 0;
    UpdateBeamPicture(s.beam, c, {CanvasRect{0, 0, c.width, c.height}});
    if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) == 0) {
      DrawBeamArea(s.beam, CanvasRect{0, 0, c.width, c.height}, static_cast<uint32_t*>(pixels), pitch / 4, 0, 0,
                   false);
      SDL_UnlockTexture(s.texture);
    }
  }
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dst);
  SDL_RenderPresent(s.renderer);
}

void PresentThroughTexture(SdlScreen& s, const Canvas& c, std::vector<CanvasRect> rects) {
  if (!s.renderer && !CreateRenderer(s)) return;
  const bool all = EnsureTexture(s, c) || s.redrawAll;
  if (!s.texture) return;
  int ow, oh;
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  const SDL_Rect dst = FitRect(s, c, ow, oh);
  const bool exact = dst.w == c.width && dst.h == c.height;
  SDL_SetTextureScaleMode(s.texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (all) rects.assign(1, CanvasRect{0, 0, c.width, c.height});
  const uint32_t* from = c.pixels.data();
  if (s.look != BeamLook::kThin) {
    // The look at the canvas's size, with the line width of the picture on the screen.
    if (PrepareBeamPicture(s.beam, s.look, c, c.width, c.height)) rects.assign(1, CanvasRect{0, 0, c.width, c.height});
    s.beam.beam = std::max(1, BeamWidth(dst.h) * c.height / std::max(1, dst.h));
    s.beam.reach = BeamReach(s.look, s.beam.beam);
    s.staging.resize(c.pixels.size());
    rects = UpdateBeamPicture(s.beam, c, rects);
    for (const CanvasRect& a : rects) DrawBeamArea(s.beam, a, s.staging.data(), c.width, 0, 0, false);
    from = s.staging.data();
  }
  for (const CanvasRect& r : rects) {
    const SDL_Rect area{r.x, r.y, r.w, r.h};
    SDL_UpdateTexture(s.texture, &area, from + static_cast<size_t>(r.y) * c.width + r.x, c.width * 4);
  }
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dst);
  SDL_RenderPresent(s.renderer);
  s.redrawAll = false;
}

// False when the window has no 32-bit surface of its own to draw into.
bool PresentOnSurface(SdlScreen& s, const Canvas& c, std::vector<CanvasRect> rects) {
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  const Uint32 format = surface->format->format;
  const bool redHigh = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (!redHigh && format != SDL_PIXELFORMAT_BGR888 && format != SDL_PIXELFORMAT_ABGR8888) return false;
  const bool all = s.redrawAll;
  if (all) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    rects.assign(1, CanvasRect{0, 0, c.width, c.height});
  }
  const SDL_Rect dst = FitRect(s, c, surface->w, surface->h);
  const bool exact = dst.w == c.width && dst.h == c.height;
  if (!exact) PrepareScaler(s.scaler, c.width, c.height, dst.w, dst.h);
  uint32_t* pixels = static_cast<uint32_t*>(surface->pixels);
  const int pitch = surface->pitch / 4;
  std::vector<SDL_Rect> sent;
  if (s.look != BeamLook::kThin) {
    // The changed parts go into the plain picture; their look, widened by its
    // reach, into the window.
    if (PrepareBeamPicture(s.beam, s.look, c, dst.w, dst.h) && !all) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      rects.assign(1, CanvasRect{0, 0, c.width, c.height});
      s.redrawAll = true;
    }
    for (CanvasRect a : UpdateBeamPicture(s.beam, c, rects)) {
      const int x0 = std::max(a.x, -dst.x), y0 = std::max(a.y, -dst.y);
      const int x1 = std::min(a.x + a.w, surface->w - dst.x), y1 = std::min(a.y + a.h, surface->h - dst.y);
      if (x0 >= x1 || y0 >= y1) continue;
      a = {x0, y0, x1 - x0, y1 - y0};
      DrawBeamArea(s.beam, a, pixels, pitch, dst.x, dst.y, redHigh);
      sent.push_back({dst.x + a.x, dst.y + a.y, a.w, a.h});
    }
    if (s.redrawAll)
      SDL_UpdateWindowSurface(s.window);
    else if (!sent.empty())
      SDL_UpdateWindowSurfaceRects(s.window, sent.data(), static_cast<int>(sent.size()));
    s.redrawAll = false;
    return true;
  }
  for (const CanvasRect& r : rects) {
    // The area in the picture's own coordinates, cut to what lies in the window
    // (a shaken picture moves partly out of it).
    CanvasRect a = exact ? r : ScaledArea(s.scaler, r);
    const int x0 = std::max(a.x, -dst.x), y0 = std::max(a.y, -dst.y);
    const int x1 = std::min(a.x + a.w, surface->w - dst.x), y1 = std::min(a.y + a.h, surface->h - dst.y);
    if (x0 >= x1 || y0 >= y1) continue;
    a = {x0, y0, x1 - x0, y1 - y0};
    if (exact) {
      CopyCanvasArea(c, a, pixels, pitch, dst.x, dst.y, redHigh);
    } else {
      ScaleCanvasArea(s.scaler, c, a, pixels, pitch, dst.x, dst.y, redHigh);
    }
    sent.push_back({dst.x + a.x, dst.y + a.y, a.w, a.h});
  }
  if (all)
    SDL_UpdateWindowSurface(s.window);
  else if (!sent.empty())
    SDL_UpdateWindowSurfaceRects(s.window, sent.data(), static_cast<int>(sent.size()));
  s.redrawAll = false;
  return true;
}

}  // namespace

bool OpenScreen(SdlScreen& s, bool windowed, const DisplayMode& desktop, int refreshRate, std::string& error) {
  s.windowed = windowed;
  const char* whole = std::getenv("ZARVO_FULL_PRESENT");
  s.uploadAll = whole && *whole && *whole != '0';
  // The window surface is the display system's own image (shared memory on
  // X11), not a texture drawn by a renderer of SDL's choosing: only then does
  // sending a few rectangles cost less than sending the whole window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A window stays hidden until the canvas has its size and a first picture.
  const Uint32 flags =
      windowed ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN : SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
  const int w = windowed ? 640 : desktop.width, h = windowed ? 480 : desktop.height;
  s.window = SDL_CreateWindow("zarvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!s.window) {
    error = std::string("Cannot open the game window: ") + SDL_GetError();
    return false;
  }
  s.shown = !windowed;
  if (!CreateRenderer(s)) {
    error = std::string("Cannot draw into the game window: ") + SDL_GetError();
    return false;
  }
  const int hz = std::clamp(refreshRate > 0 ? refreshRate : 60, 30, 240);
  s.framePeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / hz;
  s.redrawAll = true;
  return true;
}

void CloseScreen(SdlScreen& s) {
  DropRenderer(s);
  if (s.window) SDL_DestroyWindow(s.window);  // leaving full screen gives the desktop back
  s.window = nullptr;
}

void FitWindowToCanvas(SdlScreen& s, const Canvas& c) {
  if (!s.window || !s.windowed || c.width <= 0 || c.height <= 0) return;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
  SDL_Rect room{0, 0, c.width, c.height};
  if (SDL_GetDisplayUsableBounds(display, &room) != 0) SDL_GetDisplayBounds(display, &room);
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(s.window, &top, &left, &bottom, &right);  // none without a window manager
  const int roomW = std::max(1, room.w - left - right), roomH = std::max(1, room.h - top - bottom);
  int w = c.width, h = c.height;
  if (w > roomW || h > roomH) {
    const double scale = std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h);
    w = std::max(1, static_cast<int>(w * scale));
    h = std::max(1, static_cast<int>(h * scale));
  }
  SDL_SetWindowSize(s.window, w, h);
  SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  s.redrawAll = true;
}

void ToggleFullScreen(SdlScreen& s, const Canvas& c) {
  if (!s.window) return;
  s.windowed = !s.windowed;
  if (s.windowed) {
    SDL_SetWindowFullscreen(s.window, 0);
    SDL_SetWindowBordered(s.window, SDL_TRUE);
    SDL_SetWindowResizable(s.window, SDL_TRUE);
    FitWindowToCanvas(s, c);
  } else {
    // Cover the display first: with no window manager to act on it, the
    // full-screen request alone leaves the window where it was.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(s.window)), &bounds) == 0) {
      SDL_SetWindowBordered(s.window, SDL_FALSE);
      SDL_SetWindowPosition(s.window, bounds.x, bounds.y);
      SDL_SetWindowSize(s.window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  s.redrawAll = true;
}

void SetScreenOffset(SdlScreen& s, int x, int y) {
  if (x == s.offsetX && y == s.offsetY) return;
  s.offsetX = x, s.offsetY = y;
  s.redrawAll = true;
}

void PaceFrame(SdlScreen& s) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point now = Clock::now();
  if (now < s.nextFrame) {
    std::this_thread::sleep_until(s.nextFrame);
    now = s.nextFrame;
  }
  // Keep the beat; after a long frame start a new one from now instead of rushing to catch up.
  s.nextFrame = now - s.nextFrame < s.framePeriod ? s.nextFrame + s.framePeriod : now + s.framePeriod;
}

void ShownSize(const SdlScreen& s, const Canvas& c, int& width, int& height) {
  width = c.width, height = c.height;
  if (!s.window || c.width <= 0 || c.height <= 0) return;
  int ow = 0, oh = 0;
  SDL_GetWindowSize(s.window, &ow, &oh);
  if (ow <= 0 || oh <= 0) return;
  const double scale = std::min(static_cast<double>(ow) / c.width, static_cast<double>(oh) / c.height);
  width = static_cast<int>(c.width * scale);
  height = static_cast<int>(c.height * scale);
}

void PresentCanvas(SdlScreen& s, Canvas& c, BeamLook look) {
  if (!s.window || c.width <= 0 || c.height <= 0) return;
  if (look != s.look) {
    s.look = look;
    s.redrawAll = true;
  }
  if (!s.shown) {
    SDL_ShowWindow(s.window);
    s.shown = true;
    s.redrawAll = true;
  }
  if (s.uploadAll) {
    PresentWhole(s, c);
    return;
  }
  if (!s.noSurface && !s.onSurface) {
    // The window surface and a renderer cannot both draw into one window.
    DropRenderer(s);
    s.onSurface = true;
    s.redrawAll = true;
  }
  std::vector<CanvasRect> rects = TakeDirtyRects(c);
  if (rects.empty() && !s.redrawAll) return;
  // Many or large changed parts: the whole picture in one piece costs less.
  if (ChangedPartsCostMore(rects, c.width, c.height)) rects.assign(1, CanvasRect{0, 0, c.width, c.height});
  if (s.onSurface) {
    if (PresentOnSurface(s, c, rects)) return;
    s.onSurface = false;
    s.noSurface = true;
    s.redrawAll = true;
  }
  PresentThroughTexture(s, c, std::move(rects));
}
