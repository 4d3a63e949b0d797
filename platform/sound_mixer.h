// The desktop's sound mixing, in plain C++ so that it can be tested without a
// sound device: one voice per sound number (playing a number again restarts
// it, with its new level and pan), a pan law that moves a sound smoothly from
// side to side, and a limiter that keeps the sum of many loud sounds below
// full scale instead of clipping it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Left and right gains of a pan (-10000 full left .. 10000 full right), at
// constant power: both sides 0.71 in the middle, 1 and 0 at the ends, and a
// difference between the sides that grows steadily with the pan.
struct PanGains {
  float left = 0, right = 0;
};
PanGains GainsForPan(int pan);

class SoundMixer {
 public:
  // Interleaved 16-bit stereo frames at the output rate, shared by the numbers that play them.
  using Samples = std::shared_ptr<const std::vector<int16_t>>;

  // Every sound is scaled by this before the limiter: a few sounds at once
  // stay clear of it, and only a crowd of them makes it act.
  static constexpr float kHeadroom = 0.5f;
  // The loudest sample the limiter lets through.
  static constexpr float kCeiling = 32000.0f;

  void SetSamples(int number, Samples samples);  // stops the number if it plays
  void Clear();                                   // forgets every number
  // level 0..1; pan as for GainsForPan.
  void Play(int number, float level, int pan, bool loop);
  void Stop(int number);
  bool Playing(int number) const;
  // Fills `frames` stereo frames (the sound device's thread calls this).
  void Mix(int16_t* out, int frames);
  // How far the limiter holds the sum down now (1 = not at all); for tests.
  float LimiterGain() const;

 private:
  struct Voice {
    Samples samples;
    size_t at = 0;  // next sample index (left of a frame)
    float left = 0, right = 0;
    bool loop = false, playing = false;
  };
  mutable std::mutex lock;
  std::map<int, Voice> voices;
  std::vector<float> sum;
  float gain = 1.0f;  // the limiter's gain at the end of the last block
};
