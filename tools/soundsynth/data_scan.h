// Finding the wave files a data folder names: the game's fixed sounds and every
// ".wav" mentioned in the weapon, explosion and enemy definitions.
#pragma once
#include <string>
#include <vector>

// Names as the data gives them ("Sounds\FireBlaster.wav"), each once (compared
// ignoring case and a leading separator), fixed names first.
std::vector<std::string> NamedWaveFiles(const std::string& dataFolder);
