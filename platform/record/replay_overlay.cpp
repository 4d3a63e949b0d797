// The replay's own words in a corner of the window ("REPLAY", the time, the
// speed), drawn over the game's picture only while it is shown: the pixels
// under them are put back at once, so the game's canvas stays exactly as the
// game drew it.
#include "platform/record/replay_overlay.h"

#include <algorithm>
#include <cstring>

namespace {

// A small block font, 5 columns by 7 rows, one byte a row (bit 4 leftmost).
struct Glyph {
  char c;
  uint8_t rows[7];
};
const Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},  // the multiplication sign
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const uint8_t* GlyphRows(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return g.rows;
  return kGlyphs[std::size(kGlyphs) - 1].rows;  // unknown: a blank
}

constexpr uint32_t kTextColour = 0x00E0FF;  // amber (red in the low byte)
constexpr uint32_t kBoxColour = 0x000000;

}  // namespace

std::string ReplayOverlayText(int64_t milliseconds, int speed, bool paused, bool ended) {
  if (ended) return "REPLAY ENDED - ENTER OR ESCAPE CLOSES";
  const int64_t seconds = std::max<int64_t>(0, milliseconds) / 1000;
  std::string time = std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
  std::string text = "REPLAY " + time;
  if (paused) text += " PAUSED";
  if (speed > 1) text += " x" + std::to_string(speed);
  return text;
}

void ReplayOverlay::Draw(Canvas& c, const std::string& text) {
  Restore(c);
  if (c.width <= 0 || c.height <= 0 || text.empty()) return;
  const int scale = std::max(1, c.height / 360);
  const int margin = 2 * scale;
  const int w = static_cast<int>(text.size()) * 6 * scale + margin * 2 - scale;
  const int h = 7 * scale + margin * 2;
  area.w = std::min(w, c.width);
  area.h = std::min(h, c.height);
  area.x = c.width - area.w - margin * 2 > 0 ? c.width - area.w - margin * 2 : 0;
  area.y = std::min(margin * 2, c.height - area.h);
  // Keep what lies under the box, then draw the box and the words into it.
  saved.resize(static_cast<size_t>(area.w) * area.h);
  for (int y = 0; y < area.h; ++y) {
    uint32_t* row = c.pixels.data() + static_cast<size_t>(area.y + y) * c.width + area.x;
    std::memcpy(saved.data() + static_cast<size_t>(y) * area.w, row, area.w * sizeof(uint32_t));
    std::fill(row, row + area.w, kBoxColour);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* rows = GlyphRows(text[i]);
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx) {
        if (!(rows[gy] & (0x10 >> gx))) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            const int x = margin + (static_cast<int>(i) * 6 + gx) * scale + sx;
            const int y = margin + gy * scale + sy;
            if (x < area.w && y < area.h)
              c.pixels[static_cast<size_t>(area.y + y) * c.width + area.x + x] = kTextColour;
          }
      }
  }
  MarkCanvasDirty(c, area.x, area.y, area.x + area.w - 1, area.y + area.h - 1);
  drawn = true;
}

void ReplayOverlay::Restore(Canvas& c) {
  if (!drawn) return;
  drawn = false;
  if (area.x + area.w > c.width || area.y + area.h > c.height) return;  // resized: nothing of it is left
  for (int y = 0; y < area.h; ++y)
    std::memcpy(c.pixels.data() + static_cast<size_t>(area.y + y) * c.width + area.x,
                saved.data() + static_cast<size_t>(y) * area.w, area.w * sizeof(uint32_t));
  // Shown again as the game left it at the next showing.
  MarkCanvasDirty(c, area.x, area.y, area.x + area.w - 1, area.y + area.h - 1);
}
