// What the desktop build really sends to the sound device, captured with SDL's
// disk audio driver (raw 16-bit stereo): the shipped shot, explosion and pickup
// sounds come from where they are played, a held trigger included, and a loud
// scene of many explosions at once never reaches full scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/players/players.h"
#include "game/shell/game_window.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"
#include "platform/sound_mixer.h"

namespace {

struct Capture {
  std::vector<int16_t> samples;  // interleaved left, right
  double left = 0, right = 0;    // energy of each side
  int fullScale = 0;             // samples at -32768 or 32767
  double Balance() const { return 10 * std::log10(right / left); }  // dB, > 0 to the right
};

// A game window on the shipped data whose sound goes to the SDL backend, with
// the play area of a 1920 x 1080 screen and the sound table loaded.
struct CaptureWindow {
  std::unique_ptr<HeadlessPlatform> screen = std::make_unique<HeadlessPlatform>();
  std::unique_ptr<Platform> sdl = CreateSdlPlatform();
  std::unique_ptr<GameWindow> window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  std::string file;

  explicit CaptureWindow(const std::string& name)
      : file((std::filesystem::temp_directory_path() / ("zarvo-capture-" + std::to_string(getpid()) + "-" + name))
                 .string()) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    screen->Open(PlatformOptions{}, error);
    screen->SetMode({1920, 1080, 32});
    g.platform = screen.get();
    g.programFolder = ZARVO_SOURCE_DATA;
    ComputePlayArea(g);
    g.platform = sdl.get();
    g.settings.themes.themeNames = {"Default"};
    g.settings.themes.themeFolders = {""};
    g.settings.themes.themeLast = 0;
    ResolveSoundNames(g);
    Weapons& w = g.players.weapons;
    w.lastWeaponType = 0;
    w.weaponTypes[0].fireSoundFile = "Sounds\\FireBlaster.wav";
    ExplosionShape* shapes = g.world.explosions.explosionShapes;
    const char* blasts[] = {"Sounds\\BlastBig.wav", "Sounds\\BlastNova.wav", "Sounds\\BlastSmall.wav",
                            "Sounds\\ShipDeath.wav"};
    for (int i = 0; i < 4; ++i) shapes[i].soundFile = blasts[i];
    StartSound(g);
    LoadSounds(g);
  }
  ~CaptureWindow() { std::filesystem::remove(file); }

  float Across(float fraction) const { return g.area.playLeft + fraction * g.area.playWidth; }
  int Shot() const { return g.players.weapons.weaponTypes[0].fireSound; }
  int Blast(int i) const { return g.world.explosions.explosionShapes[i].sound; }

  // Closes the device, which ends the file, and reads it back.
  Capture Finish() {
    sdl->CloseAudio();
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Capture c;
    c.samples.resize(bytes.size() / 2);
    std::memcpy(c.samples.data(), bytes.data(), c.samples.size() * 2);
    for (size_t i = 0; i + 1 < c.samples.size(); i += 2) {
      c.left += double(c.samples[i]) * c.samples[i];
      c.right += double(c.samples[i + 1]) * c.samples[i + 1];
    }
    for (int16_t s : c.samples) c.fullScale += s == 32767 || s == -32768;
    return c;
  }
};

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The balance the game's pan for x should give: the pan law of the mixer.
double ExpectedBalance(const GameWindow& g, float x) {
  const int pan = std::clamp(g.area.panPerPixel * static_cast<int>(std::lround(x)) - 8000, -8000, 8000);
  const PanGains gains = GainsForPan(pan);
  return 20 * std::log10(gains.right / gains.left);
}

}  // namespace

TEST(SoundCapture, ShotExplosionAndPickupComeFromWhereTheyHappen) {
  struct Case {
    const char* what;
    float across;
  } cases[] = {{"shot", 0.25f}, {"shot", 0.75f}, {"explosion", 0.25f}, {"explosion", 0.75f},
               {"pickup", 0.25f}, {"pickup", 0.75f}};
  for (const Case& c : cases) {
    const std::string name = std::string(c.what) + std::to_string(static_cast<int>(c.across * 100));
    CaptureWindow w(name + ".raw");
    ASSERT_TRUE(w.g.players.sounds.deviceOpen) << "SDL's disk audio driver did not start";
    const float x = w.Across(c.across);
    if (std::string(c.what) == "shot") {
      ASSERT_GE(w.Shot(), 0);
      // A held trigger with Rapid Fire: the shot starts again every 50 ms while it still sounds.
      for (int i = 0; i < 10; ++i) {
        PlaySound(w.g, w.Shot(), x);
        Wait(50);
      }
    } else {
      ASSERT_GE(w.Blast(0), 0);
      PlaySound(w.g, std::string(c.what) == "pickup" ? 4 : w.Blast(0), x);
      Wait(400);
    }
    const Capture got = w.Finish();
    ASSERT_GT(got.left + got.right, 0) << name << ": nothing was captured";
    const double expected = ExpectedBalance(w.g, x);
    RecordProperty(name, std::to_string(got.Balance()) + " dB (expected " + std::to_string(expected) + ")");
    EXPECT_GT(std::fabs(expected), 3.0) << name;
    EXPECT_NEAR(got.Balance(), expected, 0.5) << name;
    EXPECT_EQ(got.fullScale, 0) << name;
  }
}

TEST(SoundCapture, ALoudSceneNeverReachesFullScale) {
  CaptureWindow w("loud.raw");
  ASSERT_TRUE(w.g.players.sounds.deviceOpen);
  // Every junk break, every blast, the collision and the thrust, all at once
  // across the field, then again while they still sound.
  for (int round = 0; round < 2; ++round) {
    for (int n = kFirstJunkSound; n < kFirstJunkSound + kJunkSounds; ++n)
      PlaySound(w.g, n, w.Across(static_cast<float>(n % 5) / 4));
    for (int i = 0; i < 4; ++i) PlaySound(w.g, w.Blast(i), w.Across(0.5f));
    PlaySound(w.g, kCollisionSound, w.Across(0.1f));
    PlaySound(w.g, w.Shot(), w.Across(0.9f));
    SetThrustLoop(w.g, true);
    Wait(300);
  }
  Wait(300);
  const Capture got = w.Finish();
  int peak = 0;
  for (int16_t s : got.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  RecordProperty("peak", peak);
  EXPECT_EQ(got.fullScale, 0);
  EXPECT_GT(peak, 16000);  // loud, only held below full scale
}
