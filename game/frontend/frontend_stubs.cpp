// Front-end calls of the game flow, until the menu, console and scores are built.
#include "game/frontend/frontend.h"

// Without a menu, Escape goes straight to the exit question.
bool ShowGameMenu(GameWindow&) { return true; }
void RunConsole(GameWindow&) {}
