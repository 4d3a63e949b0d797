// Recipes of the game's own sounds: sprees, bonus, pickups, title, warp, winner,
// the thrust trio and the ship collision.
#include <cmath>
#include <numbers>

#include "tools/soundsynth/recipes.h"

namespace {

// A held note of a chord or melody.
Tone Note(Osc osc, double start, double length, double midi, double level) {
  return Tone{.osc = osc, .start = start, .length = length, .freqFrom = Hz(midi), .freqTo = Hz(midi),
              .attack = 0.006, .decay = 0.08, .sustain = 0.55, .release = std::min(0.12, length / 3),
              .level = level};
}

// A brass-like note: a saw and a slightly detuned square, gently swelling.
void Brass(Wave& w, Rng& rng, double start, double length, double midi, double level) {
  Tone saw = Note(Osc::Saw, start, length, midi, level);
  saw.attack = 0.025;
  saw.vibratoHz = 5.5;
  saw.vibratoSemitones = 0.08;
  Tone square = Note(Osc::Square, start, length, midi + 0.06, level * 0.5);
  square.attack = 0.03;
  AddTone(w, saw, rng);
  AddTone(w, square, rng);
}

// The rocket rumble every thrust sound is made of: low-passed noise with a rough
// flutter and a faint hum. Its level is fixed (RMS 0.2) so that the three thrust
// files join at the same loudness. Flutter and hum make whole cycles per second.
Wave Rumble(double seconds, Rng& rng) {
  const double preRoll = 0.2;  // lets the filters settle before the sound starts
  Wave w;
  AddTone(w, Tone{.osc = Osc::Noise, .length = seconds + preRoll, .freqFrom = kRate, .freqTo = kRate,
                  .attack = 0, .decay = 0, .sustain = 1, .release = 0, .level = 0.8}, rng);
  AddTone(w, Tone{.osc = Osc::Noise, .length = seconds + preRoll, .freqFrom = 190, .freqTo = 190,
                  .attack = 0, .decay = 0, .sustain = 1, .release = 0, .level = 0.3}, rng);
  Filter(w, Pass::Low, 520, 520, 0.35);
  AddTone(w, Tone{.osc = Osc::Triangle, .length = seconds + preRoll, .freqFrom = 55, .freqTo = 55,
                  .attack = 0, .decay = 0, .sustain = 1, .release = 0, .level = 0.05}, rng);
  w.erase(w.begin(), w.begin() + Samples(preRoll));
  for (size_t i = 0; i < w.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double flutter = 0.12 * std::sin(2 * std::numbers::pi * 11 * t) + 0.07 * std::sin(2 * std::numbers::pi * 17 * t);
    w[i] *= static_cast<float>(1 + flutter);
  }
  double sum = 0;
  for (float s : w) sum += s * s;
  Gain(w, 0.2 / std::sqrt(sum / w.size()));
  return w;
}

// Ignition: a soft "fwoomp" of opening noise and a low thump that settles into
// the rumble; at 430 ms the loop takes over and this file fades out under it.
Wave ThrustOn(Rng& rng) {
  Wave w = Rumble(0.56, rng);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double level = t < 0.03 ? 0 : t < 0.16 ? (t - 0.03) / 0.13 : 1;
    if (t > 0.45) level *= std::cos(std::min(1.0, (t - 0.45) / 0.11) * std::numbers::pi / 2);
    w[i] *= static_cast<float>(level);
  }
  Wave burst;
  AddTone(burst, Tone{.osc = Osc::Noise, .length = 0.3, .freqFrom = kRate, .freqTo = kRate,
                      .attack = 0.01, .decay = 0.2, .sustain = 0, .release = 0.05, .level = 0.5}, rng);
  Filter(burst, Pass::Low, 250, 2200, 0.3);
  MixInto(w, burst, 0);
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.25, .freqFrom = 95, .freqTo = 45, .attack = 0.008,
                  .decay = 0.18, .sustain = 0, .release = 0.05, .level = 0.45}, rng);
  return w;
}

// One second of rumble that loops without a seam.
Wave ThrustLoop(Rng& rng) {
  Wave w = Rumble(1.1, rng);
  MakeSeamlessLoop(w, kRate, Samples(0.1));
  return w;
}

// Cut-off: the rumble, from full loudness, dies away as its filter closes, with
// a short breathy "pff" of escaping gas.
Wave ThrustOff(Rng& rng) {
  Wave w = Rumble(0.42, rng);
  for (size_t i = 0; i < w.size(); ++i) {
    double x = static_cast<double>(i) / w.size();
    w[i] *= static_cast<float>(std::pow(1 - x, 1.6));
  }
  Filter(w, Pass::Low, 1600, 160, 0.1);
  Wave breath;
  AddTone(breath, Tone{.osc = Osc::Noise, .length = 0.16, .freqFrom = kRate, .freqTo = kRate,
                       .attack = 0.005, .decay = 0.12, .sustain = 0, .release = 0.03, .level = 0.12}, rng);
  Filter(breath, Pass::Band, 2500, 1200, 0.3);
  MixInto(w, breath, 0);
  return w;
}

// Two hulls clanging: inharmonic metal partials that ring and die at different
// rates over a dull thump.
Wave Collision(Rng& rng) {
  Wave w;
  const double partials[][3] = {{182, 0.5, 0.5}, {463, 0.35, 0.35}, {797, 0.25, 0.3}, {1281, 0.2, 0.2}, {1950, 0.12, 0.15}};
  for (const auto& p : partials)
    AddTone(w, Tone{.osc = Osc::Sine, .length = p[1] + 0.1, .freqFrom = p[0] * 1.01, .freqTo = p[0],
                    .attack = 0.001, .decay = p[1], .sustain = 0, .release = 0.05, .level = p[2]}, rng);
  Wave thump;
  AddTone(thump, Tone{.osc = Osc::Noise, .length = 0.14, .freqFrom = kRate, .freqTo = kRate, .attack = 0.001,
                      .decay = 0.1, .sustain = 0, .release = 0.03, .level = 0.9}, rng);
  Filter(thump, Pass::Low, 1800, 300, 0.1);
  MixInto(w, thump, 0);
  Reverb(w, 0.25, 0.3, 0.25);
  return w;
}

// Gun pickup (and the menu's cursor): two quick rising square blips.
Wave Pickup(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Square, .length = 0.05, .freqFrom = Hz(76), .freqTo = Hz(76), .attack = 0.002,
                  .decay = 0.02, .sustain = 0.6, .release = 0.01, .level = 0.4, .duty = 0.25}, rng);
  AddTone(w, Tone{.osc = Osc::Square, .start = 0.05, .length = 0.08, .freqFrom = Hz(83), .freqTo = Hz(84),
                  .attack = 0.002, .decay = 0.03, .sustain = 0.5, .release = 0.04, .level = 0.4, .duty = 0.25}, rng);
  Filter(w, Pass::Low, 6000, 6000, 0.1);
  return w;
}

// Item pickup (and the menu's value change): a sparkling three-note bell run.
Wave Item(Rng& rng) {
  Wave w;
  const double notes[] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) {
    double start = i * 0.055;
    AddTone(w, Tone{.osc = Osc::Sine, .start = start, .length = 0.3, .freqFrom = Hz(notes[i]), .freqTo = Hz(notes[i]),
                    .attack = 0.002, .decay = 0.25, .sustain = 0, .release = 0.05, .level = 0.4}, rng);
    AddTone(w, Tone{.osc = Osc::Sine, .start = start, .length = 0.15, .freqFrom = Hz(notes[i]) * 2.76,
                    .freqTo = Hz(notes[i]) * 2.76, .attack = 0.001, .decay = 0.1, .sustain = 0, .release = 0.04,
                    .level = 0.12}, rng);
  }
  Reverb(w, 0.3, 0.4, 0.2);
  return w;
}

// Extra ship: the classic rising "one-up" arpeggio of square blips.
Wave Bonus(Rng& rng) {
  Wave w;
  const double notes[] = {76, 79, 88, 84, 86, 91};
  for (int i = 0; i < 6; ++i)
    AddTone(w, Tone{.osc = Osc::Square, .start = i * 0.075, .length = i == 5 ? 0.25 : 0.08,
                    .freqFrom = Hz(notes[i]), .freqTo = Hz(notes[i]), .attack = 0.002, .decay = 0.03,
                    .sustain = 0.7, .release = 0.02, .level = 0.35, .duty = 0.5}, rng);
  Filter(w, Pass::Low, 7000, 7000, 0.1);
  Echo(w, 0.09, 0.25, 2);
  return w;
}

// Spree fanfare (before each spree sound, at a race lap and when the menu opens):
// a short brass "ta-daa", a fourth up.
Wave SpreeFanfare(Rng& rng) {
  Wave w;
  Brass(w, rng, 0, 0.12, 67, 0.3);
  Brass(w, rng, 0.13, 0.45, 72, 0.3);
  Brass(w, rng, 0.13, 0.45, 64, 0.18);
  Filter(w, Pass::Low, 1800, 3800, 0.2);
  Reverb(w, 0.25, 0.4, 0.25);
  return w;
}

// Spree 1: a bright rising triad that lands on the octave.
Wave Spree1(Rng& rng) {
  Wave w;
  const double notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) Brass(w, rng, i * 0.09, 0.12, notes[i], 0.28);
  Brass(w, rng, 0.27, 0.6, 84, 0.3);
  Brass(w, rng, 0.27, 0.6, 72, 0.2);
  Filter(w, Pass::Low, 2500, 4500, 0.25);
  Reverb(w, 0.3, 0.5, 0.35);
  return w;
}

// Spree 2: higher and fuller, a four-note climb onto a detuned power chord.
Wave Spree2(Rng& rng) {
  Wave w;
  const double notes[] = {74, 78, 81, 86};
  for (int i = 0; i < 4; ++i) Brass(w, rng, i * 0.08, 0.11, notes[i], 0.26);
  for (double n : {74.0, 81.0, 86.0, 90.0}) Brass(w, rng, 0.32, 0.75, n, 0.17);
  AddTone(w, Tone{.osc = Osc::Saw, .start = 0.32, .length = 0.75, .freqFrom = Hz(50), .freqTo = Hz(50),
                  .attack = 0.01, .decay = 0.2, .sustain = 0.5, .release = 0.2, .level = 0.25}, rng);
  Filter(w, Pass::Low, 2200, 5500, 0.3);
  Reverb(w, 0.3, 0.55, 0.4);
  return w;
}

// Spree 3: the big one, a two-octave arpeggio, a shimmering major chord with
// vibrato and a cymbal swell under it.
Wave Spree3(Rng& rng) {
  Wave w;
  const double notes[] = {67, 71, 74, 79, 83, 86, 91};
  for (int i = 0; i < 7; ++i) Brass(w, rng, i * 0.055, 0.09, notes[i], 0.22);
  for (double n : {79.0, 83.0, 86.0, 91.0, 67.0}) {
    Tone t = Note(Osc::Saw, 0.39, 1.1, n, 0.14);
    t.attack = 0.04;
    t.vibratoHz = 6;
    t.vibratoSemitones = 0.15;
    t.release = 0.45;
    AddTone(w, t, rng);
  }
  Wave cymbal;
  AddTone(cymbal, Tone{.osc = Osc::Noise, .length = 1.4, .freqFrom = kRate, .freqTo = kRate, .attack = 0.35,
                       .decay = 0.1, .sustain = 0.8, .release = 0.9, .level = 0.25}, rng);
  Filter(cymbal, Pass::High, 5000, 7000, 0.2);
  MixInto(w, cymbal, 0.05);
  Filter(w, Pass::Low, 3000, 8000, 0.2);
  Reverb(w, 0.35, 0.6, 0.5);
  return w;
}

// Title splash: a deep pad swelling up under an opening filter, a rising
// sparkle on top, all in a big room.
Wave Splash(Rng& rng) {
  Wave w;
  for (double n : {43.0, 50.0, 55.0, 59.0, 62.0}) {
    for (double detune : {-0.07, 0.07}) {
      Tone t = Note(Osc::Saw, 0, 2.6, n + detune, 0.12);
      t.attack = 0.7;
      t.decay = 0.4;
      t.sustain = 0.8;
      t.release = 1.1;
      AddTone(w, t, rng);
    }
  }
  Filter(w, Pass::Low, 180, 3500, 0.45);
  for (int i = 0; i < 8; ++i) {
    double n = 86 + (i % 4) * 3 + (i / 4) * 12;
    AddTone(w, Tone{.osc = Osc::Sine, .start = 0.6 + i * 0.11, .length = 0.5, .freqFrom = Hz(n), .freqTo = Hz(n),
                    .attack = 0.004, .decay = 0.4, .sustain = 0, .release = 0.1, .level = 0.08}, rng);
  }
  AddTone(w, Tone{.osc = Osc::Sine, .length = 1.2, .freqFrom = 70, .freqTo = 49, .attack = 0.05,
                  .decay = 0.9, .sustain = 0, .release = 0.2, .level = 0.35}, rng);
  Reverb(w, 0.45, 0.8, 0.9);
  return w;
}

// Warp jump: a whooshing zoom upwards, as if the ship were pulled out of space.
Wave WarpJump(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.5, .freqFrom = 110, .freqTo = 1800, .attack = 0.01,
                  .decay = 0.1, .sustain = 0.7, .release = 0.2, .level = 0.3, .vibratoHz = 30,
                  .vibratoSemitones = 0.3}, rng);
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.5, .freqFrom = 220, .freqTo = 3200, .attack = 0.01,
                  .decay = 0.1, .sustain = 0.7, .release = 0.2, .level = 0.25}, rng);
  Wave whoosh;
  AddTone(whoosh, Tone{.osc = Osc::Noise, .length = 0.5, .freqFrom = kRate, .freqTo = kRate, .attack = 0.1,
                       .decay = 0.1, .sustain = 0.8, .release = 0.25, .level = 0.4}, rng);
  Filter(whoosh, Pass::Band, 400, 6000, 0.5);
  MixInto(w, whoosh, 0);
  Filter(w, Pass::Low, 1500, 9000, 0.3);
  Reverb(w, 0.3, 0.5, 0.3);
  return w;
}

// Warp return: the zoom the other way, falling in and landing with a soft thump.
Wave WarpReturn(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.45, .freqFrom = 1800, .freqTo = 120, .attack = 0.02,
                  .decay = 0.1, .sustain = 0.7, .release = 0.15, .level = 0.3, .vibratoHz = 30,
                  .vibratoSemitones = 0.3}, rng);
  Wave whoosh;
  AddTone(whoosh, Tone{.osc = Osc::Noise, .length = 0.45, .freqFrom = kRate, .freqTo = kRate, .attack = 0.05,
                       .decay = 0.1, .sustain = 0.8, .release = 0.2, .level = 0.4}, rng);
  Filter(whoosh, Pass::Band, 6000, 400, 0.5);
  MixInto(w, whoosh, 0);
  Filter(w, Pass::Low, 9000, 1500, 0.3);
  AddTone(w, Tone{.osc = Osc::Sine, .start = 0.38, .length = 0.2, .freqFrom = 120, .freqTo = 55,
                  .attack = 0.004, .decay = 0.15, .sustain = 0, .release = 0.05, .level = 0.5}, rng);
  Reverb(w, 0.25, 0.4, 0.25);
  return w;
}

// Winner: a triumphant brass fanfare, triplets up to a held major chord.
Wave Winner(Rng& rng) {
  Wave w;
  const double lead[][3] = {{67, 0, 0.1}, {67, 0.12, 0.1}, {67, 0.24, 0.1}, {72, 0.36, 0.3},
                            {71, 0.7, 0.1}, {72, 0.82, 0.1}, {76, 0.94, 0.1}, {79, 1.06, 0.9}};
  for (const auto& n : lead) Brass(w, rng, n[1], n[2], n[0], 0.28);
  for (double n : {60.0, 64.0, 67.0, 72.0}) Brass(w, rng, 1.06, 0.9, n, 0.14);
  AddTone(w, Tone{.osc = Osc::Triangle, .start = 1.06, .length = 0.9, .freqFrom = Hz(36), .freqTo = Hz(36),
                  .attack = 0.01, .decay = 0.3, .sustain = 0.6, .release = 0.3, .level = 0.35}, rng);
  Filter(w, Pass::Low, 2500, 6000, 0.2);
  Reverb(w, 0.3, 0.6, 0.6);
  return w;
}

}  // namespace

void AddGameRecipes(std::vector<Recipe>& out) {
  const Recipe rows[] = {
      {"Sounds\\Spree1.wav", 0.7, false, Spree1},
      {"Sounds\\Spree2.wav", 0.7, false, Spree2},
      {"Sounds\\Spree3.wav", 0.75, false, Spree3},
      {"Sounds\\Bonus.wav", 0.45, false, Bonus},
      {"Sounds\\Pickup.wav", 0.5, false, Pickup},
      {"Sounds\\Item.wav", 0.6, false, Item},
      {"Sounds\\Splash.wav", 0.75, false, Splash},
      {"Sounds\\WarpReturn.wav", 0.7, false, WarpReturn},
      {"Sounds\\WarpJump.wav", 0.7, false, WarpJump},
      {"Sounds\\Winner.wav", 0.75, false, Winner},
      {"Sounds\\Spree.wav", 0.75, false, SpreeFanfare},
      // The thrust trio keeps its own levels so that on, loop and off join.
      {"Sounds\\ThrustOn.wav", 0, false, ThrustOn},
      {"Sounds\\ThrustLoop.wav", 0, true, ThrustLoop},
      {"Sounds\\ThrustOff.wav", 0, false, ThrustOff},
      {"Sounds\\Collision.wav", 0.7, false, Collision},
  };
  out.insert(out.end(), std::begin(rows), std::end(rows));
}
