// Message boxes: every one is printed to stderr; when the desktop cannot show it,
// it is drawn into the game window with the vector font and answered from the keyboard.
#include <algorithm>
#include <cctype>
#include <iostream>
#include <vector>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"

namespace {

constexpr int kKeyReturn = 0x0D, kKeyEscape = 0x1B, kKeySpace = 0x20;
constexpr uint32_t kBoxWhite = 0xFFFFFF;
constexpr uint32_t kBoxTitle = 0x40E0FF;  // amber
constexpr uint32_t kBoxGrey = 0xC0C0C0;
constexpr int kMaxBoxLines = 12;  // text lines; a longer text ends in "..."

struct KeyAnswer {
  int key;
  int answer;
};

// One row per button layout: the default answer (Enter, Space), the one Escape
// gives, the letters, and the line that tells the player the keys.
struct BoxKeys {
  BoxButtons buttons;
  int defaultAnswer;
  int escapeAnswer;
  KeyAnswer letters[3];
  const char* keysLine;
};

const BoxKeys kBoxKeys[] = {
    {BoxButtons::Ok, kAnswerOk, kAnswerOk, {{'O', kAnswerOk}}, "ENTER = OK"},
    {BoxButtons::OkCancel, kAnswerOk, kAnswerCancel, {{'O', kAnswerOk}, {'C', kAnswerCancel}},
     "ENTER = OK   ESC = CANCEL"},
    {BoxButtons::YesNo, kAnswerYes, kAnswerNo, {{'Y', kAnswerYes}, {'N', kAnswerNo}}, "Y = YES   N = NO"},
    {BoxButtons::YesNoCancel, kAnswerYes, kAnswerCancel,
     {{'Y', kAnswerYes}, {'N', kAnswerNo}, {'C', kAnswerCancel}}, "Y = YES   N = NO   ESC = CANCEL"},
    {BoxButtons::RetryCancel, kAnswerRetry, kAnswerCancel, {{'R', kAnswerRetry}, {'C', kAnswerCancel}},
     "R = RETRY   ESC = CANCEL"},
};

const BoxKeys& KeysOf(BoxButtons buttons) {
  for (const BoxKeys& k : kBoxKeys)
    if (k.buttons == buttons) return k;
  return kBoxKeys[0];
}

const char* AnswerName(int answer) {
  switch (answer) {
    case kAnswerOk: return "OK";
    case kAnswerCancel: return "Cancel";
    case kAnswerRetry: return "Retry";
    case kAnswerYes: return "Yes";
    case kAnswerNo: return "No";
    default: return "not shown";
  }
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Words go on a line while it stays within `columns` characters; a word
// longer than a line is cut. Line breaks in the text are kept.
std::vector<std::string> WrapText(const std::string& text, size_t columns) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    size_t i = start;
    while (i < end) {
      size_t wordEnd = text.find(' ', i);
      if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
      std::string word = text.substr(i, wordEnd - i);
      i = wordEnd + 1;
      if (word.empty()) continue;
      if (!line.empty() && line.size() + 1 + word.size() > columns) lines.push_back(line), line.clear();
      while (word.size() > columns) lines.push_back(word.substr(0, columns)), word.erase(0, columns);
      line += (line.empty() ? "" : " ") + word;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void FillRect(Canvas& c, int x0, int y0, int x1, int y1, uint32_t rgb) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, c.width), y1 = std::min(y1, c.height);
  for (int y = y0; y < y1; ++y)
    std::fill(c.pixels.begin() + y * c.width + x0, c.pixels.begin() + y * c.width + x1, rgb);
  MarkCanvasDirty(c, x0, y0, x1 - 1, y1 - 1);
}

// Lays out a line in pieces of the layout's 32 characters and, when `colour`
// is given, draws it with its top left at (x, y). Returns its width.
int DrawLine(GameWindow& g, const std::string& text, float size, int x, int y, const uint32_t* colour) {
  Canvas& c = g.platform->canvas;
  if (colour) SetPenColour(c, *colour);
  int pen = 0;
  for (size_t start = 0; start < text.size(); start += kMaxTextLength) {
    const std::string piece = text.substr(start, kMaxTextLength);
    TextGlyph glyphs[kMaxTextLength];
    int32_t w = 0, h = 0;
    LayoutText(g, piece, size, glyphs, w, h);
    for (size_t i = 0; colour && i < piece.size(); ++i) {
      TextGlyph& gl = glyphs[i];
      for (int k = 0; k <= gl.lastPoint; ++k) gl.points[k].x += x + pen, gl.points[k].y += y;
      Polyline(c, gl.points, gl.lastPoint + 1);
    }
    pen += w;
  }
  return pen;
}

}  // namespace

// The box in the middle of the canvas: title, wrapped text, the keys line.
void DrawMessageBox(GameWindow& g, const std::string& text, const std::string& title, BoxButtons buttons) {
  const BoxKeys& keys = KeysOf(buttons);
  Canvas& c = g.platform->canvas;
  const Glyph& l = g.gfx.fontGlyphs[kLineHeightGlyph];
  // A line about a fiftieth of the window tall, and never under 14 pixels.
  const float lineHeight = std::max(14.0f, c.height / 50.0f);
  float size = lineHeight / static_cast<float>(l.cellHeight);
  // Narrow windows: a line of 32 characters must still fit.
  const float widest = static_cast<float>(kMaxTextLength * (l.advance + 1));
  size = std::min(size, (c.width - 8) / widest * 0.9f);
  const int line = RoundHalfEven(size * l.cellHeight);
  const int gap = std::max(2, line / 2);
  const int pad = line;
  // As many characters to a line as take up to three quarters of the window, at most 64.
  const int charWidth = RoundHalfEven(size * l.advance) + 1;
  const int columns = std::clamp((c.width * 3 / 4 - 2 * pad) / std::max(charWidth, 1), kMaxTextLength, 64);

  std::vector<std::string> lines = WrapText(Upper(text), static_cast<size_t>(columns));
  if (static_cast<int>(lines.size()) > kMaxBoxLines) {
    lines.resize(kMaxBoxLines);
    lines.back() = lines.back().substr(0, columns - 3) + "...";
  }
  const std::string head = Upper(title).substr(0, columns);
  int width =
      std::max(DrawLine(g, head, size, 0, 0, nullptr), DrawLine(g, keys.keysLine, size, 0, 0, nullptr));
  for (const std::string& s : lines) width = std::max(width, DrawLine(g, s, size, 0, 0, nullptr));
  const int boxW = width + 2 * pad;
  const int boxH = 2 * pad + line + gap + static_cast<int>(lines.size()) * (line + gap) + gap + line;
  const int left = std::max(0, (c.width - boxW) / 2), top = std::max(0, (c.height - boxH) / 2);
  const int right = std::min(c.width - 1, left + boxW), bottom = std::min(c.height - 1, top + boxH);

  FillRect(c, left, top, right + 1, bottom + 1, 0);
  SetPenColour(c, kBoxWhite);
  const CanvasPoint frame[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  Polyline(c, frame, 5);
  int y = top + pad;
  DrawLine(g, head, size, left + pad, y, &kBoxTitle);
  y += line + 2 * gap;
  for (const std::string& s : lines) {
    DrawLine(g, s, size, left + pad, y, &kBoxWhite);
    y += line + gap;
  }
  DrawLine(g, keys.keysLine, size, left + pad, y + gap, &kBoxGrey);
}

namespace {

// Waits for a key that answers the box. A close request or the end of a
// --frames run gives the answer Escape would.
int AskInWindow(GameWindow& g, const BoxKeys& keys) {
  Platform& p = *g.platform;
  p.TakeKeyEvents();  // keys pressed before the box came up do not answer it
  for (;;) {
    const bool open = p.PumpEvents();
    ++g.shell.eventPasses;
    for (const KeyEvent& k : p.TakeKeyEvents()) {
      if (k.key == kKeyReturn || k.key == kKeySpace) return keys.defaultAnswer;
      if (k.key == kKeyEscape) return keys.escapeAnswer;
      for (const KeyAnswer& a : keys.letters)
        if (a.key != 0 && k.key == a.key) return a.answer;
    }
    if (!open || (g.options.frames > 0 && g.shell.eventPasses >= g.options.frames)) return keys.escapeAnswer;
    p.Sleep(10);
  }
}

}  // namespace

int ShowMessageBox(GameWindow& g, const std::string& text, const std::string& title, BoxButtons buttons,
                   BoxIcon icon) {
  std::cerr << "[message box] " << title << ": " << text << std::flush;
  const BoxKeys& keys = KeysOf(buttons);
  int answer = g.platform->MessageBox(text, title, buttons, icon);
  if (answer == 0) {
    Canvas& c = g.platform->canvas;
    const bool canDraw = c.width > 0 && c.height > 0 && g.gfx.fontGlyphs[kLineHeightGlyph].cellHeight > 0;
    if (!canDraw) {
      answer = keys.defaultAnswer;
    } else {
      const Canvas beneath = c;
      DrawMessageBox(g, text, title, buttons);
      answer = AskInWindow(g, keys);
      c = beneath;  // the next event pass shows the window without the box
    }
  }
  std::cerr << " -> " << AnswerName(answer) << "\n";
  return answer;
}
