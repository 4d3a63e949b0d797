// Recipes of the combat sounds: weapon fire, empty clicks, hits, blasts, the
// ship's death and the enemy ships.
#include "tools/soundsynth/recipes.h"

namespace {

Wave NoiseBurst(Rng& rng, double length, double attack, double decay, double level) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Noise, .length = length, .freqFrom = kRate, .freqTo = kRate, .attack = attack,
                  .decay = decay, .sustain = 0, .release = length - attack - decay, .level = level}, rng);
  return w;
}

// An explosion: a crack, noise whose low-pass closes from `open` to `close`,
// a sub-bass boom and crackling embers.
Wave Explosion(Rng& rng, double length, double open, double close, double boomHz, int embers) {
  Wave w = NoiseBurst(rng, 0.04, 0.0005, 0.03, 0.6);
  Filter(w, Pass::High, 1200, 1200, 0.1);
  Wave body;
  AddTone(body, Tone{.osc = Osc::Noise, .length = length, .freqFrom = 6000, .freqTo = 1500, .attack = 0.004,
                     .decay = length * 0.35, .sustain = 0.35, .release = length * 0.6, .level = 1.3}, rng);
  Filter(body, Pass::Low, open, close, 0.2);
  MixInto(w, body, 0.002);
  AddTone(w, Tone{.osc = Osc::Sine, .length = length * 0.6, .freqFrom = boomHz, .freqTo = boomHz * 0.45,
                  .attack = 0.004, .decay = length * 0.4, .sustain = 0, .release = length * 0.15, .level = 0.5}, rng);
  for (int i = 0; i < embers; ++i) {
    Wave crackle = NoiseBurst(rng, 0.012, 0.0005, 0.008, 0.35 * (1 - 0.6 * rng.Uniform()));
    Filter(crackle, Pass::Band, 2500 + 2500 * rng.Uniform(), 3000, 0.5);
    MixInto(w, crackle, 0.08 + rng.Uniform() * length * 0.8);
  }
  return w;
}

// Blaster: the classic laser "pew", a square diving from high to low.
Wave FireBlaster(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Square, .length = 0.15, .freqFrom = 1700, .freqTo = 320, .attack = 0.002,
                  .decay = 0.06, .sustain = 0.4, .release = 0.06, .level = 0.4}, rng);
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.15, .freqFrom = 850, .freqTo = 160, .attack = 0.002,
                  .decay = 0.06, .sustain = 0.4, .release = 0.06, .level = 0.2}, rng);
  Filter(w, Pass::Low, 6000, 1500, 0.3);
  return w;
}

// Spread: a fan of three slightly detuned, staggered zaps, like a laser shotgun.
Wave FireSpread(Rng& rng) {
  Wave w;
  const double starts[] = {1400, 1560, 1720};
  for (int i = 0; i < 3; ++i)
    AddTone(w, Tone{.osc = Osc::Saw, .start = i * 0.012, .length = 0.17, .freqFrom = starts[i], .freqTo = 280,
                    .attack = 0.002, .decay = 0.07, .sustain = 0.35, .release = 0.07, .level = 0.3}, rng);
  Wave hiss = NoiseBurst(rng, 0.06, 0.001, 0.04, 0.25);
  Filter(hiss, Pass::High, 3000, 3000, 0.1);
  MixInto(w, hiss, 0);
  Filter(w, Pass::Low, 7000, 1800, 0.35);
  return w;
}

// Turbo: a tiny, high zip for a very fast gun; quiet so a stream of it does not tire.
Wave FireTurbo(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Square, .length = 0.065, .freqFrom = 2600, .freqTo = 900, .attack = 0.001,
                  .decay = 0.03, .sustain = 0.3, .release = 0.025, .level = 0.35, .duty = 0.3}, rng);
  Wave click = NoiseBurst(rng, 0.01, 0.0005, 0.006, 0.3);
  MixInto(w, click, 0);
  Filter(w, Pass::Low, 8000, 3000, 0.2);
  return w;
}

// Wowser: a wobbling "wow-wow-wow" that climbs, through a singing band-pass.
Wave FireWowser(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.38, .freqFrom = 260, .freqTo = 900, .attack = 0.01,
                  .decay = 0.1, .sustain = 0.7, .release = 0.12, .level = 0.5, .vibratoHz = 14,
                  .vibratoSemitones = 3}, rng);
  Filter(w, Pass::Band, 500, 2500, 0.8);
  return w;
}

// Rail gun: an electric crack, then a high ring falling slowly through hiss.
Wave FireRail(Rng& rng) {
  Wave w = NoiseBurst(rng, 0.035, 0.0005, 0.025, 0.8);
  Filter(w, Pass::High, 2500, 2500, 0.2);
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.5, .freqFrom = 3400, .freqTo = 2300, .attack = 0.002,
                  .decay = 0.4, .sustain = 0, .release = 0.08, .level = 0.3}, rng);
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.3, .freqFrom = 180, .freqTo = 60, .attack = 0.002,
                  .decay = 0.2, .sustain = 0, .release = 0.08, .level = 0.3}, rng);
  Wave hiss = NoiseBurst(rng, 0.45, 0.002, 0.3, 0.3);
  Filter(hiss, Pass::Band, 6000, 2000, 0.4);
  MixInto(w, hiss, 0.01);
  Reverb(w, 0.2, 0.4, 0.15);
  return w;
}

// Burst: a short punchy "thup" for each trigger pull of a burst gun.
Wave FireBurst(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Triangle, .length = 0.1, .freqFrom = 950, .freqTo = 180, .attack = 0.001,
                  .decay = 0.05, .sustain = 0.3, .release = 0.04, .level = 0.6}, rng);
  Wave click = NoiseBurst(rng, 0.02, 0.0005, 0.012, 0.5);
  Filter(click, Pass::Band, 2500, 1500, 0.3);
  MixInto(w, click, 0);
  return w;
}

// Nova launcher: a rising charge whine that releases in a deep whump.
Wave FireNova(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.35, .freqFrom = 200, .freqTo = 1300, .attack = 0.2,
                  .decay = 0.05, .sustain = 0.9, .release = 0.04, .level = 0.3}, rng);
  Filter(w, Pass::Low, 600, 5000, 0.6);
  AddTone(w, Tone{.osc = Osc::Sine, .start = 0.33, .length = 0.45, .freqFrom = 140, .freqTo = 40,
                  .attack = 0.003, .decay = 0.35, .sustain = 0, .release = 0.08, .level = 0.8}, rng);
  Wave air = NoiseBurst(rng, 0.4, 0.003, 0.3, 0.5);
  Filter(air, Pass::Low, 3000, 300, 0.2);
  MixInto(w, air, 0.33);
  Reverb(w, 0.25, 0.5, 0.3);
  return w;
}

// Mine layer: a low "plop" as the mine drops, then a tiny double arming beep.
Wave FireMine(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.14, .freqFrom = 650, .freqTo = 170, .attack = 0.002,
                  .decay = 0.1, .sustain = 0, .release = 0.03, .level = 0.7}, rng);
  for (double at : {0.15, 0.21})
    AddTone(w, Tone{.osc = Osc::Square, .start = at, .length = 0.035, .freqFrom = 2100, .freqTo = 2100,
                    .attack = 0.001, .decay = 0.01, .sustain = 0.6, .release = 0.01, .level = 0.15}, rng);
  Filter(w, Pass::Low, 5000, 5000, 0.1);
  return w;
}

// Heavy cannon: a driven saw dropping to the floor under a blast of air.
Wave FireHeavy(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.4, .freqFrom = 240, .freqTo = 50, .attack = 0.002,
                  .decay = 0.2, .sustain = 0.2, .release = 0.15, .level = 0.6}, rng);
  Drive(w, 2.5);
  Filter(w, Pass::Low, 2500, 300, 0.3);
  Wave blast = NoiseBurst(rng, 0.3, 0.001, 0.15, 0.7);
  Filter(blast, Pass::Low, 4000, 300, 0.2);
  MixInto(w, blast, 0);
  Reverb(w, 0.2, 0.4, 0.2);
  return w;
}

// Guided bolts: a soft rising "bweep" with a seeking warble and a lock-on chirp.
Wave FireGuided(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.26, .freqFrom = 480, .freqTo = 1400, .attack = 0.01,
                  .decay = 0.08, .sustain = 0.6, .release = 0.08, .level = 0.5, .vibratoHz = 22,
                  .vibratoSemitones = 1}, rng);
  AddTone(w, Tone{.osc = Osc::Square, .start = 0.02, .length = 0.05, .freqFrom = 2400, .freqTo = 2400,
                  .attack = 0.001, .decay = 0.02, .sustain = 0.5, .release = 0.015, .level = 0.15, .duty = 0.3}, rng);
  Filter(w, Pass::Low, 5000, 5000, 0.1);
  return w;
}

// Missile launch: an ignition thump and a rocket whoosh that rises as it leaves.
Wave FireMissile(Rng& rng) {
  Wave w = NoiseBurst(rng, 0.5, 0.01, 0.2, 0.8);
  Filter(w, Pass::Band, 700, 3200, 0.4);
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.18, .freqFrom = 120, .freqTo = 55, .attack = 0.002,
                  .decay = 0.13, .sustain = 0, .release = 0.04, .level = 0.6}, rng);
  Wave hiss = NoiseBurst(rng, 0.45, 0.05, 0.2, 0.25);
  Filter(hiss, Pass::High, 3000, 6000, 0.2);
  MixInto(w, hiss, 0.03);
  return w;
}

// Ram lance: a buzzing electric jab, ring-modulated, crackling as it opens up.
Wave FireLance(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.35, .freqFrom = 110, .freqTo = 150, .attack = 0.005,
                  .decay = 0.1, .sustain = 0.6, .release = 0.12, .level = 0.5}, rng);
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.35, .freqFrom = 221, .freqTo = 301, .attack = 0.005,
                  .decay = 0.1, .sustain = 0.6, .release = 0.12, .level = 0.3}, rng);
  RingModulate(w, 37);
  Filter(w, Pass::Band, 400, 3000, 0.6);
  for (int i = 0; i < 6; ++i) {
    Wave spark = NoiseBurst(rng, 0.01, 0.0005, 0.006, 0.4);
    Filter(spark, Pass::High, 4000, 4000, 0.2);
    MixInto(w, spark, 0.02 + 0.05 * i + 0.02 * rng.Uniform());
  }
  return w;
}

// Empty: the dry double click of a gun with nothing left.
Wave Empty(Rng& rng) {
  Wave w;
  for (double at : {0.0, 0.07}) {
    Wave click = NoiseBurst(rng, 0.02, 0.0005, 0.01, 0.8);
    Filter(click, Pass::Band, 3200, 2200, 0.6);
    MixInto(w, click, at);
    AddTone(w, Tone{.osc = Osc::Square, .start = at, .length = 0.015, .freqFrom = 900, .freqTo = 700,
                    .attack = 0.0005, .decay = 0.008, .sustain = 0, .release = 0.004, .level = 0.15}, rng);
  }
  return w;
}

// A small hit: a bright tick with a short ping.
Wave HitSmall(Rng& rng) {
  Wave w = NoiseBurst(rng, 0.03, 0.0005, 0.02, 0.6);
  Filter(w, Pass::High, 2000, 2000, 0.2);
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.08, .freqFrom = 1300, .freqTo = 600, .attack = 0.001,
                  .decay = 0.05, .sustain = 0, .release = 0.02, .level = 0.4}, rng);
  return w;
}

// A big hit: a heavy thud with a crunch on top.
Wave HitBig(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.25, .freqFrom = 150, .freqTo = 48, .attack = 0.002,
                  .decay = 0.18, .sustain = 0, .release = 0.05, .level = 0.8}, rng);
  Wave crunch;
  AddTone(crunch, Tone{.osc = Osc::Noise, .length = 0.2, .freqFrom = 3000, .freqTo = 1200, .attack = 0.001,
                       .decay = 0.1, .sustain = 0.1, .release = 0.08, .level = 0.6}, rng);
  Filter(crunch, Pass::Low, 5000, 600, 0.2);
  MixInto(w, crunch, 0);
  return w;
}

// Small blast: a short bang with a few embers.
Wave BlastSmall(Rng& rng) { return Explosion(rng, 0.55, 3500, 350, 85, 5); }

// Big blast: a long roaring explosion in a large space.
Wave BlastBig(Rng& rng) {
  Wave w = Explosion(rng, 1.3, 2800, 150, 65, 14);
  Reverb(w, 0.3, 0.7, 0.6);
  return w;
}

// Nova blast: a reversed swell sucked in, the boom, and a shimmering ring that
// sinks away in a huge room.
Wave BlastNova(Rng& rng) {
  Wave swell = NoiseBurst(rng, 0.3, 0.002, 0.25, 0.5);
  Filter(swell, Pass::Band, 3000, 800, 0.3);
  Reverse(swell);
  Wave w;
  MixInto(w, swell, 0);
  MixInto(w, Explosion(rng, 1.5, 3000, 120, 60, 10), 0.3);
  for (double f : {900.0, 1350.0, 2025.0})
    AddTone(w, Tone{.osc = Osc::Sine, .start = 0.3, .length = 1.4, .freqFrom = f, .freqTo = f / 3, .attack = 0.01,
                    .decay = 1.2, .sustain = 0, .release = 0.15, .level = 0.12, .vibratoHz = 7,
                    .vibratoSemitones = 0.3}, rng);
  Reverb(w, 0.4, 0.85, 0.8);
  return w;
}

// Ship death: the ship's systems powering down in a falling square tone, torn
// apart by an explosion.
Wave ShipDeath(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Square, .length = 0.9, .freqFrom = 900, .freqTo = 55, .attack = 0.002,
                  .decay = 0.3, .sustain = 0.5, .release = 0.4, .level = 0.25, .vibratoHz = 18,
                  .vibratoSemitones = 0.8}, rng);
  Filter(w, Pass::Low, 4000, 400, 0.3);
  MixInto(w, Explosion(rng, 1.1, 3200, 200, 75, 12), 0.02);
  Reverb(w, 0.3, 0.6, 0.5);
  return w;
}

// Enemy fire: an alien zap, ring-modulated and a little crushed, unlike any player gun.
Wave EnemyFire(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.17, .freqFrom = 1300, .freqTo = 550, .attack = 0.002,
                  .decay = 0.08, .sustain = 0.4, .release = 0.06, .level = 0.7}, rng);
  RingModulate(w, 170);
  Crush(w, 6);
  Filter(w, Pass::Low, 6000, 2500, 0.2);
  return w;
}

// Enemy arrival: an eerie, beating warble rising out of a hiss.
Wave EnemyAppear(Rng& rng) {
  Wave w;
  for (double detune : {1.0, 1.018})
    AddTone(w, Tone{.osc = Osc::Sine, .length = 0.9, .freqFrom = 150 * detune, .freqTo = 620 * detune,
                    .attack = 0.3, .decay = 0.1, .sustain = 0.8, .release = 0.35, .level = 0.35, .vibratoHz = 7,
                    .vibratoSemitones = 0.5}, rng);
  AddTone(w, Tone{.osc = Osc::Triangle, .length = 0.9, .freqFrom = 75, .freqTo = 310, .attack = 0.3, .decay = 0.1,
                  .sustain = 0.8, .release = 0.35, .level = 0.25}, rng);
  Wave hiss = NoiseBurst(rng, 0.9, 0.4, 0.1, 0.15);
  Filter(hiss, Pass::Band, 1500, 6000, 0.5);
  MixInto(w, hiss, 0);
  Reverb(w, 0.35, 0.7, 0.4);
  return w;
}

// Enemy engine voices: one short signature per kind, loaded with its type.
// Dart: a thin, fast whine diving past.
Wave EnemyDart(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Saw, .length = 0.35, .freqFrom = 2400, .freqTo = 900, .attack = 0.01, .decay = 0.1,
                  .sustain = 0.5, .release = 0.15, .level = 0.35, .vibratoHz = 30, .vibratoSemitones = 0.4}, rng);
  Filter(w, Pass::Band, 3000, 1200, 0.5);
  return w;
}

// Sniper: a cold, high ping with a long echo, like a scope locking on.
Wave EnemySniper(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Sine, .length = 0.12, .freqFrom = 3100, .freqTo = 3100, .attack = 0.001,
                  .decay = 0.05, .sustain = 0.3, .release = 0.05, .level = 0.5}, rng);
  Echo(w, 0.11, 0.45, 4);
  return w;
}

// Warden: a saucer's wobbling hum.
Wave EnemyWarden(Rng& rng) {
  Wave w;
  AddTone(w, Tone{.osc = Osc::Triangle, .length = 0.7, .freqFrom = 330, .freqTo = 330, .attack = 0.1,
                  .decay = 0.1, .sustain = 0.8, .release = 0.25, .level = 0.45, .vibratoHz = 9,
                  .vibratoSemitones = 2.5}, rng);
  RingModulate(w, 57);
  Reverb(w, 0.25, 0.5, 0.3);
  return w;
}

// Gunship: a low, heavy drone with a growl.
Wave EnemyGunship(Rng& rng) {
  Wave w;
  for (double detune : {1.0, 1.03})
    AddTone(w, Tone{.osc = Osc::Saw, .length = 0.9, .freqFrom = 55 * detune, .freqTo = 48 * detune,
                    .attack = 0.15, .decay = 0.2, .sustain = 0.7, .release = 0.3, .level = 0.4}, rng);
  Drive(w, 2.5);
  Filter(w, Pass::Low, 900, 500, 0.4);
  return w;
}

// Mine-layer: a mechanical clunk and a ticking.
Wave EnemyMineLayer(Rng& rng) {
  Wave w = NoiseBurst(rng, 0.08, 0.001, 0.05, 0.6);
  Filter(w, Pass::Low, 700, 300, 0.5);
  for (int i = 0; i < 4; ++i) {
    Wave tick;
    AddTone(tick, Tone{.osc = Osc::Square, .length = 0.02, .freqFrom = 1800, .freqTo = 1800, .attack = 0.001,
                       .decay = 0.01, .sustain = 0, .release = 0.008, .level = 0.3}, rng);
    MixInto(w, tick, 0.12 + 0.09 * i);
  }
  return w;
}

}  // namespace

void AddCombatRecipes(std::vector<Recipe>& out) {
  const Recipe rows[] = {
      {"Sounds\\FireBlaster.wav", 0.6, false, FireBlaster},
      {"Sounds\\FireSpread.wav", 0.6, false, FireSpread},
      {"Sounds\\FireTurbo.wav", 0.45, false, FireTurbo},
      {"Sounds\\FireWowser.wav", 0.6, false, FireWowser},
      {"Sounds\\FireRail.wav", 0.7, false, FireRail},
      {"Sounds\\FireBurst.wav", 0.6, false, FireBurst},
      {"Sounds\\FireNova.wav", 0.75, false, FireNova},
      {"Sounds\\FireMine.wav", 0.6, false, FireMine},
      {"Sounds\\FireHeavy.wav", 0.7, false, FireHeavy},
      {"Sounds\\FireGuided.wav", 0.55, false, FireGuided},
      {"Sounds\\FireMissile.wav", 0.7, false, FireMissile},
      {"Sounds\\FireLance.wav", 0.75, false, FireLance},
      {"Sounds\\Empty.wav", 0.5, false, Empty},
      {"Sounds\\HitSmall.wav", 0.5, false, HitSmall},
      {"Sounds\\HitBig.wav", 0.65, false, HitBig},
      {"Sounds\\BlastSmall.wav", 0.65, false, BlastSmall},
      {"Sounds\\BlastBig.wav", 0.7, false, BlastBig},
      {"Sounds\\BlastNova.wav", 0.75, false, BlastNova},
      {"Sounds\\ShipDeath.wav", 0.75, false, ShipDeath},
      {"Sounds\\EnemyFire.wav", 0.55, false, EnemyFire},
      {"Sounds\\EnemyAppear.wav", 0.7, false, EnemyAppear},
      {"Sounds\\EnemyDart.wav", 0.5, false, EnemyDart},
      {"Sounds\\EnemySniper.wav", 0.5, false, EnemySniper},
      {"Sounds\\EnemyWarden.wav", 0.55, false, EnemyWarden},
      {"Sounds\\EnemyGunship.wav", 0.65, false, EnemyGunship},
      {"Sounds\\EnemyMineLayer.wav", 0.55, false, EnemyMineLayer},
  };
  out.insert(out.end(), std::begin(rows), std::end(rows));
}
