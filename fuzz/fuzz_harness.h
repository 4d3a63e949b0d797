// What every fuzz target shares: a scratch program folder (a copy of data/)
// made once per process, a headless game window on it, and the rule that a
// data error (or the quiet end for missing junk) is a normal outcome.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/shell/game_window.h"

GameWindow& FuzzWindow();
// Replaces one file of the scratch program folder with the input bytes.
void WriteFuzzInput(const std::string& relative, const uint8_t* data, size_t size);
// Runs one reader; DataError and ProgramExit are answers, anything else a finding.
void RunReader(void (*read)(GameWindow&));
