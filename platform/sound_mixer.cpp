// Software mixing: voices by number, constant-power pan, headroom and a limiter.
#include "platform/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace {
// Back from a limited block to full gain over about half a second of 1024-frame blocks.
constexpr float kReleasePerBlock = 0.08f;
}  // namespace

PanGains GainsForPan(int pan) {
  const double p = std::clamp(pan, -10000, 10000) / 10000.0;  // -1 left .. 1 right
  const double angle = (p + 1.0) * std::atan(1.0);              // 0 .. pi/2
  return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

void SoundMixer::SetSamples(int number, Samples samples) {
  std::lock_guard<std::mutex> hold(lock);
  Voice& v = voices[number];
  v = Voice{};
  v.samples = std::move(samples);
}

void SoundMixer::Clear() {
  std::lock_guard<std::mutex> hold(lock);
  voices.clear();
}

void SoundMixer::Play(int number, float level, int pan, bool loop) {
  std::lock_guard<std::mutex> hold(lock);
  auto it = voices.find(number);
  if (it == voices.end() || !it->second.samples || it->second.samples->size() < 2) return;
  Voice& v = it->second;
  const PanGains g = GainsForPan(pan);
  level = std::clamp(level, 0.0f, 1.0f);
  v.left = level * g.left;
  v.right = level * g.right;
  v.at = 0;
  v.loop = loop;
  v.playing = true;
}

void SoundMixer::Stop(int number) {
  std::lock_guard<std::mutex> hold(lock);
  auto it = voices.find(number);
  if (it != voices.end()) it->second.playing = false;
}

bool SoundMixer::Playing(int number) const {
  std::lock_guard<std::mutex> hold(lock);
  auto it = voices.find(number);
  return it != voices.end() && it->second.playing;
}

float SoundMixer::LimiterGain() const {
  std::lock_guard<std::mutex> hold(lock);
  return gain;
}

void SoundMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> hold(lock);
  const size_t n = static_cast<size_t>(frames) * 2;
  sum.assign(n, 0.0f);
  for (auto& [number, v] : voices) {
    if (!v.playing) continue;
    const std::vector<int16_t>& s = *v.samples;
    const size_t size = s.size() & ~size_t{1};
    for (size_t i = 0; i < n && v.playing; i += 2) {
      if (v.at >= size) {
        if (!v.loop) {
          v.playing = false;
          break;
        }
        v.at = 0;
      }
      sum[i] += s[v.at] * v.left;
      sum[i + 1] += s[v.at + 1] * v.right;
      v.at += 2;
    }
    if (v.at >= size && !v.loop) v.playing = false;
  }

  // The limiter: a block whose peak would pass the ceiling is scaled down at
  // once to fit; afterwards the gain rises back gradually, never above what
  // the block allows, so no sample is ever cut off.
  float peak = 0;
  for (float& x : sum) {
    x *= kHeadroom;
    peak = std::max(peak, std::fabs(x));
  }
  const float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
  const float target = std::min(allowed, gain + (1.0f - gain) * kReleasePerBlock);
  const float start = std::min(gain, allowed);
  for (size_t i = 0; i < n; i += 2) {
    const float g = start + (target - start) * static_cast<float>(i + 2) / static_cast<float>(n);
    for (size_t k = i; k < i + 2; ++k)
      out[k] = static_cast<int16_t>(std::lround(std::clamp(sum[k] * g, -32768.0f, 32767.0f)));
  }
  gain = target;
}
