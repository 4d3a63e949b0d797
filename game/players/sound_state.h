// The sound table: numbers, file names, what is loaded and the thrust loop.
// The table is rebuilt by every sound load; the device state and the loop flag
// last for the whole run.
#pragma once
#include <cstdint>
#include <string>

constexpr int kFixedSounds = 26;        // 0..25: the game's own sounds
constexpr int kThrustOnSound = 11;
constexpr int kThrustLoopSound = 12;
constexpr int kThrustOffSound = 13;
constexpr int kCollisionSound = 14;
constexpr int kFirstJunkSound = 15;     // 15..25: Junk\Junk00.wav .. Junk\Junk10.wav
constexpr int kJunkSounds = 11;
// Definition sounds that can be numbered: 100 weapon types (empty and fire),
// 100 shot types, 100 enemy types and the 51 explosion shapes.
constexpr int kMaxSoundTypes = 100;
constexpr int kMaxSounds = kFixedSounds + 2 * kMaxSoundTypes + kMaxSoundTypes + kMaxSoundTypes + 51;

struct SoundSlot {
  std::string name;        // the file name as the table or definition gives it
  std::string path;        // the file on disk, "" when the name is empty or the file is missing
  int16_t loaded = 0;      // -1: the buffer holds data and can play
  int16_t sharedFrom = -1; // number whose loaded data this one plays, -1 = its own copy
};

struct Sounds {
  SoundSlot table[kMaxSounds];
  int16_t lastSound = -1;      // highest number handed out by the last load
  int16_t deviceOpen = 0;      // -1 once the sound device has started
  int16_t deviceFailed = 0;    // -1 when it could not start: silent for the rest of the run
  int16_t thrustLoopOn = 0;    // -1 while sound 12 loops
};
