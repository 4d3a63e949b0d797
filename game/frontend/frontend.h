// Procedures of the front end: menu, console, high scores, message of the day, the verdict.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/shell/game_window.h"

// frontend_stubs.cpp (until each is built)
bool ShowGameMenu(GameWindow& g);  // true when the player asked to quit
void RunConsole(GameWindow& g);

// high_scores.cpp
using HighScoreTable = std::array<int32_t, kHighScoreLines>;  // best first
std::string HighScoresPath(const GameWindow& g);  // HighScores.txt of the current theme
// The table from the file; a missing file is created with the default scores, a
// damaged entry (not a whole number, or missing) takes the default of its place.
HighScoreTable ReadHighScores(const GameWindow& g);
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
