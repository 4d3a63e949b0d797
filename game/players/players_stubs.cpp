// Player-side loaders the start-up calls before their subsystem is built.
#include "game/players/players.h"

void LoadWeapons(GameWindow&) {}

// Always -1, the no-instance result: callers such as UpdateShips and Respawn check for it and skip
// GiveWeapon, so ships stay unarmed.
int16_t CreateWeapon(GameWindow&, int16_t, float, float, float, float) { return -1; }
void GiveWeapon(GameWindow&, int, int16_t, bool) {}
void ReleaseWeapon(GameWindow&, int16_t) {}
void SetWeaponTimeLeft(GameWindow&, int16_t, float) {}
void UpdateWeapons(GameWindow&) {}
void UpdateShots(GameWindow&) {}
void ClearPickupsAndShots(GameWindow&) {}
void SpawnFreePickup(GameWindow&) {}
int16_t ChooseRandomWeapon(GameWindow&) { return 0; }
