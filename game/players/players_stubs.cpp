// Player-side loaders the start-up calls before their subsystem is built.
#include "game/players/players.h"

void LoadWeapons(GameWindow&) {}
void StartSound(GameWindow&) {}
void LoadSounds(GameWindow&) {}
