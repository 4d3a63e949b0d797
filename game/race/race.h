// Procedures of race mode, grouped by file.
#pragma once
#include <string>

#include "game/shell/game_window.h"

// track_files.cpp
void ListTracks(GameWindow& g);  // every Rally\*.Track; none: race mode off
void ReadTrack(GameWindow& g, const std::string& fileName, int index);
// Why a track that reads still cannot be raced (a checkpoint of no length or far
// outside the play area); "" when it can.
std::string TrackFault(const Track& t, const PlayArea& a);
// Race mode is off while there is no track, whatever GameStyle is read.
void HoldRaceModeWithoutTracks(GameWindow& g, GameStyle& st);

// race_start.cpp
void RunRaceGame(GameWindow& g);  // track choice, start grid and the race loop
void ChooseTrack(GameWindow& g);
// The chosen track copied in, laps multiplied, the grid made, the countdown set, no finishers.
void PrepareRace(GameWindow& g, int index);
void LoadTrack(GameWindow& g, int index);
void MakeStartGrid(GameWindow& g);
void StartRace(GameWindow& g);                  // the start signal: empty places get computer racers
void PlaceOnStartGrid(GameWindow& g, int p);    // ship to its start position and heading
void ReturnFromRaceWarp(GameWindow& g, int p);  // warp return onto the last checkpoint

// race_loop.cpp
void RaceLoop(GameWindow& g);
void RaceCountdownFrame(GameWindow& g);  // one frame while raceClock < 0
void RaceFrame(GameWindow& g);           // one racing frame's steps, events aside

// race_progress.cpp
void CheckRaceProgress(GameWindow& g);
// Mirrors the ship's velocity at the fence segment a-b and slows it to three quarters.
void BounceOffFence(Player& s, float ax, float ay, float bx, float by);
void CheckRaceOver(GameWindow& g, bool reset);
std::string WinnerText(const GameWindow& g, int p);  // "Player 2 wins!", or "Computer 3 wins!" for a computer racer
int RacePlace(const GameWindow& g, int p);  // 1..4 by progress; a finished player's place
void UpdateRaceHud(GameWindow& g);          // lap and place on each player's spare line

// track_draw.cpp
void DrawTrack(GameWindow& g);
void DrawCheckpointMarkers(GameWindow& g);

// racers.cpp
void PreparePath(GameWindow& g);  // legs and the braking table
// Distance covered while slowing from speed to 0 by thrust per step; bounded whatever the values.
float BrakeDistance(float speed, float thrust);
int FollowingNode(const GameWindow& g, int e);
void PassNode(GameWindow& g, int p);
void DriveComputerRacer(GameWindow& g, int p);
float TurnHeading(float dx, float dy);  // heading of (dx, dy) in [0, 2 pi): 0 up, clockwise
