// Procedures of the players-and-combat subsystem, grouped by file.
#pragma once
#include <string>

#include "game/shell/game_window.h"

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
bool AllPlayersOut(const GameWindow& g);  // no joined player has a ship left (also when none joined)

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

// weapon_types.cpp
void LoadWeapons(GameWindow& g);
// Reads one weapon file into weapon type index and its shot file into shot type index.
void LoadWeaponType(GameWindow& g, const std::string& fileName, int index);
void ScaleWeaponTypes(GameWindow& g);

// weapons.cpp
// A new floating pickup of a weapon type; x = -1 asks for a random place and
// speed. -1 when all 32 instances are in use or the type is not defined.
int16_t CreateWeapon(GameWindow& g, int16_t type, float x, float y, float vx, float vy);
void GiveWeapon(GameWindow& g, int p, int16_t instance, bool asPickup);
void ReleaseWeapon(GameWindow& g, int16_t instance);  // below 0: nothing
void SetWeaponTimeLeft(GameWindow& g, int16_t instance, float ms);
void UpdateWeapons(GameWindow& g);
void FireVolley(GameWindow& g, int16_t instance, int p);
int16_t ChooseRandomWeapon(GameWindow& g);
void SpawnFreePickup(GameWindow& g);
void ClearPickupsAndShots(GameWindow& g);  // game start: no pickups, no shots

// items.cpp
void ApplyItem(GameWindow& g, int16_t instance);  // once per frame while carried
void UndoItem(GameWindow& g, int16_t instance);   // at its release
// A revenge item carried by a ship being destroyed strikes back (killer -1: no killer).
void TakeRevenge(GameWindow& g, int victim, int killer);

// pickups.cpp
void UpdatePickup(GameWindow& g, int16_t instance);

// shots.cpp
// weapon: the instance firing it, -1 for none (enemy shots). Result the shot, -1 when all 201 are taken.
int16_t CreateShot(GameWindow& g, int16_t weapon, int16_t type, float angle, float x, float y, float vx, float vy);
void UpdateShots(GameWindow& g);
void EndShot(GameWindow& g, int shot, bool hit);  // hit false: its lifetime ran out
