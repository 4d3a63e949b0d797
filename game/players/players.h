// Procedures of the players-and-combat subsystem, grouped by file.
#pragma once
#include "game/shell/game_window.h"

// players_stubs.cpp (each moves to its own file when it is built)
void LoadWeapons(GameWindow& g);

// players_stubs.cpp (play-time calls of parts not built yet)
int16_t CreateWeapon(GameWindow& g, int16_t type, float x, float y, float vx, float vy);  // instance or -1
void GiveWeapon(GameWindow& g, int p, int16_t instance, bool asPickup);
void ReleaseWeapon(GameWindow& g, int16_t instance);
void SetWeaponTimeLeft(GameWindow& g, int16_t instance, float ms);
void UpdateWeapons(GameWindow& g);
void UpdateShots(GameWindow& g);
void ClearPickupsAndShots(GameWindow& g);
void SpawnFreePickup(GameWindow& g);
int16_t ChooseRandomWeapon(GameWindow& g);

// ship_flight.cpp
bool WeaponsInUse(const GameWindow& g);
void UpdateShips(GameWindow& g);
void UpdateShipOutOfPlay(GameWindow& g, int p);
bool IsSpawnSafe(GameWindow& g, int p);
void ResetShipForSpawn(GameWindow& g, int p);
void WarpOut(GameWindow& g, int p);

// ship_roster.cpp
void JoinPlayer(GameWindow& g, int p);
void RemovePlayer(GameWindow& g, int p);
void TogglePlayer(GameWindow& g, int p);

// ship_draw.cpp
void DrawShips(GameWindow& g);
int32_t ScaleColour(int32_t colour, float factor);

// scoring.cpp
void AwardPoints(GameWindow& g, int p, int32_t points);
void DamageShip(GameWindow& g, int victim, int killer, float damage);
// Takes damage from a junk piece; a destroyed piece may drop a pickup, scores for
// the attacker (-1 = none), explodes and splits into its children.
void HitJunkPiece(GameWindow& g, int slot, int attacker, float damage);

// sound.cpp
void StartSound(GameWindow& g);
void LoadSounds(GameWindow& g);
// x: play-area x in window pixels, for the stereo pan.
void PlaySound(GameWindow& g, int number, float x);
void SetThrustLoop(GameWindow& g, bool on);
