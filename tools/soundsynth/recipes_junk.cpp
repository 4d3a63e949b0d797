// Recipes of the eleven junk breaks: rock and scrap crunching apart, each a
// different mix of crack, gritty body, low thump and scattering debris.
#include "tools/soundsynth/recipes.h"

namespace {

struct Crunch {
  double length;       // seconds of the gritty body
  double grit;         // held-noise rate of the body, Hz: low = coarse gravel, high = fine hiss
  double openCutoff;   // body low-pass at the start, Hz
  double closeCutoff;  // and at the end: the crunch darkens as it dies
  double thumpHz;      // low thump, starting pitch (it falls by an octave)
  double thump;        // its level
  int debris;          // small fragments ticking in the tail
  double debrisBand;   // centre of their band, Hz
  double room;         // reverb amount
  double metal;        // level of a clanky ring: scrap rather than rock
};

// One row per file, Junk00 .. Junk10.
const Crunch kCrunches[] = {
    //  len   grit  open  close thump  lvl debris band  room metal
    {0.35, 3000, 4500, 500, 90, 0.5, 4, 3500, 0.15, 0.0},   // short dry crack
    {0.55, 1800, 3500, 350, 70, 0.7, 7, 2500, 0.2, 0.0},    // rock split with gravel
    {0.45, 5000, 7000, 900, 110, 0.3, 10, 5000, 0.15, 0.0}, // fine shattering
    {0.7, 1200, 2500, 250, 60, 0.8, 5, 1800, 0.25, 0.0},    // heavy boulder
    {0.4, 2500, 5000, 700, 100, 0.4, 6, 4200, 0.2, 0.25},   // tin-can scrap
    {0.6, 2200, 4000, 400, 80, 0.6, 12, 3000, 0.3, 0.0},    // crumbling into many bits
    {0.3, 4000, 8000, 1200, 130, 0.3, 3, 6000, 0.1, 0.15},  // brittle snap
    {0.8, 900, 2000, 200, 55, 0.9, 6, 1500, 0.3, 0.0},      // deep crunch
    {0.5, 2800, 4500, 500, 75, 0.5, 8, 3800, 0.2, 0.35},    // twisted metal
    {0.65, 1500, 3000, 300, 65, 0.7, 9, 2200, 0.35, 0.0},   // cave-in rumble
    {0.45, 3500, 6000, 800, 95, 0.45, 14, 4500, 0.2, 0.1},  // glassy shards
};

Wave MakeCrunch(const Crunch& c, Rng& rng) {
  Wave w;
  // The crack: a few milliseconds of bright noise.
  Wave crack;
  AddTone(crack, Tone{.osc = Osc::Noise, .length = 0.03, .freqFrom = kRate, .freqTo = kRate, .attack = 0.0005,
                      .decay = 0.02, .sustain = 0, .release = 0.008, .level = 0.8}, rng);
  Filter(crack, Pass::High, 1500, 1500, 0.1);
  MixInto(w, crack, 0);
  // The body: coarse held noise, low-passed ever darker.
  Wave body;
  AddTone(body, Tone{.osc = Osc::Noise, .length = c.length, .freqFrom = c.grit, .freqTo = c.grit * 0.6,
                     .attack = 0.002, .decay = c.length * 0.5, .sustain = 0.15, .release = c.length * 0.4,
                     .level = 1.2}, rng);
  Filter(body, Pass::Low, c.openCutoff, c.closeCutoff, 0.25);
  MixInto(w, body, 0.004);
  // The thump, dropping an octave.
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.22, .freqFrom = c.thumpHz, .freqTo = c.thumpHz / 2,
                  .attack = 0.002, .decay = 0.16, .sustain = 0, .release = 0.05, .level = c.thump}, rng);
  // Debris: short band-passed ticks scattered over the tail.
  for (int i = 0; i < c.debris; ++i) {
    Wave tick;
    AddTone(tick, Tone{.osc = Osc::Noise, .length = 0.018, .freqFrom = kRate, .freqTo = kRate, .attack = 0.0005,
                       .decay = 0.012, .sustain = 0, .release = 0.005, .level = 0.5 * (1 - 0.5 * rng.Uniform())}, rng);
    double band = c.debrisBand * (0.7 + 0.6 * rng.Uniform());
    Filter(tick, Pass::Band, band, band, 0.6);
    MixInto(w, tick, 0.05 + rng.Uniform() * c.length * 0.9);
  }
  // Scrap rings a little.
  if (c.metal > 0) {
    for (double f : {430.0, 1117.0, 1873.0})
      AddTone(w, Tone{.osc = Osc::Sine, .length = 0.35, .freqFrom = f * (0.9 + 0.2 * rng.Uniform()),
                      .freqTo = f, .attack = 0.001, .decay = 0.3, .sustain = 0, .release = 0.05,
                      .level = c.metal * 0.4}, rng);
  }
  Reverb(w, c.room, 0.35, 0.2);
  return w;
}

template <int N>
Wave Junk(Rng& rng) {
  return MakeCrunch(kCrunches[N], rng);
}

}  // namespace

void AddJunkRecipes(std::vector<Recipe>& out) {
  out.push_back({"Junk\\Junk00.wav", 0.65, false, Junk<0>});
  out.push_back({"Junk\\Junk01.wav", 0.65, false, Junk<1>});
  out.push_back({"Junk\\Junk02.wav", 0.60, false, Junk<2>});
  out.push_back({"Junk\\Junk03.wav", 0.70, false, Junk<3>});
  out.push_back({"Junk\\Junk04.wav", 0.60, false, Junk<4>});
  out.push_back({"Junk\\Junk05.wav", 0.65, false, Junk<5>});
  out.push_back({"Junk\\Junk06.wav", 0.60, false, Junk<6>});
  out.push_back({"Junk\\Junk07.wav", 0.70, false, Junk<7>});
  out.push_back({"Junk\\Junk08.wav", 0.65, false, Junk<8>});
  out.push_back({"Junk\\Junk09.wav", 0.70, false, Junk<9>});
  out.push_back({"Junk\\Junk10.wav", 0.60, false, Junk<10>});
}
