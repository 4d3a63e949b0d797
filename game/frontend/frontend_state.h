// Menu, console, high scores and message of the day.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FrontEnd {
};
