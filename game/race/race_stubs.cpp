// Race loaders the start-up calls before race mode is built.
#include "game/race/race.h"

void LoadTrackList(GameWindow&) {}
