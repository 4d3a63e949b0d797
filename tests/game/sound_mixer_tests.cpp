// The desktop mixer without a device: the pan law, restarts that take their
// new pan, and the headroom and limiter that keep a crowd of sounds from clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/sound_mixer.h"

namespace {

// A square wave at `amplitude` on both sides, `frames` long.
SoundMixer::Samples Square(int frames, int amplitude) {
  auto s = std::make_shared<std::vector<int16_t>>();
  for (int i = 0; i < frames; ++i) {
    const int16_t v = static_cast<int16_t>(i / 20 % 2 ? amplitude : -amplitude);
    s->push_back(v);
    s->push_back(v);
  }
  return s;
}

struct Levels {
  double left = 0, right = 0;  // energy
  int peak = 0;
  double Balance() const { return 10 * std::log10(right / left); }  // dB, > 0 to the right
};

Levels MixFor(SoundMixer& m, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  Levels l;
  for (int done = 0; done < frames; done += 512) {
    const int n = std::min(512, frames - done);
    m.Mix(out.data(), n);
    for (int i = 0; i < 2 * n; i += 2) {
      l.left += double(out[i]) * out[i];
      l.right += double(out[i + 1]) * out[i + 1];
      l.peak = std::max({l.peak, std::abs(int(out[i])), std::abs(int(out[i + 1]))});
    }
  }
  return l;
}

}  // namespace

TEST(SoundMixer, PanMovesSmoothlyFromSideToSide) {
  const PanGains left = GainsForPan(-10000), middle = GainsForPan(0), right = GainsForPan(10000);
  EXPECT_FLOAT_EQ(left.left, 1.0f);
  EXPECT_NEAR(left.right, 0.0f, 1e-6);
  EXPECT_NEAR(right.left, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(middle.left, middle.right);
  EXPECT_NEAR(middle.left * middle.left + middle.right * middle.right, 1.0, 1e-6);  // constant power
  // Between the play area's edges (-8000 .. 8000) every step of the pan moves
  // the balance the same way, by a steady amount: no flat middle, no jump.
  double before = -1e9;
  for (int pan = -8000; pan <= 8000; pan += 100) {
    const PanGains g = GainsForPan(pan);
    const double balance = 20 * std::log10(g.right / g.left);
    if (pan > -8000) {
      EXPECT_GT(balance - before, 0.1) << pan;
      EXPECT_LT(balance - before, 0.5) << pan;
    }
    before = balance;
  }
}

TEST(SoundMixer, ARestartTakesItsNewPanAndLevel) {
  SoundMixer m;
  m.SetSamples(7, Square(44100, 8000));
  m.Play(7, 1.0f, -3200, false);
  MixFor(m, 2048);
  // Played again while it still sounds, as a held trigger does every few passes.
  for (int shot = 0; shot < 5; ++shot) {
    m.Play(7, 1.0f, 2560, false);
    const Levels l = MixFor(m, 2048);
    const PanGains g = GainsForPan(2560);
    EXPECT_NEAR(l.Balance(), 20 * std::log10(g.right / g.left), 0.01) << shot;
  }
  m.Play(7, 0.5f, 0, false);
  const Levels half = MixFor(m, 2048);
  EXPECT_NEAR(half.Balance(), 0.0, 0.01);
  EXPECT_NEAR(half.peak, 8000 * 0.5 * GainsForPan(0).left * SoundMixer::kHeadroom, 1.0);
}

TEST(SoundMixer, OneShotsEndLoopsGoOnAndStopStops) {
  SoundMixer m;
  m.SetSamples(1, Square(1000, 1000));
  m.SetSamples(2, Square(1000, 1000));
  m.Play(1, 1.0f, 0, false);
  m.Play(2, 1.0f, 0, true);
  m.Play(3, 1.0f, 0, false);  // nothing loaded: nothing plays
  MixFor(m, 1500);
  EXPECT_FALSE(m.Playing(1));
  EXPECT_TRUE(m.Playing(2));
  EXPECT_FALSE(m.Playing(3));
  m.Stop(2);
  EXPECT_FALSE(m.Playing(2));
  EXPECT_EQ(MixFor(m, 512).peak, 0);
  m.Play(2, 1.0f, 0, true);
  m.Clear();  // a reload forgets every sound, playing or not
  EXPECT_FALSE(m.Playing(2));
  EXPECT_EQ(MixFor(m, 512).peak, 0);
}

TEST(SoundMixer, ACrowdOfFullScaleSoundsNeverClipsAndTheLevelComesBack) {
  SoundMixer m;
  // One sound at full scale in the middle passes untouched.
  m.SetSamples(0, Square(44100, 32767));
  m.Play(0, 1.0f, 0, false);
  Levels one = MixFor(m, 4096);
  EXPECT_FLOAT_EQ(m.LimiterGain(), 1.0f);
  EXPECT_NEAR(one.peak, 32767 * GainsForPan(0).left * SoundMixer::kHeadroom, 1.0);

  // Twenty at once, at every pan: the sum would be ten times full scale.
  for (int n = 1; n <= 20; ++n) {
    m.SetSamples(n, Square(22050, n % 2 ? 32767 : 30000));
    m.Play(n, 1.0f, n % 3 == 0 ? -8000 : n % 3 == 1 ? 0 : 8000, false);
  }
  const Levels crowd = MixFor(m, 22050);
  EXPECT_LE(crowd.peak, SoundMixer::kCeiling);
  EXPECT_GT(crowd.peak, SoundMixer::kCeiling * 0.9);  // limited, not silenced
  EXPECT_LT(m.LimiterGain(), 0.5f);

  // The crowd gone, the lone sound comes back to its own level within a second.
  m.Play(0, 1.0f, 0, false);
  MixFor(m, 44100 - 8192);
  EXPECT_GT(m.LimiterGain(), 0.99f);
}
