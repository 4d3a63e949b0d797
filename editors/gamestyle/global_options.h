// The global options of zarvo.ini that the GameStyle editor shows and Apply writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlobalOptions {
  std::string controlSetName = "Default.Controls";  // line 1, kept as the game wrote it
  std::string gameStyleName = "Default.cfg";        // line 2, kept as the game wrote it
  std::string gameScale = "1.0";                    // line 3, as typed
  std::string timeScale = "1.0";                    // line 4, as typed
  bool muteAll = false;                             // line 5
  bool noShake = true;                              // line 6
  bool noSlomo = false;                             // line 7
  std::string stars = "0";                          // line 8, as typed
  int16_t savedVolume = 0;                          // line 9, hundredths of a dB, written back unchanged
};

// The zarvo.ini the game reads: the current theme's copy (Theme.txt, zarvothemes.txt)
// when the theme folder has one, else the program folder's.
std::string GameIniPath(const std::string& programFolder);

// Reads the nine lines. A missing or short file, or a volume that is not a
// 16-bit number, leaves the defaults in what could not be read and adds one
// message naming the file and the field to problems; false then.
bool ReadGlobalOptions(const std::string& iniPath, GlobalOptions& options, std::vector<std::string>& problems);

// Puts "1" in a scale the game could not read as a number, "0" in a star count
// that is no number, and the nearest 16-bit limit in one beyond them.
void FitGlobalOptionsForGame(GlobalOptions& options);

// Apply: re-reads lines 1 and 2 (the game may have written other names since),
// fits the values for the game and replaces the file atomically. Throws DataError.
void ApplyGlobalOptions(GlobalOptions& options, const std::string& iniPath);

// The nine lines as Apply writes them.
std::string GlobalOptionsText(const GlobalOptions& options);

// The entries of WeaponList.txt, index = weapon number (the theme's list when
// the theme has a Weapons folder, as the game reads it); empty when it cannot be read.
std::vector<std::string> ReadWeaponNames(const std::string& programFolder);
