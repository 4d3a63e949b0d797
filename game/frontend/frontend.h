// Procedures of the front end: menu, console, high scores, message of the day, the verdict.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/shell/game_window.h"

// menu.cpp
bool ShowGameMenu(GameWindow& g);  // true when the player asked to quit

// The locals of one opening of the menu.
constexpr int kMenuRows = 8;
struct GameMenu {
  int16_t rows[kMenuRows] = {-1, -1, -1, -1, -1, -1, -1, -1};  // text slots, top to bottom
  int16_t help = -1;                                         // the help line's slot
  int menuRow = 0;
  int browsedMode = 0;    // modeList entry shown in row 6
  bool closing = false, quitRequested = false, displayChanged = false;
  // Taken at opening: a change of any of these re-initialises the game at closing.
  int16_t themeIndex = 0;
  float globalGameScale = 0, fieldAspect = 0, shipScale = 0, junkScale = 0;
  std::string gravityFile;
  int16_t gravityOn = 0;
};

// menu_rows.cpp
std::string MenuRowText(const GameWindow& g, const GameMenu& m, int row);
std::string MenuHelpText(const GameWindow& g, int row);
void SetMenuRowText(GameWindow& g, GameMenu& m, int row);  // keeps the row's height, centres it again
void MenuNext(GameWindow& g, GameMenu& m, int step);        // Right (+1) or Left (-1) on the selected row
void MenuEnter(GameWindow& g, GameMenu& m);

// console.cpp
void RunConsole(GameWindow& g);

// console_commands.cpp
std::string CommandWord(const std::string& text);
std::string CommandArgument(const std::string& text);
void ExecuteConsoleCommand(GameWindow& g, const std::string& text);

// high_scores.cpp
using HighScoreTable = std::array<int32_t, kHighScoreLines>;  // best first
std::string HighScoresPath(const GameWindow& g);  // HighScores.txt of the current theme
// The table from the file; a missing file is created with the default scores, a
// damaged entry (not a whole number, or missing) takes the default of its place.
HighScoreTable ReadHighScores(const GameWindow& g);
// Writes the table; a folder that cannot be written is not worth ending the game for.
void WriteHighScores(const std::string& path, const HighScoreTable& table);
// The best ten of the table and the new scores; an old score comes before an
// equal new one, and scores below 0 never enter.
HighScoreTable MergeHighScores(const HighScoreTable& table, const std::array<int32_t, kMaxPlayers>& scores);
void UpdateHighScores(GameWindow& g);  // merges the scores of the players who took part
void ShowHighScores(GameWindow& g);
void RemoveHighScores(GameWindow& g);

// motd.cpp
void ShowMessageOfTheDay(GameWindow& g);

// winner.cpp
void AnnounceWinner(GameWindow& g);  // the end-of-time verdict, or sudden death on a tie
