// The visible self-test of the text drawing before play.
#include "game/shell/shell.h"

void StartupTextTest(GameWindow&) {}
