// Wave files decoded once into stereo float samples for the browser's audio.
#pragma once
#include <string>
#include <vector>

struct WaveSamples {
  int rate = 0;
  std::vector<float> left, right;  // -1..1 (float files clamped, not-a-number as 0); a mono file gives both sides the same
};

// PCM of 8, 16, 24 or 32 bits or 32-bit float, one or two channels. False for
// anything else, or a file shorter than its header says.
bool DecodeWave(const std::string& bytes, WaveSamples& out);
