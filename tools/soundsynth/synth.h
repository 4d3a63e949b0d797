// Building blocks of the sound synthesiser: oscillators with pitch glides,
// ADSR envelopes, filters, reverb and the wave file writer. Everything works on
// mono float samples at kRate and is deterministic (noise comes from a seeded Rng).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kRate = 44100;  // samples per second of every file written
using Wave = std::vector<float>;

int Samples(double seconds);
double Hz(double midiNote);  // equal temperament, A4 = note 69 = 440 Hz

// xorshift32: the only source of randomness.
struct Rng {
  uint32_t state = 1;
  explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  uint32_t NextBits();
  double Uniform();   // [0, 1)
  double Signed();    // [-1, 1)
};
uint32_t SeedFromName(const std::string& name);  // FNV-1a of the name

enum class Osc { Sine, Square, Saw, Triangle, Noise };

// One voice: an oscillator whose pitch glides exponentially from freqFrom to
// freqTo over `glide` seconds (0: the whole length), shaped by an ADSR envelope.
// For Noise the frequency is the rate at which a new random value is held, so a
// low rate gives a gritty, pitched crunch; kRate or more gives white noise.
struct Tone {
  Osc osc = Osc::Sine;
  double start = 0;       // seconds into the sound
  double length = 0.2;    // seconds, release included
  double freqFrom = 440, freqTo = 440;
  double glide = 0;
  double attack = 0.003, decay = 0.05, sustain = 0.6, release = 0.05;  // seconds, level 0..1
  double level = 0.5;
  double vibratoHz = 0, vibratoSemitones = 0;
  double duty = 0.5;      // Square: fraction of the cycle spent high
};
void AddTone(Wave& out, const Tone& tone, Rng& rng);

enum class Pass { Low, Band, High };
// Resonant state-variable filter; the cutoff glides exponentially from
// cutoffFrom to cutoffTo over the whole wave. resonance 0 (gentle) .. 0.95 (ringing).
void Filter(Wave& w, Pass pass, double cutoffFrom, double cutoffTo, double resonance = 0.2);
// The same on one stretch of the wave only (seconds).
void FilterRange(Wave& w, double from, double to, Pass pass, double cutoffFrom, double cutoffTo,
                 double resonance = 0.2);

// A small room: parallel damped combs into two all-passes. The wave grows by `tail` seconds.
void Reverb(Wave& w, double wet, double room, double tail);
void Echo(Wave& w, double delaySeconds, double feedback, int repeats);
void Drive(Wave& w, double amount);        // soft clipping, 1 = none
void RingModulate(Wave& w, double freq);   // multiplies by a sine
void Crush(Wave& w, int holdSamples);      // sample-and-hold: a grainy, lo-fi edge
void Gain(Wave& w, double factor);
void Normalise(Wave& w, double peak);      // scales so the largest sample is `peak`
void FadeEdges(Wave& w, double inSeconds, double outSeconds);
void MixInto(Wave& out, const Wave& src, double atSeconds, double gain = 1);
void Reverse(Wave& w);

// Turns a wave of loopSamples + fadeSamples samples into a loop of loopSamples
// that repeats without a click: its tail is cross-faded into its head.
void MakeSeamlessLoop(Wave& w, int loopSamples, int fadeSamples);

// 16-bit mono PCM RIFF wave file bytes.
std::vector<uint8_t> EncodeWave(const Wave& w);
