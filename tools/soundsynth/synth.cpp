// Oscillators, envelopes, filters, reverb and the wave writer of the sound synthesiser.
#include "tools/soundsynth/synth.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns voice descriptions into mono float samples, reshapes them with filters and effects, and
// packs the result as 16-bit PCM RIFF bytes. AddTone adds an oscillator shaped by Envelope into a
// wave, growing the wave as needed; noise draws from the caller's Rng, so one seed always gives
// the same sound. The effects edit a Wave in place, and Reverb and Echo lengthen it. MixInto
// places one wave inside another at a time offset, and EncodeWave is the last step.
constexpr double kPi = 3.14159265358979323846;

// Band-limited step correction for the square and saw edges (fewer aliasing whistles).
double PolyBlep(double t, double dt) {
  // Just after a wrap (t < dt), t is rescaled to 0..1 and the correction runs from -1 up to 0.
  // Just before a wrap it runs from 0 up to 1. Together they round off the jump of the naive edge.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// ADSR level at time t (seconds) of a voice `length` long.
double Envelope(const Tone& v, double t) {
  // A release longer than the tone is clamped so that it begins at t = 0.
  const double releaseAt = std::max(0.0, v.length - v.release);
  double level;
  if (t < v.attack) {
    level = t / v.attack;
  } else if (t < v.attack + v.decay) {
    double x = (t - v.attack) / v.decay;
    // The decay falls quadratically from 1 to sustain. For example, with sustain 0.15, halfway
    // through (x = 0.5) the level is 0.15 + 0.85 × 0.25 = 0.3625.
    level = v.sustain + (1 - v.sustain) * (1 - x) * (1 - x);
  } else {
    level = v.sustain;
  }
  // The release multiplies whatever stage is current, so a short tone can release straight out of
  // its attack or decay.
  if (t >= releaseAt && v.release > 0) {
    double x = std::min(1.0, (t - releaseAt) / v.release);
    level *= (1 - x) * (1 - x);
  }
  return level;
}

}  // namespace

// Rounds to the nearest sample, so 0.03 s gives 1323.
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

double Hz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

uint32_t Rng::NextBits() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}
// Keeps the top 24 bits and divides by 2^24, so the largest value is 1 − 2^-24 and 1 itself is
// never reached.
double Rng::Uniform() { return (NextBits() >> 8) / 16777216.0; }
double Rng::Signed() { return Uniform() * 2 - 1; }

uint32_t SeedFromName(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

void AddTone(Wave& out, const Tone& v, Rng& rng) {
  // The tone is added onto existing samples, starting at Samples(start); the wave is zero-extended
  // first if it is too short.
  const int first = Samples(v.start), count = Samples(v.length);
  if (static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0f);
  const double glide = v.glide > 0 ? v.glide : v.length;
  double phase = 0, held = rng.Signed();
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch glide is exponential and holds at freqTo once glide has passed. For example, a
    // 90→45 Hz thump over 0.22 s is at about 63.6 Hz at 0.11 s.
    double freq = v.freqFrom * std::pow(v.freqTo / v.freqFrom, std::min(1.0, t / glide));
    if (v.vibratoSemitones != 0)
      freq *= std::pow(2.0, v.vibratoSemitones / 12.0 * std::sin(2 * kPi * v.vibratoHz * t));
    // dt is capped at half a cycle so the two PolyBlep windows of one edge never overlap.
    const double dt = std::min(0.5, freq / kRate);
    double s = 0;
    switch (v.osc) {
      case Osc::Sine: s = std::sin(2 * kPi * phase); break;
      case Osc::Square:
        // The falling edge at phase = duty is shifted so it looks like a wrap to PolyBlep, and its
        // correction is subtracted.
        s = (phase < v.duty ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1 - v.duty, 1.0), dt);
        break;
      case Osc::Saw: s = 2 * phase - 1 - PolyBlep(phase, dt); break;
      case Osc::Triangle: s = 4 * std::abs(phase - 0.5) - 1; break;
      case Osc::Noise: s = held; break;
    }
    out[first + i] += static_cast<float>(s * v.level * Envelope(v, t));
    phase += freq / kRate;
    if (phase >= 1) {
      phase -= std::floor(phase);
      // Noise takes a new held value at each phase wrap, which happens freq times per second.
      if (v.osc == Osc::Noise) held = rng.Signed();
    }
    // At kRate or above, every sample gets a fresh value (white noise).
    if (v.osc == Osc::Noise && freq >= kRate) held = rng.Signed();
  }
}

void FilterRange(Wave& w, double from, double to, Pass pass, double cutoffFrom, double cutoffTo, double resonance) {
  const int a = std::clamp(Samples(from), 0, static_cast<int>(w.size()));
  const int b = std::clamp(Samples(to), a, static_cast<int>(w.size()));
  // Resonance is clamped to 0.98, so the damping k stays at least 0.04 and the filter never
  // self-oscillates unbounded.
  const double k = 2 - 2 * std::clamp(resonance, 0.0, 0.98);
  double ic1 = 0, ic2 = 0;
  for (int i = a; i < b; ++i) {
    const double x = b - a > 1 ? static_cast<double>(i - a) / (b - a - 1) : 0;
    // The cutoff glides exponentially from the first to the last sample of the range. It is capped
    // at 0.45 × kRate so tan stays finite.
    const double fc = std::min(0.45 * kRate, cutoffFrom * std::pow(cutoffTo / cutoffFrom, x));
    const double g = std::tan(kPi * fc / kRate);
    const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const double v0 = w[i], v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    // High-pass is the input minus k times band minus low.
    const double y = pass == Pass::Low ? v2 : pass == Pass::Band ? v1 : v0 - k * v1 - v2;
    w[i] = static_cast<float>(y);
  }
}

void Filter(Wave& w, Pass pass, double cutoffFrom, double cutoffTo, double resonance) {
  FilterRange(w, 0, static_cast<double>(w.size()) / kRate, pass, cutoffFrom, cutoffTo, resonance);
}

void Reverb(Wave& w, double wet, double room, double tail) {
  // The silent tail is appended first so the reverb can ring into it.
  w.resize(w.size() + Samples(tail), 0.0f);
  static const double kCombMs[] = {29.7, 37.1, 41.1, 43.7};
  static const double kAllPassMs[] = {5.0, 1.7};
  // Room maps to comb feedback between 0.7 and 0.98; room 0.35 gives 0.798.
  const double feedback = 0.7 + 0.28 * std::clamp(room, 0.0, 1.0), damp = 0.3;
  Wave sum(w.size(), 0.0f);
  for (double ms : kCombMs) {
    std::vector<double> line(Samples(ms / 1000), 0.0);
    size_t pos = 0;
    double low = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      double y = line[pos];
      // A one-pole low-pass inside each comb loop dulls every repeat. The four combs are averaged
      // (y / 4).
      low = y * (1 - damp) + low * damp;
      line[pos] = w[i] + low * feedback;
      pos = (pos + 1) % line.size();
      sum[i] += static_cast<float>(y / 4);
    }
  }
  for (double ms : kAllPassMs) {
    std::vector<double> line(Samples(ms / 1000), 0.0);
    size_t pos = 0;
    for (float& s : sum) {
      double delayed = line[pos];
      double in = s;
      // The all-passes with gain 0.5 smear the comb echoes without colouring their level.
      line[pos] = in + delayed * 0.5;
      s = static_cast<float>(delayed - in * 0.5);
      pos = (pos + 1) % line.size();
    }
  }
  // The dry signal is scaled by 1 − wet/2, so wet 0.2 keeps 0.9 of the dry and adds 0.2 of the
  // reverb.
  for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(w[i] * (1 - wet * 0.5) + sum[i] * wet);
}

void Echo(Wave& w, double delaySeconds, double feedback, int repeats) {
  const int d = Samples(delaySeconds);
  const size_t original = w.size();
  w.resize(original + static_cast<size_t>(d) * repeats, 0.0f);
  // The loop runs forward in place, so w[i − d] already holds its own echoes. Each repeat is
  // therefore scaled by feedback once more.
  for (size_t i = d; i < w.size(); ++i) w[i] += static_cast<float>(w[i - d] * feedback);
}

void Drive(Wave& w, double amount) {
  // Dividing by tanh(amount) keeps ±1 at ±1.
  for (float& s : w) s = static_cast<float>(std::tanh(s * amount) / std::tanh(amount));
}

void RingModulate(Wave& w, double freq) {
  for (size_t i = 0; i < w.size(); ++i) w[i] *= static_cast<float>(std::sin(2 * kPi * freq * i / kRate));
}

void Crush(Wave& w, int holdSamples) {
  for (size_t i = 0; i < w.size(); ++i)
    if (i % holdSamples) w[i] = w[i - i % holdSamples];
}

void Gain(Wave& w, double factor) {
  for (float& s : w) s = static_cast<float>(s * factor);
}

void Normalise(Wave& w, double peak) {
  float largest = 0;
  for (float s : w) largest = std::max(largest, std::abs(s));
  // An all-zero wave is left untouched.
  if (largest > 0) Gain(w, peak / largest);
}

void FadeEdges(Wave& w, double inSeconds, double outSeconds) {
  const int n = static_cast<int>(w.size());
  const int in = std::min(n, Samples(inSeconds)), out = std::min(n, Samples(outSeconds));
  for (int i = 0; i < in; ++i) w[i] *= static_cast<float>(i) / in;
  // The last sample ends at exactly 0, just as the first sample begins at 0.
  for (int i = 0; i < out; ++i) w[n - 1 - i] *= static_cast<float>(i) / out;
}

void MixInto(Wave& out, const Wave& src, double atSeconds, double gain) {
  const size_t first = Samples(atSeconds);
  if (out.size() < first + src.size()) out.resize(first + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) out[first + i] += static_cast<float>(src[i] * gain);
}

void Reverse(Wave& w) { std::reverse(w.begin(), w.end()); }

void MakeSeamlessLoop(Wave& w, int loopSamples, int fadeSamples) {
  w.resize(loopSamples + fadeSamples, 0.0f);
  // Equal-power cross-fade: the head fades in while the continuation of the
  // tail fades out, so sample loopSamples-1 runs straight on into sample 0.
  for (int i = 0; i < fadeSamples; ++i) {
    double x = (i + 0.5) / fadeSamples;
    // Sample centres are used, and sin² + cos² = 1 keeps the summed power constant across the
    // fade.
    w[i] = static_cast<float>(w[i] * std::sin(x * kPi / 2) + w[loopSamples + i] * std::cos(x * kPi / 2));
  }
  w.resize(loopSamples);
}

std::vector<uint8_t> EncodeWave(const Wave& w) {
  std::vector<uint8_t> b;
  auto put = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Two bytes per sample; the RIFF size counts the 36 header bytes after it plus the data.
  const uint32_t dataBytes = static_cast<uint32_t>(w.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put(36 + dataBytes, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);          // PCM
  put(1, 2);          // mono
  put(kRate, 4);
  put(kRate * 2, 4);  // bytes per second
  put(2, 2);          // bytes per frame
  put(16, 2);         // bits per sample
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(dataBytes, 4);
  for (float s : w) {
    // Samples are clamped, then scaled so ±1 maps to ±32767. put then writes the low 16 bits
    // little-endian.
    long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767);
    put(static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF, 2);
  }
  return b;
}
