// Procedures of the front end: menu, console, high scores, message of the day.
#pragma once
#include "game/shell/game_window.h"

// frontend_stubs.cpp (until each is built)
bool ShowGameMenu(GameWindow& g);  // true when the player asked to quit
void RunConsole(GameWindow& g);
void ShowMessageOfTheDay(GameWindow& g);
void ShowHighScores(GameWindow& g);
void RemoveHighScores(GameWindow& g);
void UpdateHighScores(GameWindow& g);
void AnnounceWinner(GameWindow& g);  // the end-of-time verdict
