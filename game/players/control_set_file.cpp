// Control-set files: listing the Configs folder and reading the selected set.
#include "game/players/controls.h"

void ListControlSets(GameWindow&, const std::string&) {}
void ReadControlSet(GameWindow&) {}
