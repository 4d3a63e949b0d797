// Menu, console, high scores and message of the day.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/graphics/graphics_state.h"
#include "game/players/player.h"

// The keys panel's text slots while it is shown.
struct KeysPanel {
  std::vector<int16_t> textSlots;  // not "slots": a Qt test includes this header
  bool shown = false;
};

struct FrontEnd {
  // Set when the player joins, cleared at game start: only these players' scores
  // count for the high scores and the verdict.
  int16_t tookPart[kMaxPlayers] = {};
  std::string highScoreTexts[kHighScoreLines];  // text of each high-score line while shown, else ""
  std::string lastConsoleCommand;  // the last non-empty console line run; Up recalls it
  // A standard game runs: its end, by "Game Over" or by a reload from the menu,
  // saves its scores (a race keeps no high scores).
  int16_t scoresAtGameEnd = 0;
  KeysPanel keysPanel;       // H on the title, or the menu's Keys row
  int16_t keysHintSlot = -1; // the title's line that says so
};
