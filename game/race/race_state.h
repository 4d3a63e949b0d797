// Tracks and race progress; the track list is loaded with the assets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RaceState {
};
