// Head-up display layout: each player's five lines, the health-bar geometry, and their colours.
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/controls.h"

constexpr int32_t kHudGrey = 128 | 128 << 8 | 128 << 16;

std::string DeviceName(const Player& s) {
  switch (s.controlType) {
    case kControlKeyboard: return "Keyboard";
    case kControlJoystick:
      // The pad's own name when it is there to say it.
      if (!s.joyCaps.name.empty()) return s.joyCaps.name.substr(0, kMaxTextLength);
      return s.gamepadMode ? "Gamepad" : "Joystick";
    case kControlMouse: return "Mouse";
    default: return "Computer";
  }
}

std::string JoinText(int p) { return "Press F" + std::to_string(p + 1) + " to join"; }

// A pad's player may join with its Start as well: a known pad's "Start", the
// button lent for it on any other device.
std::string JoinText(const Player& s, int p) {
  if (s.controlType == kControlJoystick) {
    const int start = MenuButtonsOf(s).start;
    if (start >= 0) {
      const std::string name = s.joyCaps.standardLayout ? "Start" : PadButtonName(false, start);
      return "Press " + name + " or F" + std::to_string(p + 1) + " to join";
    }
  }
  return JoinText(p);
}

const char* const kPadDisconnectedText = "Controller disconnected";

void ShowPadInHud(GameWindow& g, int p) {
  Graphics& x = g.gfx;
  const Player& s = g.players.players[p];
  if (s.joined) {
    TextObject& line = x.textObjects[x.slotHud[1][p]];
    if (s.padDisconnected) {
      SetTextObjectText(g, x.slotHud[1][p], kPadDisconnectedText);
      line.visible = -1;
    }
    return;  // a pad that came back: the next update shows the item line again
  }
  SetTextObjectText(g, x.slotHud[1][p], JoinText(s, p));
  SetTextObjectText(g, x.slotHud[2][p], DeviceName(s));
}

// Lines 2 to 4 stack under the line above them, 2 pixels apart, at the x of line 1.
static void CreateLineBelow(GameWindow& g, int16_t slot, int16_t above, const std::string& text,
                            int32_t colour) {
  const TextObject& a = g.gfx.textObjects[above];
  int16_t s = slot;
  CreateTextObject(g, s, text, true, static_cast<float>(a.x), true, static_cast<float>(a.y + a.height + 2),
                   0.75f, 0, colour, 0);
}

void LayoutHud(GameWindow& g, bool visible) {
  Graphics& x = g.gfx;
  for (int p = 0; p < kHudPlayers; ++p) {
    Player& s = g.players.players[p];
    int16_t first = x.slotHud[0][p], device = x.slotHud[4][p];
    CreateTextObject(g, first, FormatGrouped(s.score, 1), false, p / 4.0f, false, 0, 1.0f, 0, s.colour, 0);
    CreateLineBelow(g, x.slotHud[1][p], x.slotHud[0][p], JoinText(s, p), s.colour);
    CreateLineBelow(g, x.slotHud[2][p], x.slotHud[1][p], DeviceName(s), s.colour);
    CreateLineBelow(g, x.slotHud[3][p], x.slotHud[2][p], " ", s.colour);
    CreateTextObject(g, device, DeviceName(s), true, 0, true, 0, 1.0f, 0, s.colour, 0);
    for (int i = 0; i < kHudLines; ++i) x.textObjects[x.slotHud[i][p]].visible = (visible && i < 4) ? -1 : 0;
    s.healthBarX = x.textObjects[x.slotHud[0][p]].x;
  }
  g.hud.healthBarScale = 0.2f * static_cast<float>(x.fontGlyphs[kLineHeightGlyph].advance);
  const TextObject& bottom = x.textObjects[x.slotHud[3][0]];
  g.hud.statusLineY = bottom.y + bottom.height + 1;
}

void SetHudColour(GameWindow& g, int p, int32_t colour) {
  for (int i = 0; i < kHudLines; ++i) g.gfx.textObjects[g.gfx.slotHud[i][p]].colour = colour;
}

// A player who left: the score line greys (its score still counts for the
// table) and the column invites a new player as every free column does.
void FreeHudColumn(GameWindow& g, int p) {
  Graphics& x = g.gfx;
  const Player& s = g.players.players[p];
  x.textObjects[x.slotHud[0][p]].colour = kHudGrey;
  const std::string texts[3] = {JoinText(s, p), DeviceName(s), " "};
  for (int i = 1; i <= 3; ++i) {
    TextObject& t = x.textObjects[x.slotHud[i][p]];
    SetTextObjectText(g, x.slotHud[i][p], texts[i - 1]);
    t.colour = s.colour;
    t.colourMode = 0;
    t.redrawTimer = 51;  // in its new colour at the next update
    if (i < 3) t.visible = -1;
    else RemoveTextObject(g, x.slotHud[i][p]);
  }
}

void ShowHudWeaponLines(GameWindow& g, int p, bool visible) {
  for (int i = 2; i <= 3; ++i) g.gfx.textObjects[g.gfx.slotHud[i][p]].visible = visible ? -1 : 0;
}
