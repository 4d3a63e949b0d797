// Head-up display per frame: score and life icons, the carried item; the clock and number formats.
#include <cstdio>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"

constexpr char kLifeIcon = 31;  // font glyph drawn once per ship left

std::string FormatGrouped(int64_t value, int minDigits) {
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string FormatClock(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string HudScoreLine(const Player& s) {
  std::string text = FormatGrouped(s.score, 1);
  if (s.lives > 0) text.append(static_cast<size_t>(s.lives), kLifeIcon);
  return text;
}

// The carried item's line: its name and whole seconds left; false when the
// player carries no item. An item without a time limit shows its name alone,
// as its time left never counts down.
static bool ItemLine(const GameWindow& g, const Player& s, std::string& text) {
  const int16_t item = s.weaponSlot[kSlotItem];
  if (item < 0 || item >= kMaxWeapons) return false;
  const Weapon& w = g.players.weapons.weapons[item];
  if (!w.inUse) return false;
  text = w.name;
  if (w.duration > 0) text += " " + std::to_string(RoundHalfEven(RoundHalfEven(w.timeLeft) / 1000.0));
  return true;
}

void UpdateHud(GameWindow& g) {
  Graphics& x = g.gfx;
  for (int p = 0; p < kHudPlayers; ++p) {
    const Player& s = g.players.players[p];
    if (!s.joined) {
      // A player who is out keeps the greyed score line; shots still in flight
      // can add to it, and it must show the score the table will get.
      if (g.front.tookPart[p]) SetTextObjectText(g, x.slotHud[0][p], HudScoreLine(s));
      continue;
    }
    x.textObjects[x.slotHud[0][p]].visible = -1;
    SetTextObjectText(g, x.slotHud[0][p], HudScoreLine(s));
    std::string item;
    TextObject& line2 = x.textObjects[x.slotHud[1][p]];
    if (s.padDisconnected) {
      line2.visible = -1;
      SetTextObjectText(g, x.slotHud[1][p], kPadDisconnectedText);
    } else if (ItemLine(g, s, item)) {
      line2.visible = -1;
      SetTextObjectText(g, x.slotHud[1][p], item);
    } else {
      line2.visible = 0;
    }
  }
}
